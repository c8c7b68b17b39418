// The image area as an OLE drop target, shared by the two files of the Win32 backend.
#pragma once

#include <windows.h>

#include <filesystem>
#include <vector>

#include "shell/platform/platform.h"

namespace platform::win32 {

// Called inside the drop notification with the dropped paths, in the order the source gave them,
// and whether Shift was held at the drop.
using FilesDropped = void (*)(std::vector<std::filesystem::path> paths, DropMode mode);

// Makes the window a drop target for lists of files, with the copy effect only. OLE must be
// initialised on this thread. False when OLE refuses the registration.
bool registerFileDropTarget(HWND window, FilesDropped onDrop);
void revokeFileDropTarget(HWND window);

}  // namespace platform::win32
