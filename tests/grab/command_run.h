// A command run in process, with what it wrote to its two streams and how it ended.
#pragma once

#include <ostream>
#include <sstream>
#include <string>

namespace grabtest {

struct CommandRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// `command(out, err)` runs the command on those streams and returns its exit code.
template <typename Command>
CommandRun runInProcess(const Command& command) {
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.exitCode = command(out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace grabtest
