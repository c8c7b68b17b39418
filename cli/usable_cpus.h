// The processors this process may run on: fewer than the machine's when it was started under
// `taskset`, in a container limited by cpusets, or with a Windows affinity mask.
#pragma once

namespace cli {

// 0 when the platform does not tell.
unsigned usableCpuCount();

}  // namespace cli
