// The measured operations on the editor: opening, key presses, a burst of keys,
// comparing, and the page's memory over many content transfers.
#pragma once

#include "bench/scale/Samples.h"

#include <QString>

#include <cstddef>
#include <string>

namespace KestroBench {

class TEditorSession;

/// OpenFile until the page shows the text, in milliseconds, beside the floor: bare
/// Monaco in the same page and editor.
struct TOpenFigures {
    TSamples UntilShown;  ///< from the call until the page has the whole text and has drawn it
    TSamples Call;        ///< the OpenFile call itself: read, decode, build and hand over the script
    TSamples Floor;       ///< createModel + setModel of the text already in the page, until drawn, the same way
    TSamples FloorInPage; ///< the floor's createModel + setModel alone, in the page
    // Where the time of the open goes (page stamps; empty when the page could not be stamped).
    TSamples ToPage;      ///< the call began until the page began to run the transfer
    TSamples ReadText;    ///< in the page: reading the texts out of band (the synchronous requests)
    TSamples InPage;      ///< in the page: the whole transfer (the reading, createModel, setModel)
    TSamples ToDrawn;     ///< the transfer ran until the host saw the lines drawn
    TSamples Settled;     ///< shown until the engine held the page's copy of the text (the sync)
    // The host's steps of the call alone, on the same file, before each open.
    TSamples FileRead;    ///< the file's bytes read (QFile::readAll)
    TSamples FileText;    ///< TFile::ReadAllText: the bytes read and decoded into UTF-16
    // This process's resident memory in bytes (when asked for).
    TSamples HostEmpty;   ///< with the empty document, just before the open
    TSamples HostPeak;    ///< the peak from the call until the engine held the page's copy
    TSamples RendererEmpty;  ///< the renderer's, with the empty document, after a full collection
};

/// Where the time of one key press goes, in milliseconds (each a median over the presses).
struct TKeyStages {
    TSamples ToPage;    ///< host sends the key until the page sees keydown
    TSamples InPage;    ///< keydown until the page hands its message to the channel (edit, read, escape, serialize)
    TSamples Send;      ///< the channel's send call in the page
    TSamples Delivery;  ///< send returned until the message reached the component (IPC, Qt, host string)
    TSamples Decode;    ///< the component handled the message until OnEditorContentChange
};

/// A key press until OnEditorContentChange delivers the new text, in milliseconds.
struct TKeyFigures {
    TSamples KeyToEvent;
    TKeyStages Stages;
    bool Stamped = false;  ///< the page-side stages could be measured
};

/// A burst of key presses at a fixed rate.
struct TBurstFigures {
    int Keys = 0;
    double RequestedRate = 0;     ///< keys per second asked for
    double AchievedRate = 0;      ///< keys per second the host managed to send
    double LastKeyToEqual = -1;   ///< ms from the last key until Content equals the page's text (-1: never)
    bool Verified = false;        ///< Content was compared with the page's whole text
    std::size_t MessagesDuring = 0;        ///< page messages of any kind from the first to the last key
    std::size_t ContentChangesDuring = 0;  ///< content changes raised from the first to the last key
    std::size_t ContentChangesAfter = 0;   ///< content changes raised after the last key until equal
    double LatencyFirstQuarter = -1;  ///< median ms from a key to the first event whose text holds it, first quarter of the keys
    double LatencyLastQuarter = -1;   ///< the same for the last quarter
    double ToPageFirstQuarter = -1;  ///< median ms from sending a key to the page's keydown, first quarter of the keys
    double ToPageLastQuarter = -1;   ///< the same for the last quarter
    double ToPageMedian = -1;        ///< the same over all keys
    double StaleFirstHalf = -1;  ///< median keys sent but not yet in the text at each event, first half of the burst
    double StaleLastHalf = -1;   ///< the same, last half
    int InTransitFirstHalf = -1;  ///< most whole-text messages posted by the page and not yet received, first half (-1: not stamped)
    int InTransitLastHalf = -1;   ///< the same, last half
};

/// CompareFile until the diff is shown, in milliseconds.
struct TCompareFigures {
    TSamples UntilShown;
    int LineChanges = -1;  ///< changes the diff found (last run)
};

/// The page's memory over many content transfers.
struct TMemoryFigures {
    int Transfers = 0;
    double HeapFirst = -1, HeapMiddle = -1, HeapAfter = -1;  ///< used JavaScript heap, bytes, after the first, half and all
    double RssFirst = -1, RssAfter = -1;    ///< renderer's resident set, bytes
    int ModelsFirst = -1, ModelsAfter = -1; ///< text models alive in the page
    bool CollectionForced = false;          ///< a full garbage collection ran before each reading
    TSamples TransferMs;                    ///< ms per transfer until the page has run it
};

/// What single steps of the whole path cost alone, in ms, on the large document.
struct TStepCosts {
    double HostRead = -1;        ///< TFile::ReadAllText of the file (read and strict UTF-8 decode)
    double HostJson = -1;        ///< Qt parsing the JSON of a channel message that carries the escaped text
    double HostJsonPlain = -1;   ///< the same for a message of the same length with nothing to unescape
    double CreateModel = -1;     ///< monaco.editor.createModel of the text in the page, not shown
    double Read = -1;
    double Escape = -1;      ///< ten chained regular-expression replaces
    double PageEscape = -1;  ///< the page's own escape function (-1: it has none by that name)
    double Serialize = -1;   ///< JSON.stringify of a channel message holding the escaped text
    double ScriptTransfer = -1;  ///< a script holding the escaped text as one literal, from hand-over to result
};

/// The application's edits (ReplaceRange) of the current document, each call alone, in
/// milliseconds: an insertion of a few units and its deletion, at the text's start
/// (the whole text after it moves), middle and end (its lines are counted up to there).
struct THostEditFigures {
    TSamples Start, Middle, End;
    TSamples All;               ///< the three together
    bool ContentExact = false;  ///< Content() was the text it began with after the edits, and the page's
};

/// Opens `path` (a file of `length` units, ASCII) `repetitions` times, each from an empty
/// document, and before each open measures the floor on the same text; with `memory`,
/// reads this process's resident memory before and its peak during each open. The
/// file is open at the end.
[[nodiscard]] TOpenFigures MeasureOpen(TEditorSession& session, const QString& path, std::size_t length, int repetitions,
                                       bool memory = false);
/// Presses "a" `repetitions` times in the current document.
[[nodiscard]] TKeyFigures MeasureKeys(TEditorSession& session, int repetitions);
/// Presses "a" `keys` times at `rate` per second in the current document.
[[nodiscard]] TBurstFigures MeasureBurst(TEditorSession& session, int keys, double rate);
/// Edits the current document `repetitions` times at each place by ReplaceRange, the
/// page's reports handled between the calls.
[[nodiscard]] THostEditFigures MeasureHostEdits(TEditorSession& session, int repetitions);
/// Compares the open file with `originalPath` `repetitions` times, reopening `path` between runs.
[[nodiscard]] TCompareFigures MeasureCompare(TEditorSession& session, const QString& path, const QString& originalPath,
                                             std::size_t length, int repetitions);
/// Transfers `text` with SetContent `transfers` times and reads the memory after the first and the last.
[[nodiscard]] TMemoryFigures MeasureMemory(TEditorSession& session, const std::u16string& text, int transfers);
/// Measures the single steps on the current document, whose text is `text` and whose
/// file is `path`.
[[nodiscard]] TStepCosts MeasureStepCosts(TEditorSession& session, const std::u16string& text, const QString& path);

}  // namespace KestroBench
