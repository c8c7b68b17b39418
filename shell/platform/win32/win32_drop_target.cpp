// The IDropTarget of the image area, the one class the platform forces on us.
//
// Does: accept data that offers CF_HDROP (a list of files) with the copy effect, so the pointer
//       shows copying; hand the dropped paths over as wide strings turned into paths, so names
//       outside the ANSI code page (umlauts in folder names) reach the file open intact.
// Does not: accept text, bitmaps or any other format; offer move or link; look at the files.
#include "win32_drop_target.h"

#include <ole2.h>
#include <shellapi.h>

#include <string>
#include <utility>

namespace platform::win32 {
namespace {

FORMATETC fileListFormat() {
    return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool offersFileList(IDataObject* data) {
    FORMATETC format = fileListFormat();
    return data != nullptr && data->QueryGetData(&format) == S_OK;
}

std::vector<std::filesystem::path> pathsOf(HDROP drop) {
    std::vector<std::filesystem::path> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    paths.reserve(count);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring name(length, L'\0');
        if (length > 0) DragQueryFileW(drop, i, name.data(), length + 1);
        paths.emplace_back(std::move(name));
    }
    return paths;
}

class FileDropTarget final : public IDropTarget {
  public:
    explicit FileDropTarget(FilesDropped onDrop) : onDrop_(onDrop) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDropTarget) {
            *object = static_cast<IDropTarget*>(this);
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

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        carriesFiles_ = offersFileList(data);
        *effect = chosenEffect(*effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect = chosenEffect(*effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        carriesFiles_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL,
                                   DWORD* effect) override {
        carriesFiles_ = offersFileList(data);
        *effect = chosenEffect(*effect);
        carriesFiles_ = false;
        if (*effect == DROPEFFECT_NONE) return S_OK;

        FORMATETC format = fileListFormat();
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&format, &medium))) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        std::vector<std::filesystem::path> paths = pathsOf(static_cast<HDROP>(medium.hGlobal));
        ReleaseStgMedium(&medium);
        // The handler runs here, inside the drop notification; the source's DoDragDrop waits.
        onDrop_(std::move(paths), (keys & MK_SHIFT) != 0 ? DropMode::Compare : DropMode::Open);
        return S_OK;
    }

  private:
    // Copy is the only effect offered, and only for a list of files the source lets us copy.
    DWORD chosenEffect(DWORD allowed) const {
        return carriesFiles_ && (allowed & DROPEFFECT_COPY) != 0 ? DROPEFFECT_COPY
                                                                 : DROPEFFECT_NONE;
    }

    LONG references_ = 1;
    bool carriesFiles_ = false;
    FilesDropped onDrop_;
};

}  // namespace

bool registerFileDropTarget(HWND window, FilesDropped onDrop) {
    auto* target = new FileDropTarget(onDrop);
    const HRESULT result = RegisterDragDrop(window, target);
    target->Release();  // OLE holds its own reference while registered
    return SUCCEEDED(result);
}

void revokeFileDropTarget(HWND window) { RevokeDragDrop(window); }

}  // namespace platform::win32
