#include "files/atomic_file.h"

#include <atomic>

#include "files/file_system.h"
#include "files/path_text.h"

namespace files {
namespace {

namespace fs = std::filesystem;

// A clash means a stale file of a crashed run with the same process number; a few more
// tries step past it.
constexpr int kNameAttempts = 8;

// Short and free of the final name, so that any name the folder takes still has room for it.
fs::path temporaryIn(const fs::path& folder) {
    static std::atomic<unsigned long> counter{0};
    const std::string name = ".velumar-" + std::to_string(os::processNumber()) + "-" +
                             std::to_string(counter++) + ".tmp";
    return folder / name;
}

void forget(StagedFile& staged) {
    os::removeFile(staged.temporary.c_str());
    releasePending(staged.slot);
    staged.temporary.clear();
    staged.slot = kUntracked;
}

}  // namespace

void endOnSignalsRemovingTemporaries() { os::endOnSignalsRemovingTemporaries(); }

std::string cannotWrite(const fs::path& path, const std::error_code& error) {
    return "cannot write " + utf8Of(path) + ": " + error.message();
}

StagedFile stageFile(std::span<const std::uint8_t> bytes, const fs::path& folder) {
    StagedFile staged;
    os::Handle handle = os::kNoHandle;
    std::error_code error;
    for (int attempt = 0; attempt < kNameAttempts && handle == os::kNoHandle; ++attempt) {
        staged.temporary = temporaryIn(folder);
        staged.slot = holdPending(staged.temporary);
        handle = os::createNew(staged.temporary, error);
        if (handle == os::kNoHandle) {
            releasePending(staged.slot);
            staged.slot = kUntracked;
            if (error != std::errc::file_exists) break;
        }
    }
    if (handle == os::kNoHandle) {
        staged.error = error.message();
        staged.temporary.clear();
        return staged;
    }
    markCreated(staged.slot);
    error = os::writeFully(handle, bytes);
    // Every file is made durable before it gets its name, pictures as well as answer files:
    // a rename that a crash or power cut overtakes must not leave an empty or partial file
    // under a name that held a good one, and an answer file cannot be grabbed again. With
    // several jobs the wait hides behind the others' work (the README's batch figures).
    const std::error_code closing = os::syncAndClose(handle);
    if (!error) error = closing;
    if (error) {
        forget(staged);
        staged.error = error.message();
    }
    return staged;
}

namespace {

// The end of a placement: the name holds the file, or the staged file is gone and error says
// why.
Placement placed(StagedFile& staged, const fs::path& path, std::error_code failed,
                 std::string& error) {
    if (failed) {
        forget(staged);
        error = cannotWrite(path, failed);
        return Placement::Failed;
    }
    releasePending(staged.slot);
    staged = {};
    return Placement::Placed;
}

}  // namespace

Placement placeReplacing(StagedFile& staged, const fs::path& path, std::string& error) {
    return placed(staged, path, os::renameReplacing(staged.temporary, path), error);
}

Placement placeIfFree(StagedFile& staged, const fs::path& path, std::string& error) {
    bool nameInUse = false;
    const std::error_code failed = os::renameIfFree(staged.temporary, path, nameInUse);
    if (nameInUse) return Placement::NameInUse;
    return placed(staged, path, failed, error);
}

void discardStaged(StagedFile& staged) {
    if (staged) forget(staged);
}

std::string writeFileAtomically(std::span<const std::uint8_t> bytes, const fs::path& path) {
    StagedFile staged = stageFile(bytes, path.parent_path());
    if (!staged) return "cannot write " + utf8Of(path) + ": " + staged.error;
    std::string error;
    placeReplacing(staged, path, error);
    return error;
}

}  // namespace files
