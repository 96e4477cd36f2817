#pragma once

#include <sys/types.h>

namespace rollavox::bench {

struct MemoryFigures {
    double residentMb = -1;
    double proportionalMb = -1;  // PSS: shared pages counted by their share
};

// From /proc; -1 where the process has gone.
MemoryFigures MemoryOf(pid_t pid);
// User and system CPU time the process has used so far, in seconds.
double CpuSecondsOf(pid_t pid);
// The same for its first thread alone, the one that runs the windows.
double WindowThreadCpuSecondsOf(pid_t pid);

}  // namespace rollavox::bench
