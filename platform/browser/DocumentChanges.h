// The verified changes of the document the page shows, as an engine that keeps a copy of
// it applied them (the Qt engine does: PageChangeStream.h). Offsets and lengths count
// UTF-16 units of the document as the control holds it: a byte order mark that the text
// begins with counts as its first unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Kestro {

/// One change: the `RemovedLength` units from `Offset` on were replaced by `Text`. The
/// replaced range also as lines and columns of the text before the change (from 1,
/// columns in UTF-16 units, lines ending at CR LF, CR or LF; a leading byte order mark
/// is no column, as the editor keeps it apart): from StartLine, StartColumn to EndLine,
/// EndColumn. A whole text's change has its start at 1, 1 and its end where the changes
/// before it left the text (set by the control, as RemovedLength is).
struct TTextChange {
    std::size_t Offset = 0;
    std::size_t RemovedLength = 0;
    std::u16string Text;
    std::int32_t StartLine = 1;
    std::int32_t StartColumn = 1;
    std::int32_t EndLine = 1;
    std::int32_t EndColumn = 1;
    friend bool operator==(const TTextChange&, const TTextChange&) = default;
};

/// What a control wants of the shown document's verified changes: none, only the page's
/// version after each change event (no text is copied for it), or the changes themselves.
enum class TDocumentChangesWanted : std::uint8_t { None, Versions, Changes };

/// One change event of the shown document (with TDocumentChangesWanted::Versions, without
/// its changes).
struct TDocumentChanges {
    /// The page's version of the document after the changes (Monaco's version id of the
    /// model; it grows by one with each event of one model and starts again with a new one).
    std::uint64_t Version = 0;
    /// The copy was made afresh from the page's whole text (a model came to be shown, the
    /// page replaced its text, or the copy was in doubt): `Changes` then holds one change,
    /// the whole text at offset 0, and whatever the copy held before is gone. Its
    /// RemovedLength is 0 here; the receiver knows how much text it held.
    bool WholeText = false;
    /// The changes of the event, in order: each offset counts in the text that the
    /// changes before it left.
    std::vector<TTextChange> Changes;
    friend bool operator==(const TDocumentChanges&, const TDocumentChanges&) = default;
};

}  // namespace Kestro
