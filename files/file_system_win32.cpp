// The file calls on Windows.
#include <windows.h>

#include <algorithm>

#include "files/file_system.h"
#include "files/pending_files.h"
#include "files/windows_names.h"

namespace files::os {
namespace {

// The exit statuses a POSIX shell gives for an interrupt and a termination, kept alike on
// Windows so that scripts read them the same.
constexpr UINT kInterruptedExit = 130;
constexpr UINT kTerminatedExit = 143;
// ReadFile and WriteFile take 32-bit counts.
constexpr std::size_t kMaxTransfer = 1u << 30;

std::error_code lastError() {
    const DWORD code = ::GetLastError();
    // A path past MAX_PATH, told in the words POSIX uses for it.
    if (code == ERROR_FILENAME_EXCED_RANGE)
        return std::make_error_code(std::errc::filename_too_long);
    return {static_cast<int>(code), std::system_category()};
}

bool isFolder(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HANDLE native(Handle handle) { return reinterpret_cast<HANDLE>(handle); }
Handle ours(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

BOOL WINAPI onConsoleEvent(DWORD event) {
    const UINT status = event == CTRL_C_EVENT ? kInterruptedExit : kTerminatedExit;
    if (raiseFirstSignalFlag(static_cast<int>(status))) return TRUE;
    removeAllPending();
    ::ExitProcess(status);
}

}  // namespace

std::error_code nameProblem(const std::filesystem::path& path) { return windowsNameProblem(path); }

OpenedFile openForReading(const std::filesystem::path& path) {
    OpenedFile opened;
    opened.error = windowsInputNameProblem(path);
    if (opened.error) return opened;
    // Sharing everything lets the program that wrote the file keep it open meanwhile; backup
    // semantics let a folder open, so that it is told apart from a missing file.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        opened.error = lastError();
        return opened;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER length{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info)) {
        ::CloseHandle(file);
        return opened;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        opened.kind = FileKind::Folder;
        ::CloseHandle(file);
        return opened;
    }
    if (!::GetFileSizeEx(file, &length)) {
        opened.error = lastError();
        ::CloseHandle(file);
        return opened;
    }
    opened.handle = ours(file);
    opened.kind = FileKind::Regular;
    opened.length = length.QuadPart;
    return opened;
}

std::size_t readFully(Handle handle, std::span<std::uint8_t> out, std::error_code& error) {
    std::size_t done = 0;
    while (done < out.size()) {
        DWORD got = 0;
        const auto wanted = static_cast<DWORD>(std::min(out.size() - done, kMaxTransfer));
        if (!::ReadFile(native(handle), out.data() + done, wanted, &got, nullptr)) {
            error = lastError();
            break;
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

void closeFile(Handle handle) {
    if (handle != kNoHandle) ::CloseHandle(native(handle));
}

FileIdentity identityOf(const std::filesystem::path& path) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    if (!known) return {};
    return {true, info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

Handle createNew(const std::filesystem::path& path, std::error_code& error) {
    error = windowsNameProblem(path);
    if (error) return kNoHandle;
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = lastError();
        // The portable name for the clash, as the stager looks for it.
        if (::GetLastError() == ERROR_FILE_EXISTS)
            error = std::make_error_code(std::errc::file_exists);
        return kNoHandle;
    }
    return ours(file);
}

std::error_code writeFully(Handle handle, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const auto wanted = static_cast<DWORD>(std::min(bytes.size() - done, kMaxTransfer));
        if (!::WriteFile(native(handle), bytes.data() + done, wanted, &written, nullptr))
            return lastError();
        done += written;
    }
    return {};
}

std::error_code syncAndClose(Handle handle) {
    std::error_code error;
    if (!::FlushFileBuffers(native(handle))) error = lastError();
    if (!::CloseHandle(native(handle)) && !error) error = lastError();
    return error;
}

std::error_code renameReplacing(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    if (const std::error_code problem = windowsNameProblem(to)) return problem;
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    // Windows says "Access denied" of a folder in the way, where POSIX names the folder.
    const std::error_code error = lastError();
    if (error == std::error_code(ERROR_ACCESS_DENIED, std::system_category()) && isFolder(to))
        return std::make_error_code(std::errc::is_a_directory);
    return error;
}

// Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken, atomically.
std::error_code renameIfFree(const std::filesystem::path& from, const std::filesystem::path& to,
                             bool& nameInUse) {
    nameInUse = false;
    if (const std::error_code problem = windowsNameProblem(to)) return problem;
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
    const DWORD code = ::GetLastError();
    nameInUse = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
    return {static_cast<int>(code), std::system_category()};
}

void removeFile(const std::filesystem::path::value_type* path) { ::DeleteFileW(path); }

unsigned long processNumber() { return ::GetCurrentProcessId(); }

// Windows calls the handler on a thread of its own, so the cleaning runs as ordinary code.
void endOnSignalsRemovingTemporaries() {
    [[maybe_unused]] static const BOOL installed = ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

}  // namespace files::os
