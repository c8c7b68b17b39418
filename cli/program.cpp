// velumar: the command line. Composition only; each subcommand lives in its own file.
#include "cli/program.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/annotation_options.h"
#include "cli/check_command.h"
#include "cli/command.h"
#include "cli/grab_command.h"
#include "cli/identify_command.h"
#include "cli/ports_command.h"
#include "cli/render_command.h"
#include "cli/repair_command.h"
#include "cli/sheet_command.h"
#include "version.h"

namespace cli {

// Registers the subcommands on one parser, passes the arguments through stampTimesJoined, and
// returns runProgram's result as the exit status.
int runVelumar(std::string_view name, int argc, const char* const* argv) {
    CLI::App program{"Pictures of a Hameg oscilloscope's screen from its display dumps",
                     std::string(name)};
    setUpProgram(program, velumar::kVersionText);
    // A Command such as render's keeps a pointer to its subcommand inside `program`, so the list
    // must not outlive it.
    const std::vector<Command> commands{
        addRenderCommand(program),
        addGrabCommand(program),
        addIdentifyCommand(program),
        addPortsCommand(program),
        addCheckCommand(program),
        addRepairCommand(program),
        addSheetCommand(program),
    };
    // A negative argc counts as zero, which gives an empty range rather than an end before its
    // start.
    std::vector<std::string> arguments = stampTimesJoined(
        std::vector<std::string>(argv, argv + std::max(argc, 0)));
    // These pointers borrow the text in `arguments`, which must stay unchanged until runProgram
    // returns.
    std::vector<const char*> joined;
    // By reference, since c_str() of a loop copy would dangle.
    for (const std::string& argument : arguments) joined.push_back(argument.c_str());
    // The count is taken from `joined`, not argc, so it matches what stampTimesJoined returned.
    return runProgram(program, commands, static_cast<int>(joined.size()), joined.data());
}

}  // namespace cli
