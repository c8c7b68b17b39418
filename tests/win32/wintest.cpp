// wintest.exe: drives and observes Velumar.exe from a second process in the same wine prefix,
// for the end-to-end test. The product has no test hooks; everything here goes through what
// any other program could do: find the window, read the clipboard, drag data onto it, close it.
//
//   wintest find                  the window, its title, its inner area, the image area and the
//                                 logical DPI
//   wintest wait-window SECONDS   waits until Velumar's window is visible
//   wintest clip [DIBFILE]        the clipboard's formats, its text, and its CF_DIB (saved)
//   wintest drop X Y PATH...      a real OLE drag of a file list, dropped at screen point X, Y
//   wintest droptext X Y TEXT     the same with a text-only data object
//   wintest shiftdrop X Y PATH... the file drag with Shift held at the drop
//   wintest menu SECONDS          waits until a popup menu is open and tells where
//   wintest nomenu SECONDS        waits until no popup menu is open
//   wintest close                 posts the window's close request
//   wintest fixture PATH          writes a sample answer file
//   wintest render PATH DIBFILE [BMPFILE]
//                                 the core's packed DIB of that file at the initial options,
//                                 and the same as a BMP file
//   wintest compared PATH OVERLAY BMPFILE
//                                 the core's picture of PATH with OVERLAY's traces laid over
//                                 it and the legend of the two names, as a BMP file
//   wintest noted PATH NOTE BMPFILE
//                                 the same with a note of one line of ASCII instead
//
// Output is one key=value per line. Exit code 0 on success, 1 when the thing asked for is not
// there, 2 for a usage error.
// windows.h comes first: the other Win32 headers build on it.
#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "answer/render_answer.h"
#include "files/path_text.h"
#include "screen/annotation.h"
#include "screen/annotation_words.h"
#include "picture/bmp_file.h"
#include "picture/dib.h"
#include "tests/support/dump_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

// The window's class: its title changes with the file shown.
constexpr wchar_t kWindowClass[] = L"VelumarWindow";

std::string narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                        nullptr, nullptr);
    return utf8;
}

void say(const char* key, const std::string& value) { std::printf("%s=%s\n", key, value.c_str()); }
void say(const char* key, long long value) { std::printf("%s=%lld\n", key, value); }

// Bounded polling: asks until the answer is yes or the time is up.
template <typename Check>
bool pollFor(double seconds, Check check) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        if (check()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Sleep(50);
    }
}

HWND findVelumar() { return FindWindowW(kWindowClass, nullptr); }

bool writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// --- find ----------------------------------------------------------------------------------

int find() {
    HWND window = findVelumar();
    if (window == nullptr) {
        say("found", 0);
        return 1;
    }
    say("found", 1);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    say("title", narrow(title));
    RECT outer{};
    GetWindowRect(window, &outer);
    say("window_x", outer.left);
    say("window_y", outer.top);
    say("window_w", outer.right - outer.left);
    say("window_h", outer.bottom - outer.top);
    RECT inner{};
    GetClientRect(window, &inner);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    say("client_x", origin.x);
    say("client_y", origin.y);
    say("client_w", inner.right);
    say("client_h", inner.bottom);

    const LONG style = GetWindowLongW(window, GWL_STYLE);
    say("style_caption", (style & WS_CAPTION) == WS_CAPTION);
    say("style_sysmenu", (style & WS_SYSMENU) != 0);
    say("style_sizing", (style & WS_THICKFRAME) != 0);
    say("style_minimize", (style & WS_MINIMIZEBOX) != 0);
    say("style_maximize", (style & WS_MAXIMIZEBOX) != 0);
    say("visible", IsWindowVisible(window) != FALSE);

    HWND child = GetWindow(window, GW_CHILD);
    if (child != nullptr) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        RECT area{};
        GetWindowRect(child, &area);
        POINT corner{area.left, area.top};
        ScreenToClient(window, &corner);
        say("child_class", narrow(name));
        say("child_id", GetDlgCtrlID(child));
        say("child_x", corner.x);
        say("child_y", corner.y);
        say("child_w", area.right - area.left);
        say("child_h", area.bottom - area.top);
        say("child_has_bitmap", SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0);
    }
    HDC screen = GetDC(nullptr);
    say("dpi_x", GetDeviceCaps(screen, LOGPIXELSX));
    say("dpi_y", GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return 0;
}

int waitWindow(double seconds) {
    const bool found = pollFor(seconds, [] {
        HWND window = findVelumar();
        return window != nullptr && IsWindowVisible(window);
    });
    say("found", found);
    return found ? 0 : 1;
}

// --- clip ----------------------------------------------------------------------------------

int clip(const wchar_t* dibFile) {
    // The product may hold the clipboard for a moment; ask again for a short while.
    if (!pollFor(2.0, [] { return OpenClipboard(nullptr) != FALSE; })) {
        say("open", 0);
        return 1;
    }
    say("open", 1);
    std::string formats;
    for (UINT format = EnumClipboardFormats(0); format != 0;
         format = EnumClipboardFormats(format)) {
        if (!formats.empty()) formats += ',';
        formats += std::to_string(format);
    }
    say("formats", formats);

    if (HANDLE text = GetClipboardData(CF_UNICODETEXT)) {
        const auto* chars = static_cast<const wchar_t*>(GlobalLock(text));
        const SIZE_T bytes = GlobalSize(text);
        if (chars != nullptr) {
            std::size_t count = 0;
            while (count * sizeof(wchar_t) < bytes && chars[count] != L'\0') ++count;
            say("text_chars", static_cast<long long>(count));
            say("text_terminated", count * sizeof(wchar_t) < bytes);
            say("text", narrow(std::wstring(chars, count)));
            GlobalUnlock(text);
        }
    }
    // Only look at CF_DIB when it was placed as such: wine synthesises it from CF_BITMAP too.
    if (IsClipboardFormatAvailable(CF_DIB)) {
        if (HANDLE dib = GetClipboardData(CF_DIB)) {
            const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(dib));
            const SIZE_T size = GlobalSize(dib);
            if (bytes != nullptr && size >= sizeof(BITMAPINFOHEADER)) {
                BITMAPINFOHEADER header{};
                std::memcpy(&header, bytes, sizeof(header));
                say("dib_header", header.biSize);
                say("dib_width", header.biWidth);
                say("dib_height", header.biHeight);
                say("dib_planes", header.biPlanes);
                say("dib_bpp", header.biBitCount);
                say("dib_compression", header.biCompression);
                say("dib_size_image", header.biSizeImage);
                say("dib_bytes", static_cast<long long>(size));
                if (dibFile != nullptr) say("dib_saved", writeFile(dibFile, bytes, size));
            }
            if (bytes != nullptr) GlobalUnlock(dib);
        }
    }
    CloseClipboard();
    return 0;
}

// --- drop ----------------------------------------------------------------------------------

// The smallest data object OLE will drag: one format, on an HGLOBAL, copied for every reader.
class OneFormatData final : public IDataObject {
  public:
    OneFormatData(CLIPFORMAT format, std::vector<std::uint8_t> bytes)
        : format_(format), bytes_(std::move(bytes)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *object = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&references_));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* wanted, STGMEDIUM* medium) override {
        if (QueryGetData(wanted) != S_OK) return DV_E_FORMATETC;
        HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, bytes_.size());
        if (copy == nullptr) return E_OUTOFMEMORY;
        std::memcpy(GlobalLock(copy), bytes_.data(), bytes_.size());
        GlobalUnlock(copy);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* wanted) override {
        if (wanted == nullptr) return E_INVALIDARG;
        if (wanted->cfFormat != format_ || (wanted->tymed & TYMED_HGLOBAL) == 0)
            return DV_E_FORMATETC;
        if (wanted->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out != nullptr) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC format{format_, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &format, formats);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

  private:
    LONG references_ = 1;
    CLIPFORMAT format_;
    std::vector<std::uint8_t> bytes_;
};

// Lets OLE look for the target a few times at the pointer, then drops; no mouse button is held.
class CountdownSource final : public IDropSource {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *object = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&references_));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
        if (escape) return DRAGDROP_S_CANCEL;
        return ++asked_ > 3 ? DRAGDROP_S_DROP : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        lastFeedback = effect;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }

    DWORD lastFeedback = DROPEFFECT_NONE;

  private:
    LONG references_ = 1;
    int asked_ = 0;
};

std::vector<std::uint8_t> fileList(const std::vector<std::wstring>& paths) {
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::wstring names;
    for (const auto& path : paths) names += path + L'\0';
    names += L'\0';
    std::vector<std::uint8_t> bytes(sizeof(header) + names.size() * sizeof(wchar_t));
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memcpy(bytes.data() + sizeof(header), names.data(), names.size() * sizeof(wchar_t));
    return bytes;
}

std::vector<std::uint8_t> unicodeText(const std::wstring& text) {
    std::vector<std::uint8_t> bytes((text.size() + 1) * sizeof(wchar_t), 0);
    std::memcpy(bytes.data(), text.c_str(), text.size() * sizeof(wchar_t));
    return bytes;
}

const char* dragResult(HRESULT result) {
    if (result == DRAGDROP_S_DROP) return "drop";
    if (result == DRAGDROP_S_CANCEL) return "cancel";
    return "error";
}

// The keys OLE reports to the target at the drop: its drag loop reads this thread's key state.
int drag(int x, int y, CLIPFORMAT format, std::vector<std::uint8_t> bytes, bool shift = false) {
    if (FAILED(OleInitialize(nullptr))) {
        say("ole", 0);
        return 1;
    }
    if (shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
        SetKeyboardState(keys);
    }
    SetCursorPos(x, y);
    auto* data = new OneFormatData(format, std::move(bytes));
    auto* source = new CountdownSource();
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result =
        DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
    say("result", dragResult(result));
    say("effect", static_cast<long long>(effect));
    say("feedback", static_cast<long long>(source->lastFeedback));
    source->Release();
    data->Release();
    OleUninitialize();
    return 0;
}

// --- menu ----------------------------------------------------------------------------------

HWND openMenu() {
    HWND menu = FindWindowW(L"#32768", nullptr);
    return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

int waitMenu(double seconds) {
    const bool open = pollFor(seconds, [] { return openMenu() != nullptr; });
    say("menu_open", open);
    if (!open) return 1;
    RECT area{};
    GetWindowRect(openMenu(), &area);
    say("menu_x", area.left);
    say("menu_y", area.top);
    say("menu_w", area.right - area.left);
    say("menu_h", area.bottom - area.top);
    return 0;
}

int waitNoMenu(double seconds) {
    const bool closed = pollFor(seconds, [] { return openMenu() == nullptr; });
    say("menu_open", !closed);
    return closed ? 0 : 1;
}

// --- close ---------------------------------------------------------------------------------

int closeVelumar() {
    HWND window = findVelumar();
    if (window == nullptr) {
        say("posted", 0);
        return 1;
    }
    say("posted", PostMessageW(window, WM_CLOSE, 0, 0) != FALSE);
    return 0;
}

// --- fixture and render --------------------------------------------------------------------

// One line trace of a sine and a square wave over three periods, with the catalog naming CH1.
int fixture(const std::wstring& path) {
    constexpr std::uint16_t kOriginX = 0x8800;  // the instrument's screen centre
    constexpr std::uint16_t kOriginY = 0x0800;
    constexpr std::uint8_t kAdvance = 0xA0;
    std::vector<std::uint8_t> sine;
    std::vector<std::uint8_t> square;
    for (int i = 0; i < 1000; ++i) {
        sine.push_back(
            static_cast<std::uint8_t>(128 + 90 * std::sin(2.0 * std::numbers::pi * i / 333.0)));
        square.push_back((i / 100) % 2 == 0 ? 0x50 : 0xB0);
    }
    testsupport::DumpWriter writer;
    writer.opening()
        .origin(kOriginX, kOriginY)
        .lineTrace(kOriginX, kOriginY, 1)
        .samples(kAdvance, sine)
        .endStream()
        .lineTrace(kOriginX, kOriginY, 1)
        .samples(kAdvance, square)
        .endStream()
        .endOfPass();
    const std::vector<std::uint8_t> file = testsupport::answerFile(writer.bytes, "CH1,CH2");
    const bool written = writeFile(path, file.data(), file.size());
    say("written", written);
    say("bytes", static_cast<long long>(file.size()));
    return written ? 0 : 1;
}

int render(const std::wstring& path, const std::wstring& dibFile, const wchar_t* bmpFile) {
    const std::vector<std::uint8_t> file = testsupport::readBytes(path);
    const answer::AnswerResult result = answer::renderAnswerFile(file, screen::RenderOptions{});
    say("rendered", static_cast<bool>(result));
    if (!result) return 1;
    const std::vector<std::uint8_t> dib = picture::packedDib(*result.image);
    say("dib_bytes", static_cast<long long>(dib.size()));
    if (!writeFile(dibFile, dib.data(), dib.size())) return 1;
    if (bmpFile == nullptr) return 0;
    const std::vector<std::uint8_t> bmp = picture::encodeBmp(*result.image);
    return writeFile(bmpFile, bmp.data(), bmp.size()) ? 0 : 1;
}

// The core's picture of PATH with the annotation, as a BMP file.
int annotated(const std::wstring& path, const screen::Annotation& annotation,
              const std::wstring& bmpFile) {
    const std::vector<std::uint8_t> file = testsupport::readBytes(path);
    const answer::AnswerResult result =
        answer::renderAnswerFile(file, screen::RenderOptions{.annotation = &annotation});
    say("rendered", static_cast<bool>(result));
    if (!result) return 1;
    const std::vector<std::uint8_t> bmp = picture::encodeBmp(*result.image);
    return writeFile(bmpFile, bmp.data(), bmp.size()) ? 0 : 1;
}

std::u32string legendOf(const std::wstring& path) {
    return screen::legendName(files::utf8Of(std::filesystem::path(path).filename()));
}

// PATH with OVERLAY's traces laid over it, as the window draws a comparison: the legend names
// the two files.
int compared(const std::wstring& path, const std::wstring& overlayPath,
             const std::wstring& bmpFile) {
    const std::vector<std::uint8_t> other = testsupport::readBytes(overlayPath);
    const answer::AnswerScreen overlay =
        answer::answerScreen(other, static_cast<std::int64_t>(other.size()));
    screen::Annotation annotation;
    annotation.overlays = {{overlay.list, overlay.catalog}};
    annotation.legend = {legendOf(path), legendOf(overlayPath)};
    return annotated(path, annotation, bmpFile);
}

// PATH with a note of one line of ASCII, as "Notiz…" writes it.
int noted(const std::wstring& path, const std::wstring& note, const std::wstring& bmpFile) {
    screen::Annotation annotation;
    annotation.note = {std::u32string(note.begin(), note.end())};
    return annotated(path, annotation, bmpFile);
}

int usage() {
    std::fputs(
        "usage: wintest find | wait-window S | clip [DIB] | drop X Y PATH... | droptext X Y TEXT "
        "|\n"
        "               shiftdrop X Y PATH... | menu S | nomenu S | close | fixture PATH |\n"
        "               render PATH DIB [BMP] | compared PATH OVERLAY BMP | noted PATH NOTE BMP\n",
        stderr);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return usage();
    const std::wstring command = argv[1];
    auto number = [&](int index) { return index < argc ? std::wcstod(argv[index], nullptr) : 0.0; };

    if (command == L"find") return find();
    if (command == L"wait-window" && argc == 3) return waitWindow(number(2));
    if (command == L"clip") return clip(argc >= 3 ? argv[2] : nullptr);
    if (command == L"drop" && argc >= 5) {
        std::vector<std::wstring> paths(argv + 4, argv + argc);
        return drag(static_cast<int>(number(2)), static_cast<int>(number(3)), CF_HDROP,
                    fileList(paths));
    }
    if (command == L"shiftdrop" && argc >= 5) {
        std::vector<std::wstring> paths(argv + 4, argv + argc);
        return drag(static_cast<int>(number(2)), static_cast<int>(number(3)), CF_HDROP,
                    fileList(paths), true);
    }
    if (command == L"compared" && argc == 5) return compared(argv[2], argv[3], argv[4]);
    if (command == L"noted" && argc == 5) return noted(argv[2], argv[3], argv[4]);
    if (command == L"droptext" && argc == 5)
        return drag(static_cast<int>(number(2)), static_cast<int>(number(3)), CF_UNICODETEXT,
                    unicodeText(argv[4]));
    if (command == L"menu" && argc == 3) return waitMenu(number(2));
    if (command == L"nomenu" && argc == 3) return waitNoMenu(number(2));
    if (command == L"close") return closeVelumar();
    if (command == L"fixture" && argc == 3) return fixture(argv[2]);
    if (command == L"render" && (argc == 4 || argc == 5))
        return render(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    return usage();
}
