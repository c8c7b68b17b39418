// The entry point on POSIX systems, whose arguments are bytes: UTF-8 in any sane locale.
#include "cli/program.h"

int main(int argc, char** argv) { return cli::runVelumar("velumar", argc, argv); }
