// Many editors and many documents: the resident memory an extra editor costs (the editors
// of a process sharing one renderer, and beside it a renderer each), the memory an extra
// document costs in one editor, how long a switch to another document takes until it is
// drawn, and a window of extra editors to measure the key and burst figures beside.
//
// The memory figures come from processes of their own (this program run again with the
// arguments ManyChildSharing and RunManyChild know), so that nothing the benchmark did
// before, in its own heap or in a renderer it already had, hides part of the cost.
#pragma once

#include "bench/scale/EditorRuns.h"
#include "bench/scale/Samples.h"
#include "platform/qt/WebEngineProcess.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace Kestroeditor {
class TKestroEditor;
}
namespace KestroQt {
class TQtWebEngineBrowserEngine;
}

namespace KestroBench {

class TEditorSession;

/// Resident memory of the host and its renderers with 1 and with `Editors` editors in one
/// window, each showing the same file, after every page has drawn it and been collected.
struct TEditorsMemory {
    int Editors = 0;
    std::size_t FileUnits = 0;  ///< UTF-16 units of the file each editor shows
    double One = -1;            ///< bytes, host + renderers, one editor
    double All = -1;            ///< bytes, host + renderers, every editor
    double HostOne = -1;        ///< bytes, the host alone, one editor
    double HostAll = -1;        ///< bytes, the host alone, every editor
    int Renderers = 0;          ///< distinct renderer processes with every editor
    /// Bytes each editor past the first adds; -1 when a reading is missing.
    [[nodiscard]] double PerExtra() const { return One > 0 && All > 0 && Editors > 1 ? (All - One) / (Editors - 1) : -1; }
    /// The host's part of that.
    [[nodiscard]] double HostPerExtra() const {
        return HostOne > 0 && HostAll > 0 && Editors > 1 ? (HostAll - HostOne) / (Editors - 1) : -1;
    }
};

/// Documents of one size in one editor: their memory and the switches between them.
struct TDocumentFigures {
    int Documents = 0;          ///< documents opened beside the first
    std::size_t Size = 0;       ///< UTF-16 units of each
    double HostBefore = -1;     ///< bytes, the host with the first document only
    double RendererBefore = -1; ///< bytes, its renderer, the same
    double HostAfter = -1;      ///< the host with every document open
    double RendererAfter = -1;  ///< its renderer, the same
    double HostAllocatedBefore = -1;  ///< bytes the host's allocator holds allocated, with the first document only (-1: cannot tell)
    double HostAllocatedAfter = -1;   ///< the same with every document open
    double HeapBefore = -1;     ///< bytes, the page's used JavaScript heap with the first document only
    double HeapAfter = -1;      ///< the same with every document open
    double FloorModelHeap = -1; ///< the floor: bytes of that heap one bare Monaco model of the text adds
    double FloorTokenizedHeap = -1;  ///< the same once the model is tokenized to its end (-1: could not be asked for)
    // The floor in a process of its own, measured the same way: bare Monaco models of the
    // text (a copy each, tokenized to its end) held beside the first document.
    double FloorHostPerModel = -1;      ///< bytes of the host's resident memory each adds
    double FloorRendererPerModel = -1;  ///< bytes of the renderer's
    double FloorHeldHeapPerModel = -1;  ///< bytes of the page's used JavaScript heap
    [[nodiscard]] double HostPerDocument() const { return Documents > 0 && HostBefore > 0 && HostAfter > 0 ? (HostAfter - HostBefore) / Documents : -1; }
    [[nodiscard]] double RendererPerDocument() const {
        return Documents > 0 && RendererBefore > 0 && RendererAfter > 0 ? (RendererAfter - RendererBefore) / Documents : -1;
    }
    TSamples SwitchUntilDrawn;  ///< ms from ShowDocument until the page has drawn the next frame with the document
    // Where the time of a switch goes (the page's stamps, in the same order).
    TSamples SwitchToPage;      ///< the call began until the page began to run the show
    TSamples SwitchInPage;      ///< the page's show (the model set, its view state restored)
    TSamples SwitchToFrame;     ///< the show ran until the next frame was drawn
    // The floor: bare Monaco switching between two models of the text in an editor of its own.
    TSamples FloorInPage;       ///< setModel + restoreViewState
    TSamples FloorUntilDrawn;   ///< from setModel until after the next frame
    TSamples IdleFrame;         ///< the same wait for the next frame with nothing changed
    TSamples FloorFromCall;     ///< from the host's call (a script run in the page) until after the next frame, as SwitchUntilDrawn
    int Switches = 0;
    int ViewsRestored = 0;      ///< switches after which the document showed its own cursor and scroll position
    /// Bytes (host + renderer) each extra document adds; -1 when a reading is missing.
    [[nodiscard]] double PerDocument() const {
        return HostBefore > 0 && RendererBefore > 0 && HostAfter > 0 && RendererAfter > 0 && Documents > 0
                   ? (HostAfter + RendererAfter - HostBefore - RendererBefore) / Documents
                   : -1;
    }
};

/// The key and burst figures with other editors open beside the measured one, in the same
/// renderer: one entry per document size (small, large, huge), the burst on the large one.
struct TBesideFigures {
    int Editors = 0;  ///< editors open, the measured one included
    std::optional<TKeyFigures> Keys[3];
    std::optional<TBurstFigures> Burst;
};

/// Everything this file measures, for the report.
struct TManyFigures {
    std::optional<TEditorsMemory> Editors;       ///< the editors sharing one renderer (the default)
    std::optional<TEditorsMemory> EditorsApart;  ///< the same with a renderer for each page
    std::optional<TDocumentFigures> Documents;
    TBesideFigures Beside;
};

/// A window of editors beside the session's, each showing `path`; they go with it.
class TExtraEditors {
public:
    /// Creates `count` editors on the page below `commonAppData` and waits until each
    /// shows the `units` of `path`. Throws std::runtime_error when one does not.
    TExtraEditors(const QString& commonAppData, int count, const QString& path, std::size_t units);
    ~TExtraEditors();
    TExtraEditors(const TExtraEditors&) = delete;
    TExtraEditors& operator=(const TExtraEditors&) = delete;

    /// Adds one more editor showing the file and waits until it is drawn.
    void Add();
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(fEditors.size()); }
    /// A full collection in every page, then a moment for the processes to settle.
    void Collect();
    /// This process's resident bytes and those of every distinct renderer of the editors,
    /// with how many renderers there are; -1 for a process that cannot be read.
    [[nodiscard]] double ResidentBytesWithRenderers(int& renderers) const;

private:
    QString fPath;
    std::size_t fUnits;
    std::unique_ptr<QWidget> fWindow;
    std::vector<std::unique_ptr<Kestroeditor::TKestroEditor>> fEditors;  // each owns its engine, whose view is in fWindow
    std::vector<KestroQt::TQtWebEngineBrowserEngine*> fEngines;          // observers of those engines
};

/// Resident memory from 1 to `editors` editors in one window, each showing `path`
/// (`units` long), in a process of its own whose pages share one renderer or, with
/// `shared` false, get a renderer each. Throws std::runtime_error when that process fails.
[[nodiscard]] TEditorsMemory MeasureEditorsMemory(int editors, const QString& path, std::size_t units, bool shared);

/// In a process of its own: opens `path` (`units` long) with OpenFile, then `documents`
/// more documents of it with OpenDocument, reads the memory before and after, then
/// switches `switches` times between two of them (each with a cursor and scroll position
/// of its own) and times each until drawn, beside the floor of bare Monaco switching
/// between two models of the text. Throws std::runtime_error when that process fails.
[[nodiscard]] TDocumentFigures MeasureDocuments(const QString& path, std::size_t units, int documents, int switches);

/// Opens `path` (`length` units) in the session's editor with OpenFile and waits until the
/// page has drawn it and the engine holds its copy. Throws std::runtime_error when not.
void OpenUntilDrawn(TEditorSession& session, const QString& path, std::size_t length);

/// The renderer sharing that a child run of the measurements above asks for in `argv`,
/// empty when this is no such run; to hand to PrepareWebEngineProcess before the
/// application object exists.
[[nodiscard]] std::optional<KestroQt::TRendererSharing> ManyChildSharing(int argc, char** argv);

/// Runs the child process that `argv` asks for (the page below `commonAppData`) and gives
/// its exit status (0 when it printed its figures); empty when `argv` asks for none.
[[nodiscard]] std::optional<int> RunManyChild(const QString& commonAppData, int argc, char** argv);

}  // namespace KestroBench
