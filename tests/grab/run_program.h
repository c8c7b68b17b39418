// Running a program as a child process with a bounded wait: a child that outlives the bound
// is killed, so a hanging program fails its test instead of stalling the suite.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace grabtest {

struct ProgramRun {
    int exitCode = -1;      // -1 when it did not exit normally
    bool timedOut = false;  // killed at the bound
    std::string output;     // standard output
    std::string errors;     // standard error
};

// `whileRunning`, when given, is called with the child's process id once it has started.
ProgramRun runProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments, std::chrono::milliseconds bound,
                      const std::function<void(int child)>& whileRunning = {});

}  // namespace grabtest
