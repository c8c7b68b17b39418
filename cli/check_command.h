// `velumar check [--verbose] FILE...`: whether each file is a sound answer file, what damage
// it shows and whether that can be restored, or what kind of file it is instead.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "answer/diagnosis.h"
#include "cli/command.h"

namespace cli {

// The details --verbose adds below a file's line, each line indented by two blanks.
std::string detailLines(const answer::Diagnosis& diagnosis, response::Bytes file);

// One line per file (with the details when verbose) on `out`. Returns the exit status: 0 when
// every file is sound, else 1.
int runCheck(const std::vector<std::filesystem::path>& files, bool verbose, std::ostream& out);

Command addCheckCommand(CLI::App& program);

}  // namespace cli
