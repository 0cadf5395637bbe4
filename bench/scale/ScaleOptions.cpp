/*
 * Turns the command line into a TScaleOptions that starts from the full-run defaults and is
 * overwritten argument by argument, left to right. Later arguments win: "--transfers 50 --quick"
 * ends with 20 transfers, "--quick --transfers 50" with 50. The first argument that cannot be used
 * ends the parse with a message in `error` and an empty result.
 */
#include "bench/scale/ScaleOptions.h"

#include <string_view>

namespace KestroBench {

std::optional<TScaleOptions> ParseScaleOptions(int argc, char** argv, std::string& error) {
    TScaleOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--quick") {
            options.Quick = true;
            options.SmallSize = 64u << 10;
            options.LargeSize = 256u << 10;
            options.HugeSize = 1u << 20;
            options.OpenSmall = options.OpenLarge = options.OpenHuge = 1;
            options.KeysSmall = options.KeysLarge = options.KeysHuge = 1;
            options.NativeSmall = options.NativeLarge = options.NativeHuge = 1;
            options.BurstKeys = 10;
            options.Compares = 1;
            options.Transfers = 20;
            options.Completions = 3;
            options.MarkerSets = 1;
            options.Markers = 1000;
            options.Editors = 3;
            options.EditorFileSize = 16u << 10;
            options.Documents = 2;
            options.Switches = 3;
            options.HostEdits = 2;
        } else if (argument == "--transfers" && i + 1 < argc) {
            const std::string count(argv[++i]);
            // The order of these tests matters: std::stoi runs only on one to six digits, so it
            // can neither throw nor overflow. "007" passes as 7, while "1" and "-5" are refused.
            if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos || count.size() > 6 || std::stoi(count) < 2) {
                error = "--transfers takes a number of at least 2";
                return std::nullopt;
            }
            options.Transfers = std::stoi(count);
        } else {
            error = "unknown argument '" + std::string(argument) + "'; usage: bench_scale [--quick] [--transfers N]";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace KestroBench
