#pragma once
// The process's resident memory in MB, as the kernel counts it, for the benchmarks and the
// raw SDL baseline alike (it needs nothing of the game).
#include <fstream>
#include <string>

namespace dulcora::bench {

inline double residentMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

} // namespace dulcora::bench
