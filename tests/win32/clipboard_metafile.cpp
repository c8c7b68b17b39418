// clipmeta.exe: the clipboard's picture as a program that pastes it finds it, for the end-to-end
// test of Velumar.exe's copy. The bitmap (CF_DIB) must be the picture, and beside it the
// enhanced metafile (CF_ENHMETAFILE), played by GDI at the picture's size, must show it as the
// vector documents' tests judge a raster.
//
//   clipmeta empty                       empties the clipboard, so that what comes next is new
//   clipmeta check SECONDS PICTURE.bmp [PLAYED.bmp]
//                                        waits up to SECONDS for a bitmap on the clipboard, then
//                                        compares; PICTURE is the PNG the command line writes,
//                                        as a BMP file of 24 or 8 bits; PLAYED keeps the played
//                                        metafile
//
// Output is one key=value per line. Exit code 0 when the bitmap is the picture and the metafile
// shows it, 1 when not, 2 for a usage error or a picture file that cannot be read.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture/bmp_file.h"
#include "tests/support/bmp_reading.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/vector_raster.h"
#include "tests/win32/metafile_player.h"

namespace {

void say(const char* key, long long value) { std::printf("%s=%lld\n", key, value); }
void say(const char* key, double value) { std::printf("%s=%.3f\n", key, value); }

// The product may hold the clipboard for a moment while it places the picture.
bool openClipboard() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (OpenClipboard(nullptr) == FALSE) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Sleep(20);
    }
    return true;
}

std::vector<std::uint8_t> globalBytes(HANDLE memory) {
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
    if (bytes == nullptr) return {};
    std::vector<std::uint8_t> copy(bytes, bytes + GlobalSize(memory));
    GlobalUnlock(memory);
    return copy;
}

// A packed DIB read as the BMP file it is the body of.
screen::ScreenImage dibPicture(const std::vector<std::uint8_t>& dib) {
    if (dib.size() < sizeof(BITMAPINFOHEADER)) return {};
    BITMAPINFOHEADER header{};
    std::memcpy(&header, dib.data(), sizeof(header));
    const std::uint32_t table = header.biBitCount <= 8
                                    ? 4 * (header.biClrUsed == 0 ? 1u << header.biBitCount
                                                                 : header.biClrUsed)
                                    : 0;
    const auto fileSize = static_cast<std::uint32_t>(picture::kBmpFileHeaderSize + dib.size());
    const std::uint32_t pixelsAt = picture::kBmpFileHeaderSize + header.biSize + table;
    std::vector<std::uint8_t> file = {'B', 'M'};
    for (const std::uint32_t field : {fileSize, 0u, pixelsAt})
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<std::uint8_t>(field >> shift));
    file.insert(file.end(), dib.begin(), dib.end());
    return testsupport::decodeBmp(file);
}

int empty() {
    if (!openClipboard()) {
        say("emptied", 0LL);
        return 1;
    }
    const bool emptied = EmptyClipboard() != FALSE;
    CloseClipboard();
    say("emptied", static_cast<long long>(emptied));
    return emptied ? 0 : 1;
}

int check(double seconds, const wchar_t* pictureFile, const wchar_t* playedFile) {
    const screen::ScreenImage expected =
        testsupport::decodeBmp(testsupport::readBytes(std::filesystem::path(pictureFile)));
    if (expected.width == 0) {
        std::fprintf(stderr, "clipmeta: the picture file cannot be read as BMP\n");
        return 2;
    }
    // The copy comes after the window shows the picture; wait for it rather than guess.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (IsClipboardFormatAvailable(CF_DIB) == FALSE &&
           std::chrono::steady_clock::now() < deadline) {
        Sleep(50);
    }
    if (!openClipboard()) {
        say("open", 0LL);
        return 1;
    }
    std::vector<std::uint8_t> dib;
    std::vector<std::uint8_t> emf;
    // Only CF_DIB placed as such: wine synthesises it from CF_BITMAP too.
    if (IsClipboardFormatAvailable(CF_DIB) != FALSE)
        if (HANDLE memory = GetClipboardData(CF_DIB)) dib = globalBytes(memory);
    if (IsClipboardFormatAvailable(CF_ENHMETAFILE) != FALSE) {
        if (auto metafile = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE))) {
            emf.resize(GetEnhMetaFileBits(metafile, 0, nullptr));
            if (GetEnhMetaFileBits(metafile, static_cast<UINT>(emf.size()), emf.data()) !=
                emf.size()) {
                emf.clear();
            }
        }
    }
    CloseClipboard();

    const screen::ScreenImage bitmap = dibPicture(dib);
    say("dib", static_cast<long long>(!dib.empty()));
    say("dib_w", static_cast<long long>(bitmap.width));
    say("dib_h", static_cast<long long>(bitmap.height));
    const bool sameBitmap = bitmap.width == expected.width && bitmap.height == expected.height &&
                            bitmap.rgb == expected.rgb;
    say("dib_same", static_cast<long long>(sameBitmap));
    say("emf", static_cast<long long>(!emf.empty()));
    say("emf_bytes", static_cast<long long>(emf.size()));
    if (emf.empty()) return 1;

    const screen::ScreenImage played =
        testsupport::playMetafile(emf, expected.width, expected.height);
    say("played", static_cast<long long>(played.width != 0));
    if (played.width == 0) return 1;
    if (playedFile != nullptr) {
        const std::vector<std::uint8_t> bmp = picture::encodeBmp(played);
        std::ofstream(std::filesystem::path(playedFile), std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()),
                   static_cast<std::streamsize>(bmp.size()));
    }
    // The picture's own background: black, or white in black and white.
    const screen::Colour background = expected.pixel(0, 0);
    const double missing = testsupport::unmatchedShare(expected, played, background);
    const double extra = testsupport::unmatchedShare(played, expected, background);
    say("missing_percent", 100.0 * missing);
    say("extra_percent", 100.0 * extra);
    const bool matched =
        missing <= testsupport::kMostUnmatched && extra <= testsupport::kMostUnmatched;
    say("matched", static_cast<long long>(matched));
    return sameBitmap && matched ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc >= 2 ? argv[1] : L"";
    if (command == L"empty" && argc == 2) return empty();
    if (command == L"check" && (argc == 4 || argc == 5))
        return check(std::wcstod(argv[2], nullptr), argv[3], argc == 5 ? argv[4] : nullptr);
    std::fprintf(stderr, "usage: clipmeta empty | check SECONDS PICTURE.bmp [PLAYED.bmp]\n");
    return 2;
}
