// The floor of a whole `velumar render`: a program that starts, makes the blank 1024-pixel
// canvas, encodes it with velumar's PNG writer and writes the file, and does nothing else.
//
//   velumar_blank_png OUTPUT.png
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "picture/png_file.h"
#include "screen/image.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: velumar_blank_png OUTPUT.png\n";
        return 2;
    }
    const std::optional<screen::ScreenImage> canvas = screen::createScreenImage({});
    if (!canvas) return 1;
    const std::vector<std::uint8_t> png = picture::encodePng(*canvas);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return out && !png.empty() ? 0 : 1;
}
