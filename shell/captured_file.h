// Where a capture from the window keeps its answer file: in a folder the user can find (the
// documents folder's "Velumar"), named as `velumar grab` names its files, never over another.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace shell {

inline constexpr std::string_view kCaptureFolder = "Velumar";

struct SavedCapture {
    std::filesystem::path path;  // where the answer file went
    std::string error;           // why it did not, when path is empty
};

// Writes the answer file as STEM.dump in the folder (made if missing), or STEM-1.dump,
// STEM-2.dump, ... when the name is taken (files::placeUnderFreeName), atomically.
SavedCapture saveCapture(std::span<const std::uint8_t> answerFile,
                         const std::filesystem::path& folder, std::string_view stem);

// How long Live waits before the next capture: the rest of the interval since the last one
// began, nothing when that took the whole interval or longer.
inline constexpr std::chrono::milliseconds kLiveInterval{2000};
std::chrono::milliseconds liveDelay(std::chrono::milliseconds lastCaptureTook);

}  // namespace shell
