#include "bench/scale/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace KestroBench {

std::optional<std::int64_t> ResidentBytes(std::int64_t pid) {
    if (pid <= 0) return std::nullopt;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        std::int64_t kilobytes = 0;
        if (fields >> kilobytes) return kilobytes * 1024;
    }
    return std::nullopt;
}

}  // namespace KestroBench
