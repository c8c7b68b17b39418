// Putting a finished file in place, pictures and answer files alike: its name only ever shows
// the complete file, and no temporary stays behind, not even when the program is stopped by a
// signal (see endOnSignalsRemovingTemporaries).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "files/pending_files.h"

namespace files {

// A complete file under a short temporary name in the folder of its final name.
struct StagedFile {
    std::filesystem::path temporary;  // empty once it is placed or discarded
    PendingSlot slot = kUntracked;
    std::string error;  // why it could not be staged; then nothing was left behind
    explicit operator bool() const { return !temporary.empty(); }
};

// Writes the bytes to a new temporary file in `folder` ("" for the current one) and makes
// them durable.
StagedFile stageFile(std::span<const std::uint8_t> bytes, const std::filesystem::path& folder);

enum class Placement { Placed, NameInUse, Failed };

// Gives the staged file the name `path`, replacing a file of that name. On failure the
// staged file is discarded and error says why, naming the path.
Placement placeReplacing(StagedFile& staged, const std::filesystem::path& path, std::string& error);

// Gives the staged file the name `path` only while no file has it; NameInUse leaves it staged
// for another name, Failed discards it.
Placement placeIfFree(StagedFile& staged, const std::filesystem::path& path, std::string& error);

void discardStaged(StagedFile& staged);

// stageFile and placeReplacing in one: "" on success, otherwise why, naming the path.
std::string writeFileAtomically(std::span<const std::uint8_t> bytes,
                                const std::filesystem::path& path);

// Ends the program on an interrupt (Ctrl-C, status 130) or a request to terminate (143),
// removing the files in progress first. Called before any thread is started; later calls do
// nothing.
void endOnSignalsRemovingTemporaries();
// (askOnFirstSignal, in pending_files.h, lets the first of those signals only ask.)

// "cannot write PATH: why".
std::string cannotWrite(const std::filesystem::path& path, const std::error_code& error);

}  // namespace files
