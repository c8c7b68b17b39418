// The dialogs: the common save dialog with one file type for each format, and a text dialog
// built in memory, so that the program needs no dialog resource.
#include "shell/platform/platform.h"

#include <windows.h>

#include <commctrl.h>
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
// The address dialog has these beside them.
constexpr WORD kChoicesId = 102;
constexpr WORD kCheckId = 103;
constexpr WORD kFoundId = 104;

constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;
constexpr WORD kComboBox = 0x0085;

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

// DLGTEMPLATE with its items' count and size in dialog units, the title and the font.
std::vector<WORD> dialogHead(const std::wstring& title, WORD items, short cx, short cy) {
    std::vector<WORD> out;
    DLGTEMPLATE head{DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     0,
                     items,
                     0,
                     0,
                     cx,
                     cy};
    const auto* words = reinterpret_cast<const WORD*>(&head);
    out.insert(out.end(), words, words + sizeof(head) / sizeof(WORD));
    out.push_back(0);  // no menu
    out.push_back(0);  // the standard dialog class
    appendText(out, title);
    out.push_back(9);  // points
    appendText(out, L"MS Shell Dlg");
    return out;
}

std::vector<WORD> textDialogTemplate(const std::wstring& title, const std::wstring& prompt,
                                     const std::wstring& initial) {
    std::vector<WORD> out = dialogHead(title, 4, 240, 66);
    appendItem(out, SS_LEFT, 7, 7, 226, 10, kPromptId, kStatic, prompt);
    appendItem(out, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 226, 14, kTextId, kEdit,
               initial);
    appendItem(out, BS_DEFPUSHBUTTON | WS_TABSTOP, 129, 42, 50, 14, IDOK, kButton, L"OK");
    appendItem(out, BS_PUSHBUTTON | WS_TABSTOP, 183, 42, 50, 14, IDCANCEL, kButton, L"Abbrechen");
    return out;
}

std::wstring itemText(HWND dialog, int id) {
    const int length = GetWindowTextLengthW(GetDlgItem(dialog, id));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetDlgItemTextW(dialog, id, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// What a dialog hands back when OK ends it: the texts of its fields, whose ids follow one
// another from firstId.
struct FieldTexts {
    WORD firstId;
    std::vector<std::wstring> texts;  // one for each field; out: what the user typed
};

// OK reads the fields back and ends the dialog, Abbrechen ends it; false for any other command.
bool endOnButton(HWND dialog, WPARAM wParam, FieldTexts& fields) {
    if (LOWORD(wParam) == IDOK) {
        for (std::size_t i = 0; i < fields.texts.size(); ++i)
            fields.texts[i] = itemText(dialog, fields.firstId + static_cast<int>(i));
        EndDialog(dialog, IDOK);
        return true;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return true;
    }
    return false;
}

// The procedure of the dialogs that have nothing but their fields, OK and Abbrechen.
INT_PTR CALLBACK fieldsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* fields = reinterpret_cast<FieldTexts*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            return TRUE;
        case WM_COMMAND:
            if (fields != nullptr && endOnButton(dialog, wParam, *fields)) return TRUE;
            break;
        default:
            break;
    }
    return FALSE;
}

// Runs the dialog built in memory, modal to the main window, its procedure given `data`: IDOK
// when OK ended it.
INT_PTR runDialog(const std::vector<WORD>& layout, DLGPROC procedure, void* data) {
    return DialogBoxIndirectParamW(win32::programInstance(),
                                   reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()),
                                   win32::mainWindow(), procedure, reinterpret_cast<LPARAM>(data));
}

// The dialog of several fields: each prompt with its field under it, then OK and Abbrechen.
// The fields' ids follow one another from kFirstFieldId.
constexpr WORD kFirstFieldId = 200;
constexpr short kFieldStep = 30;  // a prompt's and a field's height, and the gap under them

std::vector<WORD> textsDialogTemplate(const std::wstring& title,
                                      const std::vector<TextField>& fields) {
    const auto count = static_cast<short>(fields.size());
    const short buttonsTop = static_cast<short>(7 + count * kFieldStep + 6);
    std::vector<WORD> out = dialogHead(title, static_cast<WORD>(2 * count + 2), 260,
                                       static_cast<short>(buttonsTop + 21));
    for (short i = 0; i < count; ++i) {
        const TextField& field = fields[static_cast<std::size_t>(i)];
        const short top = static_cast<short>(7 + i * kFieldStep);
        appendItem(out, SS_LEFT | SS_NOPREFIX, 7, top, 246, 10, kPromptId, kStatic,
                   widen(field.prompt));
        appendItem(out, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, static_cast<short>(top + 12),
                   246, 14, static_cast<WORD>(kFirstFieldId + i), kEdit, widen(field.initial));
    }
    appendItem(out, BS_DEFPUSHBUTTON | WS_TABSTOP, 149, buttonsTop, 50, 14, IDOK, kButton, L"OK");
    appendItem(out, BS_PUSHBUTTON | WS_TABSTOP, 203, buttonsTop, 50, 14, IDCANCEL, kButton,
               L"Abbrechen");
    return out;
}

// The address dialog: the prompt; the field and the list of ports side by side; the check
// button and what it found; OK and Abbrechen.
struct AddressDialogData {
    const AddressDialog* spec = nullptr;
    FieldTexts field{kTextId, {std::wstring()}};  // out: the address in the field
};

std::vector<WORD> addressDialogTemplate(const AddressDialog& spec) {
    std::vector<WORD> out = dialogHead(widen(spec.title), 7, 330, 96);
    appendItem(out, SS_LEFT, 7, 7, 316, 10, kPromptId, kStatic, widen(spec.prompt));
    appendItem(out, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 150, 14, kTextId, kEdit,
               widen(spec.initial));
    // A drop-down list's height is that of its open list.
    appendItem(out, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 163, 20, 160, 100, kChoicesId,
               kComboBox, L"");
    appendItem(out, BS_PUSHBUTTON | WS_TABSTOP, 7, 40, 50, 14, kCheckId, kButton,
               widen(spec.checkLabel));
    appendItem(out, SS_LEFT | SS_NOPREFIX, 63, 40, 260, 30, kFoundId, kStatic, L"");
    appendItem(out, BS_DEFPUSHBUTTON | WS_TABSTOP, 219, 76, 50, 14, IDOK, kButton, L"OK");
    appendItem(out, BS_PUSHBUTTON | WS_TABSTOP, 273, 76, 50, 14, IDCANCEL, kButton, L"Abbrechen");
    return out;
}

void fillChoices(HWND dialog, const AddressDialog& spec) {
    HWND list = GetDlgItem(dialog, kChoicesId);
    for (const AddressChoice& choice : spec.choices)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(choice.label).c_str()));
    const std::wstring placeholder = widen(spec.choicesPlaceholder);
    if (!spec.choices.empty()) {
        SendMessageW(list, CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(placeholder.c_str()));
        return;
    }
    // Nothing to choose: the list says so and stays shut.
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(placeholder.c_str()));
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    EnableWindow(list, FALSE);
}

void checkAddress(HWND dialog, const AddressDialog& spec) {
    if (!spec.check) return;
    const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const std::string found = spec.check(narrow(itemText(dialog, kTextId)));
    SetCursor(before);
    SetDlgItemTextW(dialog, kFoundId, widen(found).c_str());
}

INT_PTR CALLBACK addressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* data = reinterpret_cast<AddressDialogData*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            fillChoices(dialog, *reinterpret_cast<AddressDialogData*>(lParam)->spec);
            return TRUE;
        case WM_COMMAND:
            if (data == nullptr) break;
            if (LOWORD(wParam) == kChoicesId && HIWORD(wParam) == CBN_SELCHANGE) {
                const LRESULT picked = SendDlgItemMessageW(dialog, kChoicesId, CB_GETCURSEL, 0, 0);
                if (picked >= 0 && static_cast<std::size_t>(picked) < data->spec->choices.size())
                    SetDlgItemTextW(
                        dialog, kTextId,
                        widen(data->spec->choices[static_cast<std::size_t>(picked)].address)
                            .c_str());
                return TRUE;
            }
            if (LOWORD(wParam) == kCheckId) {
                checkAddress(dialog, *data->spec);
                return TRUE;
            }
            if (endOnButton(dialog, wParam, data->field)) return TRUE;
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

std::optional<std::filesystem::path> askOpenFile(std::string_view title,
                                                 const std::filesystem::path& folder) {
    static constexpr wchar_t kEveryFile[] = L"Alle Dateien (*.*)\0*.*\0";
    const std::wstring wideTitle = widen(title);
    const std::wstring initialFolder = folder.wstring();
    std::wstring name(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = win32::mainWindow();
    dialog.lpstrFilter = kEveryFile;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.lpstrTitle = wideTitle.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    return std::filesystem::path(name.c_str());
}

std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                   std::string_view initial) {
    FieldTexts field{kTextId, {std::wstring()}};
    const std::vector<WORD> layout = textDialogTemplate(widen(title), widen(prompt), widen(initial));
    if (runDialog(layout, fieldsDialogProc, &field) != IDOK) return std::nullopt;
    return narrow(field.texts.front());
}

std::optional<std::vector<std::string>> askTexts(std::string_view title,
                                                 const std::vector<TextField>& fields) {
    FieldTexts typed{kFirstFieldId, std::vector<std::wstring>(fields.size())};
    const std::vector<WORD> layout = textsDialogTemplate(widen(title), fields);
    if (runDialog(layout, fieldsDialogProc, &typed) != IDOK) return std::nullopt;
    std::vector<std::string> texts;
    for (const std::wstring& text : typed.texts) texts.push_back(narrow(text));
    return texts;
}

std::optional<std::string> askAddress(const AddressDialog& spec) {
    AddressDialogData data{.spec = &spec};
    const std::vector<WORD> layout = addressDialogTemplate(spec);
    if (runDialog(layout, addressDialogProc, &data) != IDOK) return std::nullopt;
    return narrow(data.field.texts.front());
}

}  // namespace platform
