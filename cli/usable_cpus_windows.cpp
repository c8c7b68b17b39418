#include <windows.h>

#include <bitset>
#include <climits>

#include "cli/usable_cpus.h"

namespace cli {

// The process's affinity mask covers its processor group, at most 64 processors.
unsigned usableCpuCount() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
    return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * CHAR_BIT>(process).count());
}

}  // namespace cli
