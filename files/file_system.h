// The few calls of the operating system that reading and writing files need, in the terms the
// two of them use. One implementation per platform; a program links the one for its system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace files::os {

using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

enum class FileKind { Regular, Folder, Other };

struct OpenedFile {
    Handle handle = kNoHandle;
    FileKind kind = FileKind::Other;
    std::int64_t length = 0;  // for a regular file
    std::error_code error;    // why it could not be opened
};

// Why the system refuses the path by its letters alone, before any call is made: on Windows a
// name too long or a device's name, where std::filesystem would say "No such file or
// directory"; nothing on POSIX, whose calls say it themselves.
std::error_code nameProblem(const std::filesystem::path& path);

// Opens for reading only and learns the file's kind and length, without ever waiting: a named
// pipe with no writer opens at once and is then seen to be no regular file. Only a regular
// file comes back with an open handle.
OpenedFile openForReading(const std::filesystem::path& path);

// Reads until `out` is full or the file ends; returns how many bytes came.
std::size_t readFully(Handle handle, std::span<std::uint8_t> out, std::error_code& error);

void closeFile(Handle handle);

// The file a path names, the same for every name of it; known is false when it does not exist.
struct FileIdentity {
    bool known = false;
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
FileIdentity identityOf(const std::filesystem::path& path);

// Creates a new file for writing; fails when the name exists.
Handle createNew(const std::filesystem::path& path, std::error_code& error);
std::error_code writeFully(Handle handle, std::span<const std::uint8_t> bytes);
// Makes the file's bytes durable, then closes it (also when that fails).
std::error_code syncAndClose(Handle handle);
// Gives `from` the name `to`, replacing a file of that name.
std::error_code renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives `from` the name `to` only while no file has it; nameInUse is set when one had.
std::error_code renameIfFree(const std::filesystem::path& from, const std::filesystem::path& to,
                             bool& nameInUse);
void removeFile(const std::filesystem::path::value_type* path);
unsigned long processNumber();

// Removes the files in progress and ends the program with 130 on an interrupt (Ctrl-C) and
// 143 on a request to terminate. Called before any thread is started; later calls do nothing.
void endOnSignalsRemovingTemporaries();

}  // namespace files::os
