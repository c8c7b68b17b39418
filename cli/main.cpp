// velumar: the command line. Composition only; each subcommand lives in its own file.
#include <vector>

#include "cli/command.h"
#include "cli/grab_command.h"
#include "cli/render_command.h"
#include "version.h"

int main(int argc, char** argv) {
    CLI::App program{"Pictures of a Hameg oscilloscope's screen from its display dumps", "velumar"};
    cli::setUpProgram(program, velumar::kVersionText);
    const std::vector<cli::Command> commands{
        cli::addRenderCommand(program),
        cli::addGrabCommand(program),
    };
    return cli::runProgram(program, commands, argc, argv);
}
