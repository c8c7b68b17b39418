/*
 * Names files by the second of their capture and settles clashes by counting upward. The search
 * looks at the folder for a number that is free for a whole group of extensions, but reserves
 * nothing. Only placeIfFree claims a name, so the placing loop treats the search as a hint and
 * searches again after a lost race.
 */
#include "files/file_names.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace files {

namespace {

constexpr std::string_view kStemPrefix = "velumar-";

bool anyTaken(const std::filesystem::path& folder, const std::string& numberedStem,
              std::span<const std::string_view> extensions) {
    // symlink_status does not follow links, so even a link whose target is gone counts as taken.
    std::error_code ignored;
    return std::any_of(extensions.begin(), extensions.end(), [&](std::string_view extension) {
        return std::filesystem::exists(std::filesystem::symlink_status(
            folder / (numberedStem + std::string(extension)), ignored));
    });
}

}  // namespace

std::string timeStamp(const std::tm& localTime) {
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &localTime);
    return stamp.data();
}

std::string captureStem(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    // Copied at once: the standard's localtime hands out one shared record.
    const std::tm local = *std::localtime(&seconds);
    return std::string(kStemPrefix) + timeStamp(local);
}

std::string numberedName(std::string_view stem, std::string_view extension, unsigned number) {
    std::string name(stem);
    // Number 0 is the bare stem: "a" with ".png" gives "a.png" for 0 and "a-2.png" for 2.
    if (number > 0) name += "-" + std::to_string(number);
    name += extension;
    return name;
}

std::optional<unsigned> freeNameNumber(const std::filesystem::path& folder, std::string_view stem,
                                       std::span<const std::string_view> extensions,
                                       unsigned from) {
    // The stem is numbered without an extension so that the group shares one number: an existing
    // "a.png" alone also rules out "a.dump".
    for (unsigned number = from; number <= kMaxNameNumber; ++number)
        if (!anyTaken(folder, numberedName(stem, "", number), extensions)) return number;
    return std::nullopt;
}

FreeNamePlacement placeUnderFreeName(StagedFile& staged, const std::filesystem::path& folder,
                                     std::string_view stem,
                                     std::span<const std::string_view> extensions) {
    FreeNamePlacement result;
    for (std::optional<unsigned> number = freeNameNumber(folder, stem, extensions); number;
         number = freeNameNumber(folder, stem, extensions, *number + 1)) {
        // Needs at least one extension. Only the first one's name is claimed here; the others were
        // merely seen to be free.
        const std::filesystem::path candidate =
            folder / numberedName(stem, extensions.front(), *number);
        result.placement = placeIfFree(staged, candidate, result.error);
        if (result.placement == Placement::Failed) return result;
        if (result.placement == Placement::Placed) {
            result.path = candidate;
            return result;
        }
    }
    // Reached only when the numbers run out; NameInUse left the file staged, so it still has to be
    // discarded.
    discardStaged(staged);
    result.placement = Placement::NameInUse;
    return result;
}

}  // namespace files
