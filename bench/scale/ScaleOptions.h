// What one run of the scale benchmark measures: sizes and repetitions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace KestroBench {

struct TScaleOptions {
    bool Quick = false;
    std::size_t SmallSize = 1u << 20;   ///< UTF-16 units of the small document (1 MiB)
    std::size_t LargeSize = 10u << 20;  ///< UTF-16 units of the large document (10 MiB)
    std::size_t HugeSize = 100u << 20;  ///< UTF-16 units of the huge document (100 MiB)
    int OpenSmall = 5, OpenLarge = 3, OpenHuge = 3;        ///< OpenFile repetitions
    int KeysSmall = 11, KeysLarge = 7, KeysHuge = 5;       ///< single key presses
    int NativeSmall = 11, NativeLarge = 7, NativeHuge = 3;  ///< QScintilla repetitions
    int BurstKeys = 100;
    double BurstRate = 30;                   ///< keys per second
    int Compares = 3;
    int Transfers = 1000;                    ///< content transfers of the small document
    int Completions = 21;                    ///< completion requests on the small document
    int CompletionItems = 50;                ///< items in each answer
    int MarkerSets = 5;                      ///< SetDiagnostics calls on the large document
    int Markers = 10000;                     ///< diagnostics in each
    int Editors = 8;                         ///< editors open at once, for their memory and beside the key and burst runs
    std::size_t EditorFileSize = 100u << 10; ///< UTF-16 units of the file each of them shows
    int Documents = 4;                       ///< documents of the small size opened beside the first in one editor
    int Switches = 11;                       ///< switches between two of them
    int HostEdits = 11;                      ///< ReplaceRange insertions and deletions at each of three places, large document
};

/// The options for `arguments` ("--quick" for a short smoke run, "--transfers N" for
/// fewer or more content transfers in the memory section); empty, with a message in
/// `error`, for an argument it does not know.
[[nodiscard]] std::optional<TScaleOptions> ParseScaleOptions(int argc, char** argv, std::string& error);

}  // namespace KestroBench
