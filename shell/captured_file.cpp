#include "shell/captured_file.h"

#include <array>
#include <ctime>
#include <system_error>

#include "files/atomic_file.h"

namespace shell {

namespace {

constexpr std::string_view kExtension = ".dump";
// Enough for a grab every second all day; past it the folder is not one a user keeps.
constexpr unsigned kMostNumbers = 100000;

std::string numberedName(std::string_view stem, unsigned number) {
    std::string name(stem);
    if (number > 0) name += "-" + std::to_string(number);
    return name += kExtension;
}

}  // namespace

std::string captureStem(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    // Copied at once: the standard's localtime hands out one shared record.
    const std::tm local = *std::localtime(&seconds);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    return "velumar-" + std::string(stamp.data());
}

SavedCapture saveCapture(std::span<const std::uint8_t> answerFile,
                         const std::filesystem::path& folder, std::string_view stem) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return SavedCapture{{}, files::cannotWrite(folder, error)};
    files::StagedFile staged = files::stageFile(answerFile, folder);
    if (!staged) return SavedCapture{{}, staged.error};
    std::string why;
    for (unsigned number = 0; number < kMostNumbers; ++number) {
        const std::filesystem::path candidate = folder / numberedName(stem, number);
        switch (files::placeIfFree(staged, candidate, why)) {
            case files::Placement::Placed:
                return SavedCapture{candidate, {}};
            case files::Placement::NameInUse:
                continue;
            case files::Placement::Failed:
                return SavedCapture{{}, why};
        }
    }
    files::discardStaged(staged);
    return SavedCapture{{},
                        "no free name for " + std::string(stem) + " in " + files::textOf(folder)};
}

std::chrono::milliseconds liveDelay(std::chrono::milliseconds lastCaptureTook) {
    if (lastCaptureTook >= kLiveInterval) return std::chrono::milliseconds{0};
    return kLiveInterval - lastCaptureTook;
}

}  // namespace shell
