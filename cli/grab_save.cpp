#include "cli/grab_save.h"

#include <algorithm>

#include "files/atomic_file.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

// Far more than a person grabs in one second; past it something else is wrong.
constexpr unsigned kMaxNameNumber = 9999;

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

SaveResult notStaged(const fs::path& path, const files::StagedFile& staged) {
    SaveResult result;
    result.path = path;
    result.error = "cannot write " + files::textOf(path) + ": " + staged.error;
    return result;
}

bool companionTaken(const fs::path& folder, const std::string& numberedStem,
                    std::span<const std::string_view> companions) {
    std::error_code ignored;
    return std::any_of(companions.begin(), companions.end(), [&](std::string_view companion) {
        return fs::exists(
            fs::symlink_status(folder / (numberedStem + std::string(companion)), ignored));
    });
}

}  // namespace

std::string numberedName(std::string_view stem, std::string_view extension, unsigned number) {
    std::string name(stem);
    if (number > 0) name += "-" + std::to_string(number);
    name += extension;
    return name;
}

SaveResult saveReplacing(std::span<const std::uint8_t> bytes, const fs::path& path) {
    files::StagedFile staged = files::stageFile(bytes, folderOf(path));
    if (!staged) return notStaged(path, staged);
    SaveResult result;
    result.path = path;
    result.saved = files::placeReplacing(staged, folderOf(path) / path.filename(), result.error) ==
                   files::Placement::Placed;
    return result;
}

SaveResult saveUnderFreeName(std::span<const std::uint8_t> bytes, const fs::path& folder,
                             std::string_view stem, std::string_view extension,
                             std::span<const std::string_view> companions) {
    const fs::path first = folder / numberedName(stem, extension, 0);
    files::StagedFile staged = files::stageFile(bytes, folder);
    if (!staged) return notStaged(first, staged);
    SaveResult result;
    for (unsigned number = 0; number <= kMaxNameNumber; ++number) {
        const fs::path candidate = folder / numberedName(stem, extension, number);
        if (companionTaken(folder, numberedName(stem, "", number), companions)) continue;
        switch (files::placeIfFree(staged, candidate, result.error)) {
            case files::Placement::Placed:
                result.saved = true;
                result.path = candidate;
                return result;
            case files::Placement::NameInUse:
                continue;
            case files::Placement::Failed:
                return result;
        }
    }
    files::discardStaged(staged);
    result.error = "cannot save: every name from " + first.string() + " on is taken";
    return result;
}

}  // namespace cli
