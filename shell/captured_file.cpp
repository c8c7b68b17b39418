/*
 * Stores the bytes of a capture on disk and works out the pause between repeated captures. Saving
 * goes from folder to staged file to a free name and returns at the first step that fails, so path
 * and error are never both filled in one result.
 */
#include "shell/captured_file.h"

#include <system_error>

#include "files/atomic_file.h"
#include "files/file_names.h"
#include "files/path_text.h"

namespace shell {

SavedCapture saveCapture(std::span<const std::uint8_t> answerFile,
                         const std::filesystem::path& folder, std::string_view stem) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return SavedCapture{{}, files::cannotWrite(folder, error)};
    files::StagedFile staged = files::stageFile(answerFile, folder);
    if (!staged) return SavedCapture{{}, staged.error};
    // A span over the one constant makes a list of a single extension, so one file is placed per
    // stem.
    const std::span<const std::string_view> names(&files::kAnswerFileExtension, 1);
    const files::FreeNamePlacement placed = files::placeUnderFreeName(staged, folder, stem, names);
    switch (placed.placement) {
        case files::Placement::Placed:
            return SavedCapture{placed.path, {}};
        case files::Placement::Failed:
            return SavedCapture{{}, placed.error};
        case files::Placement::NameInUse:
            break;
    }
    return SavedCapture{{},
                        "no free name for " + std::string(stem) + " in " + files::utf8Of(folder)};
}
std::chrono::milliseconds liveDelay(std::chrono::milliseconds lastCaptureTook) {
    // Keeps the difference from going negative: after 500 ms the wait is 1500 ms, after 2600 ms it
    // is 0.
    if (lastCaptureTook >= kLiveInterval) return std::chrono::milliseconds{0};
    return kLiveInterval - lastCaptureTook;
}

}  // namespace shell
