#pragma once
// What every set of figures names: the CPU it was taken on and how busy the
// machine was.
#include <fstream>
#include <string>

namespace bench {

// The "model name" of the first CPU in /proc/cpuinfo.
inline std::string cpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) != 0)
            continue;
        const auto colon = line.find(':');
        const auto start =
            line.find_first_not_of(" \t", colon == std::string::npos ? 0 : colon + 1);
        if (colon != std::string::npos && start != std::string::npos)
            return line.substr(start);
    }
    return "unknown CPU";
}

// The 1, 5 and 15 minute load averages.
inline std::string loadAverage() {
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five, fifteen;
    loadavg >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace bench
