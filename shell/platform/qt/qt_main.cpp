// velumar-gui: the desktop program on Qt 6.
#include "shell/app.h"

int main() { return shell::runApplication(); }
