// The desktop program over the platform layer: start-up, the event loop, shut-down, and the
// handlers the window calls. The same code runs on every platform.
#pragma once

#include <filesystem>
#include <vector>

#include "shell/platform/platform.h"

namespace shell {

// Opens the window with its image area, builds the menu, binds the handlers, shows the start
// screen and puts the dump command on the clipboard. False when the platform or the window
// could not be had; shutDown() follows either way.
bool startUp();
// Until the window's close request.
void runEventLoop();
// Releases what the platform holds and the picture kept. Always 0: the process's exit code.
int shutDown();
// startUp, runEventLoop when the window opened, shutDown.
int runApplication();

void onFilesDropped(const std::vector<std::filesystem::path>& paths);
void onImageAreaClicked(platform::MouseButton button);
void onMenuChosen(int item);

}  // namespace shell
