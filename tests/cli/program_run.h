// The velumar program run as a shell runs it, for the tests that look at what a user sees:
// its exit status, what it wrote to standard output and its messages.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace clitest {

struct ProgramRun {
    int status = -1;
    std::vector<std::uint8_t> out;
    std::string err;
};

inline std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Runs velumar with the arguments in `folder`, so that relative names are relative to it;
// `pipedIn` names a file there whose bytes reach standard input through a pipe.
inline ProgramRun velumar(const testsupport::ScratchFolder& folder, const std::string& arguments,
                          const std::string& pipedIn = "") {
    const testsupport::ScratchFolder capture;
    // A velumar that hangs ends after a minute, with timeout's status 124.
    const std::string feed =
        pipedIn.empty() ? "" : "cat " + quoted(std::filesystem::path(pipedIn)) + " | ";
    const std::string command = "cd " + quoted(folder.path) + " && " + feed + "timeout 60 " +
                                quoted(VELUMAR_PROGRAM) + " " + arguments + " >" +
                                quoted(capture / "out") + " 2>" + quoted(capture / "err");
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = testsupport::readBytes(capture / "out");
    run.err = testsupport::readAll(capture / "err");
    return run;
}

}  // namespace clitest
