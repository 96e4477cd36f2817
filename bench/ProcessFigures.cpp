/*
 * Reads a process's memory and CPU time from the text files Linux keeps under /proc. A file that
 * cannot be read leaves the figure at -1.
 */
#include "ProcessFigures.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace rollavox::bench {

MemoryFigures MemoryOf(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    MemoryFigures figures;
    std::string line;
    // Each line is a name, a number and a unit; lines with other names, such as the heading, are
    // passed over.
    while (std::getline(rollup, line)) {
        std::istringstream fields(line);
        std::string name;
        double kilobytes = 0;
        fields >> name >> kilobytes;
        if (name == "Rss:") {
            figures.residentMb = kilobytes / 1024.0;
        } else if (name == "Pss:") {
            figures.proportionalMb = kilobytes / 1024.0;
        }
    }
    return figures;
}

namespace {
double CpuSecondsIn(const std::string& statFile) {
    std::ifstream stat(statFile);
    std::string text;
    std::getline(stat, text);
    // The command name may hold spaces; the fields after it are counted from its ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    // Skipping the ')' and the space lands on field 3 of the stat line, hence the index starts at
    // 3; 14 and 15 are user and system time.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0;
    double system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            user = std::stod(field);
        } else if (index == 15) {
            system = std::stod(field);
            break;
        }
    }
    // Both are in clock ticks: at 100 a second, 150 + 50 ticks give 2 seconds.
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

double CpuSecondsOf(pid_t pid) {
    return CpuSecondsIn("/proc/" + std::to_string(pid) + "/stat");
}

double WindowThreadCpuSecondsOf(pid_t pid) {
    // On Linux the first thread's id equals the process id.
    return CpuSecondsIn("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
}

}  // namespace rollavox::bench
