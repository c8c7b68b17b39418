// `velumar repair INPUT -o OUTPUT` and `velumar repair INPUT... --out-dir DIR`: the answer
// file restored to exactly what the instrument sent, when the damage can be undone exactly.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <ostream>
#include <vector>

#include "cli/command.h"

namespace cli {

struct RepairSettings {
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path output;
    std::filesystem::path outDir;
};

// Restores each input; what was restored where on `out`, every input left alone and why on
// `err`. Returns 0 when every input was restored, else 1. The settings have passed the usage
// checks of the command.
int runRepair(const RepairSettings& settings, std::ostream& out, std::ostream& err);

Command addRepairCommand(CLI::App& program);

}  // namespace cli
