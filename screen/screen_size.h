// The three picture sizes and the geometry every drawing of the screen derives from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace screen {

enum class ScreenSize : std::int32_t { Large = 1, Medium = 2, Small = 3 };

// Every size, the largest first.
inline constexpr std::array<ScreenSize, 3> kScreenSizes{ScreenSize::Large, ScreenSize::Medium,
                                                        ScreenSize::Small};

struct SizeGeometry {
    ScreenSize size;
    std::int32_t canvasExtent;  // image side: plot plus twice the margin
    std::int32_t plotWidth;     // the plot is square: plotHeight is the same
    std::int32_t margin;
    std::int32_t division;     // a tenth of the plot
    std::int32_t subdivision;  // a fifth of a division
    double sizeScale;          // instrument units to pixels, relative to Large
    std::int32_t markSize;     // side of the square of one dot
    std::int32_t dotShiftX;    // how far a shifted dot stream moves right
};

inline constexpr SizeGeometry kLargeGeometry{ScreenSize::Large, 1024, 1000, 12, 100, 20, 1.0, 3, 6};
inline constexpr SizeGeometry kMediumGeometry{ScreenSize::Medium, 768, 750, 9, 75, 15, 0.75, 2, 4};
inline constexpr SizeGeometry kSmallGeometry{ScreenSize::Small, 512, 500, 6, 50, 10, 0.5, 2, 3};

constexpr const SizeGeometry& geometryOf(ScreenSize size) {
    switch (size) {
        case ScreenSize::Medium:
            return kMediumGeometry;
        case ScreenSize::Small:
            return kSmallGeometry;
        default:
            return kLargeGeometry;
    }
}

// The size whose picture is side pixels square; none for any other side.
constexpr std::optional<ScreenSize> sizeWithSide(std::int32_t side) {
    for (const ScreenSize size : kScreenSizes)
        if (geometryOf(size).canvasExtent == side) return size;
    return std::nullopt;
}

}  // namespace screen
