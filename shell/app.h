// The desktop program over the platform layer: start-up, the event loop, shut-down, and the
// three handlers the window calls. The same code runs on every platform.
#pragma once

#include <cstdint>

#include "screen/screen_size.h"

namespace shell {

// Opens the window with its image area, builds the menu, binds the handlers, shows the start
// screen and puts the dump command on the clipboard. False when the platform or the window
// could not be had; shutDown() follows either way.
bool startUp();
// Until the window's close request.
void runEventLoop();
// Releases what the platform holds, then every picture still kept. Always 0: the process's
// exit code.
int shutDown();
// startUp, runEventLoop when the window opened, shutDown.
int runApplication();

// The handlers read the current event from the platform and return 0.
int onFilesDropped();
int onImageAreaEvent();
int onMenuChoice();

// Gives the window and the image area the side of the size and shows the empty graticule; the
// picture kept from the last drop stays alive.
int applyScreenSize(screen::ScreenSize size);

}  // namespace shell
