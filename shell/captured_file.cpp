#include "shell/captured_file.h"

#include <optional>
#include <system_error>

#include "capture/file_names.h"
#include "files/atomic_file.h"
#include "files/path_text.h"

namespace shell {

SavedCapture saveCapture(std::span<const std::uint8_t> answerFile,
                         const std::filesystem::path& folder, std::string_view stem) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return SavedCapture{{}, files::cannotWrite(folder, error)};
    files::StagedFile staged = files::stageFile(answerFile, folder);
    if (!staged) return SavedCapture{{}, staged.error};
    const std::span<const std::string_view> names(&capture::kAnswerFileExtension, 1);
    std::string why;
    for (std::optional<unsigned> number = capture::freeNameNumber(folder, stem, names); number;
         number = capture::freeNameNumber(folder, stem, names, *number + 1)) {
        const std::filesystem::path candidate =
            folder / capture::numberedName(stem, capture::kAnswerFileExtension, *number);
        switch (files::placeIfFree(staged, candidate, why)) {
            case files::Placement::Placed:
                return SavedCapture{candidate, {}};
            case files::Placement::NameInUse:  // taken since the folder was looked at
                continue;
            case files::Placement::Failed:
                return SavedCapture{{}, why};
        }
    }
    files::discardStaged(staged);
    return SavedCapture{{},
                        "no free name for " + std::string(stem) + " in " + files::utf8Of(folder)};
}
std::chrono::milliseconds liveDelay(std::chrono::milliseconds lastCaptureTook) {
    if (lastCaptureTook >= kLiveInterval) return std::chrono::milliseconds{0};
    return kLiveInterval - lastCaptureTook;
}

}  // namespace shell
