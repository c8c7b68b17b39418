// Telling whether a path names one of a set of files, by what the file system says the file
// is (so two names of one file, links among them, are the same) or, for a path that names no
// file yet, by the path itself.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace files {

struct FileSet {
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> identities;
    std::map<std::filesystem::path, std::size_t> paths;
};

// The files the paths name now, each with its index in `paths` (the first, for a file named
// twice).
FileSet fileSetOf(const std::vector<std::filesystem::path>& paths);

// The index of the file of the set that `path` names, if any.
std::optional<std::size_t> findIn(const FileSet& set, const std::filesystem::path& path);

}  // namespace files
