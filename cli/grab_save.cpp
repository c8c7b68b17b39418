/*
 * Both savers stage the bytes in the target's own folder and then place the staged file, either
 * over an existing name or under a free numbered one. A staging failure returns early through
 * notStaged, before a final name is tried. A placing failure leaves saved false and its reason in
 * error.
 */
#include "cli/grab_save.h"

#include <vector>

#include "files/atomic_file.h"
#include "files/file_names.h"
#include "files/path_text.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

// parent_path() of a bare name such as "scope.dump" is empty, so "." stands in for it.
fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

SaveResult notStaged(const fs::path& path, const files::StagedFile& staged) {
    SaveResult result;
    result.path = path;
    result.error = "cannot write " + files::utf8Of(path) + ": " + staged.error;
    return result;
}

}  // namespace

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
    // Used only for the error texts; the name really taken comes from placed.path.
    const fs::path first = folder / files::numberedName(stem, extension, 0);
    files::StagedFile staged = files::stageFile(bytes, folder);
    if (!staged) return notStaged(first, staged);
    std::vector<std::string_view> names{extension};
    names.insert(names.end(), companions.begin(), companions.end());
    const files::FreeNamePlacement placed = files::placeUnderFreeName(staged, folder, stem, names);
    SaveResult result;
    switch (placed.placement) {
        case files::Placement::Placed:
            result.saved = true;
            result.path = placed.path;
            return result;
        // Here and for NameInUse the result's path stays empty, while notStaged fills it in.
        case files::Placement::Failed:
            result.error = placed.error;
            return result;
        case files::Placement::NameInUse:
            break;
    }
    result.error = "cannot save: every name from " + first.string() + " on is taken";
    return result;
}

}  // namespace cli
