#include "bench/scale/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace KestroBench {
namespace {

// The figure of the line of /proc/<pid>/status that begins with `field`, in bytes.
std::optional<std::int64_t> StatusBytes(std::int64_t pid, const std::string& field) {
    if (pid <= 0) return std::nullopt;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) != 0) continue;
        std::istringstream fields(line.substr(field.size()));
        std::int64_t kilobytes = 0;
        if (fields >> kilobytes) return kilobytes * 1024;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> ResidentBytes(std::int64_t pid) { return StatusBytes(pid, "VmRSS:"); }

std::optional<std::int64_t> PeakResidentBytes(std::int64_t pid) { return StatusBytes(pid, "VmHWM:"); }

bool ResetPeakResident(std::int64_t pid) {
    if (pid <= 0) return false;
    std::ofstream clear("/proc/" + std::to_string(pid) + "/clear_refs");
    clear << "5";  // resets the peak to the resident set size
    clear.flush();
    return static_cast<bool>(clear);
}

}  // namespace KestroBench
