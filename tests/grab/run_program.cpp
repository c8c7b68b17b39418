/*
 * Starts a program with posix_spawn, its standard output and error sent to files in a scratch
 * folder, and waits for it on a second thread so that the wait can be bounded. A child still
 * running at the bound is killed, and the same thread then collects it. The files are read only
 * after that, when the child can write no more.
 */
#include "tests/grab/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>

#include "tests/support/scratch_folder.h"

extern char** environ;

namespace grabtest {

namespace {

// The child's exit status once waitpid() has it.
int waitForChild(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        // A signal handled in this process can interrupt the wait; the child is still there, so
        // the wait is repeated.
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProgramRun runProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments, std::chrono::milliseconds bound,
                      const std::function<void(int child)>& whileRunning) {
    ProgramRun run;
    // Files and not pipes: a child with much to say cannot block on a full pipe that nobody reads.
    const testsupport::ScratchFolder capture;
    const auto outPath = capture.path / "stdout";
    const auto errPath = capture.path / "stderr";

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    // The pointers lead into the strings of argv, so argv must be complete before this loop and
    // stay unchanged until the spawn.
    for (auto& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, program.c_str(), &actions, nullptr, pointers.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.errors = "cannot start " + program.string();
        return run;
    }

    auto exited = std::async(std::launch::async, waitForChild, child);
    // Runs on the calling thread before the bounded wait starts, so the time it takes is not
    // counted against the bound.
    if (whileRunning) whileRunning(child);
    if (exited.wait_for(bound) != std::future_status::ready) {
        run.timedOut = true;
        ::kill(child, SIGKILL);
    }
    run.exitCode = exited.get();
    run.output = testsupport::readAll(outPath);
    run.errors = testsupport::readAll(errPath);
    return run;
}

}  // namespace grabtest
