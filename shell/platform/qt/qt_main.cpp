// velumar-gui: the desktop program on Qt 6.
#include <filesystem>
#include <vector>

#include "shell/app.h"

int main(int argc, char** argv) {
    // File names are bytes on Linux; a path keeps them as they are.
    std::vector<std::filesystem::path> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return shell::runApplication("velumar-gui", arguments);
}
