// The figures of one run of the scale benchmark and the table that shows them.
#pragma once

#include "bench/scale/AnnotationRuns.h"
#include "bench/scale/EditorRuns.h"
#include "bench/scale/ManyRuns.h"
#include "bench/scale/QScintillaRuns.h"
#include "bench/scale/ScaleOptions.h"
#include "bench/scale/TransferWays.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace KestroBench {

/// One document size: the editor's figures and QScintilla's.
struct TSizeFigures {
    std::size_t Size = 0;
    std::optional<TOpenFigures> Open;
    std::optional<TKeyFigures> Keys;
    /// The same key presses with Chromium's accessibility tree and Monaco's accessibility
    /// support on, as a screen reader has them (measured on the small document only).
    std::optional<TKeyFigures> AccessibleKeys;
    std::optional<TQScintillaFigures> Native;
};

/// Resident memory with the huge document open, in bytes (-1: not read).
struct THugeMemory {
    double Host = -1;      ///< this process, the editor's host, after the huge document's key presses
    double HostEmpty = -1; ///< this process with the empty document, before the huge document's opens (median)
    double HostPeak = -1;  ///< this process's peak during an open of the huge document (median)
    double Renderer = -1;  ///< the page's renderer process, as found after the key presses
    double RendererCollected = -1;  ///< the same after a full garbage collection of the page
    double RendererEmpty = -1;      ///< the renderer with the empty document, after a full collection (median)
    double Native = -1;    ///< a process of its own that shows the same document in QScintilla
    double FreshRenderer = -1;  ///< the renderer of a process of its own that opened it in the editor, a key typed, collected
    double FreshHost = -1;      ///< that process itself
};

struct TScaleResults {
    TSizeFigures Small, Large, Huge;
    std::optional<THugeMemory> HugeMemory;
    std::optional<TTransferWays> Transfers;  ///< ways to hand the large document's script to a page
    std::optional<TBurstFigures> Burst;
    std::optional<TCompareFigures> Compare;
    std::optional<TMemoryFigures> Memory;
    std::optional<TStepCosts> Costs;  ///< on the large document
    std::optional<THostEditFigures> HostEdits;  ///< on the large document
    std::optional<TCompletionFigures> Completion;  ///< on the small document
    std::optional<TMarkerFigures> Markers;         ///< on the large document
    TManyFigures Many;                             ///< many editors, many documents
    std::vector<std::string> Failures;  ///< sections that could not be measured, and why
    std::vector<std::string> PageErrors;
};

/// Prints the medians, the stages, the burst, the memory and the ratios of the goals.
void PrintScaleReport(std::ostream& out, const TScaleOptions& options, const TScaleResults& results);

}  // namespace KestroBench
