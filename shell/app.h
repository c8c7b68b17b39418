// The desktop program over the platform layer: start-up, the event loop, shut-down, and the
// handlers the window calls. The same code runs on every platform.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/platform/platform.h"

namespace shell {

// Opens the window with its image area, builds the menu, binds the handlers, shows the start
// screen and puts the dump command on the clipboard. False when the platform or the window
// could not be had, with why the platform could not start in whyNoPlatform; shutDown()
// follows either way. Captures go to the instrument's address given, else to the one kept
// from an earlier run.
bool startUp(std::string* whyNoPlatform = nullptr, std::string_view instrument = {});
// Until the window's close request.
void runEventLoop();
// Releases what the platform holds and the picture kept. Always 0: the process's exit code.
int shutDown();
// The whole program: the command line read (the help or version printed instead of a
// window), startUp, the files named shown as if dropped, runEventLoop when the window opened,
// shutDown. The process's exit code: 0, 1 when no display could be reached, 2 for a usage
// error.
int runApplication(std::string_view program, const std::vector<std::filesystem::path>& arguments);

void onFilesDropped(const std::vector<std::filesystem::path>& paths, platform::DropMode mode);
void onImageAreaClicked(platform::MouseButton button);
void onMenuChosen(int item);
// Cancels a capture running.
void onEscapePressed();

}  // namespace shell
