/*
 * Sends all the bytes to standard output with POSIX write, looping because one call may take only
 * part of them.
 */
#include "cli/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "cli/console.h"

namespace cli {

std::string writeStandardOutput(std::span<const std::uint8_t> bytes) {
    writeStandardOutputAsBytes();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno != EINTR) {
            return "cannot write to standard output: " + std::generic_category().message(errno);
        }
    }
    return "";
}

}  // namespace cli
