// The dialogs: the common save dialog with one file type for each format, and a text dialog
// built in memory, so that the program needs no dialog resource.
#include "shell/platform/platform.h"

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

#include "win32_utf16.h"
#include "win32_window.h"

namespace platform {
namespace {

using win32::narrow;
using win32::widen;

// The file types as the common dialog wants them: label, NUL, pattern, NUL, ..., NUL.
std::wstring fileTypeFilter(const std::vector<SaveFormat>& formats) {
    std::wstring filter;
    for (const SaveFormat& format : formats) {
        const std::wstring extension = widen(format.extension);
        filter += widen(format.label) + L" (*." + extension + L")";
        filter.push_back(L'\0');
        filter += L"*." + extension;
        filter.push_back(L'\0');
    }
    filter.push_back(L'\0');
    return filter;
}

// The text dialog, built in memory: a prompt, an edit field, OK and Abbrechen.
constexpr WORD kPromptId = 100;
constexpr WORD kTextId = 101;

struct TextDialog {
    std::wstring title;
    std::wstring prompt;
    std::wstring text;  // in: the initial text; out: what the user typed
};

void appendText(std::vector<WORD>& out, const std::wstring& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// DLGITEMTEMPLATE, on a DWORD boundary, with a predefined class given by its atom.
void appendItem(std::vector<WORD>& out, DWORD style, short x, short y, short cx, short cy, WORD id,
                WORD classAtom, const std::wstring& text) {
    if (out.size() % 2 != 0) out.push_back(0);
    DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
    const auto* words = reinterpret_cast<const WORD*>(&item);
    out.insert(out.end(), words, words + sizeof(item) / sizeof(WORD));
    out.push_back(0xFFFF);
    out.push_back(classAtom);
    appendText(out, text);
    out.push_back(0);  // no creation data
}

std::vector<WORD> textDialogTemplate(const TextDialog& dialog) {
    constexpr WORD kButton = 0x0080;
    constexpr WORD kEdit = 0x0081;
    constexpr WORD kStatic = 0x0082;
    std::vector<WORD> out;
    DLGTEMPLATE head{DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     0,
                     4,
                     0,
                     0,
                     240,
                     66};
    const auto* words = reinterpret_cast<const WORD*>(&head);
    out.insert(out.end(), words, words + sizeof(head) / sizeof(WORD));
    out.push_back(0);  // no menu
    out.push_back(0);  // the standard dialog class
    appendText(out, dialog.title);
    out.push_back(9);  // points
    appendText(out, L"MS Shell Dlg");
    appendItem(out, SS_LEFT, 7, 7, 226, 10, kPromptId, kStatic, dialog.prompt);
    appendItem(out, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 226, 14, kTextId, kEdit,
               dialog.text);
    appendItem(out, BS_DEFPUSHBUTTON | WS_TABSTOP, 129, 42, 50, 14, IDOK, kButton, L"OK");
    appendItem(out, BS_PUSHBUTTON | WS_TABSTOP, 183, 42, 50, 14, IDCANCEL, kButton, L"Abbrechen");
    return out;
}

INT_PTR CALLBACK textDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                auto* data = reinterpret_cast<TextDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
                const int length = GetWindowTextLengthW(GetDlgItem(dialog, kTextId));
                data->text.assign(static_cast<std::size_t>(length) + 1, L'\0');
                GetDlgItemTextW(dialog, kTextId, data->text.data(), length + 1);
                data->text.resize(static_cast<std::size_t>(length));
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace

std::optional<SaveTarget> askSaveTarget(const std::filesystem::path& folder,
                                        std::string_view suggestedStem,
                                        const std::vector<SaveFormat>& formats) {
    if (formats.empty()) return std::nullopt;
    const std::wstring filter = fileTypeFilter(formats);
    const std::wstring title = L"Bild speichern unter";
    const std::wstring initialFolder = folder.wstring();
    const std::wstring extension = widen(formats.front().extension);
    std::wstring name = widen(suggestedStem);
    name.resize(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = win32::mainWindow();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.lpstrTitle = title.c_str();
    // The default extension follows the file type chosen.
    dialog.lpstrDefExt = extension.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    const std::size_t chosen = dialog.nFilterIndex >= 1 ? dialog.nFilterIndex - 1 : 0;
    return SaveTarget{std::filesystem::path(name.c_str()), chosen < formats.size() ? chosen : 0};
}

std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                   std::string_view initial) {
    TextDialog dialog{widen(title), widen(prompt), widen(initial)};
    const std::vector<WORD> layout = textDialogTemplate(dialog);
    const INT_PTR result = DialogBoxIndirectParamW(
        win32::programInstance(), reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()),
        win32::mainWindow(), textDialogProc, reinterpret_cast<LPARAM>(&dialog));
    if (result != IDOK) return std::nullopt;
    return narrow(dialog.text);
}

}  // namespace platform
