// The two kinds of picture: the reconstructed screen (24-bit) and the preview (32-bit).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "screen/render_options.h"

namespace screen {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Colour, Colour) = default;
};

constexpr Colour rgb(std::uint32_t rrggbb) {
    return {static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
            static_cast<std::uint8_t>(rrggbb)};
}

inline constexpr Colour kBlack = rgb(0x000000);
inline constexpr Colour kWhite = rgb(0xFFFFFF);
inline constexpr Colour kGraticuleGrey = rgb(0x808080);
inline constexpr Colour kRed = rgb(0xFF0000);
inline constexpr Colour kYellow = rgb(0xFFFF00);
inline constexpr Colour kLightYellow = rgb(0xFFFFCC);
inline constexpr Colour kCyan = rgb(0x00FFFF);
inline constexpr Colour kLightCyan = rgb(0xCCFFFF);
inline constexpr Colour kGreen = rgb(0x00FF00);
inline constexpr Colour kLightGreen = rgb(0xCCFFCC);
inline constexpr Colour kPink = rgb(0xFF33FF);
inline constexpr Colour kBlue = rgb(0x0099FF);
inline constexpr Colour kLightGrey = rgb(0xCCCCCC);
inline constexpr Colour kLavender = rgb(0xCCCCFF);

// The screen's background: black, and white in black-and-white mode, where the ink is black.
constexpr Colour backgroundOf(const RenderOptions& options) {
    return options.blackWhite ? kWhite : kBlack;
}

// Rows top-down, three bytes a pixel in the order red, green, blue.
struct ScreenImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgb;

    Colour pixel(std::int32_t x, std::int32_t y) const;
};

// Rows top-down, four bytes a pixel in the order red, green, blue, alpha; always opaque.
struct PreviewImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;

    Colour pixel(std::int32_t x, std::int32_t y) const;
    std::uint8_t alpha(std::int32_t x, std::int32_t y) const;
};

// The canvas of the options' size: white in black-and-white mode, black otherwise. Nothing
// when the memory cannot be had.
std::optional<ScreenImage> createScreenImage(const RenderOptions& options);

// A square of the given side, opaque black. Nothing when the side is not positive or the
// memory cannot be had.
std::optional<PreviewImage> createPreviewImage(std::int32_t side);

}  // namespace screen
