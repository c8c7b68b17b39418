/*
 * Indexes a list of paths twice, by file identity and by normalized absolute path; a lookup then
 * uses just one index: identity when the system knows the file, otherwise the path.
 */
#include "files/same_file.h"

#include "files/file_system.h"

namespace files {
namespace {

std::filesystem::path comparable(const std::filesystem::path& path) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    // absolute() returns an empty path on failure, so the given path stands in; normalizing is
    // purely textual, so a/../b becomes b.
    return (absolute.empty() ? path : absolute).lexically_normal();
}

}  // namespace

FileSet fileSetOf(const std::vector<std::filesystem::path>& paths) {
    FileSet set;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const os::FileIdentity identity = os::identityOf(paths[index]);
        if (identity.known) set.identities.try_emplace({identity.device, identity.file}, index);
        set.paths.try_emplace(comparable(paths[index]), index);
    }
    return set;
}

std::optional<std::size_t> findIn(const FileSet& set, const std::filesystem::path& path) {
    const os::FileIdentity identity = os::identityOf(path);
    if (identity.known) {
        const auto found = set.identities.find({identity.device, identity.file});
        if (found != set.identities.end()) return found->second;
        // A known file missing from the identities is not retried by its path.
        return std::nullopt;
    }
    const auto found = set.paths.find(comparable(path));
    if (found != set.paths.end()) return found->second;
    return std::nullopt;
}

}  // namespace files
