// The verified changes of the shown document, as the engine reports them: the page's
// version for the application's edits, and the change lists for its handler.
#include "component/edits/EditorEdits.h"

#include "component/EditorPage_p.h"

#include <algorithm>

namespace Kestroeditor {
namespace {

constexpr char16_t ByteOrderMark = u'\xFEFF';

// Where `text` ends: its last line (a leading byte order mark is no column). One pass.
TTextPosition EndOf(std::u16string_view text) {
    if (!text.empty() && text.front() == ByteOrderMark) text.remove_prefix(1);
    const std::size_t lastBreak = text.find_last_of(u"\r\n");
    const std::size_t lastLine = lastBreak == std::u16string_view::npos ? 0 : lastBreak + 1;
    return TTextPosition{LineCount(text), static_cast<std::int32_t>(text.size() - lastLine) + 1};
}

// Where the text that ended at `end` ends after `change` (whose range is in that text):
// the text after the change's range moves with the text put in its place. Costs a pass
// over the inserted text.
TTextPosition EndAfter(TTextPosition end, const Kestro::TTextChange& change) {
    const std::u16string_view text = change.Text;
    std::int32_t breaks = 0;
    std::size_t lastLine = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) {
            ++breaks;
            lastLine = i + 1;
        }
    }
    const std::int32_t lastLength = static_cast<std::int32_t>(text.size() - lastLine);
    const TTextPosition inserted = breaks == 0 ? TTextPosition{change.StartLine, change.StartColumn + lastLength}
                                               : TTextPosition{change.StartLine + breaks, lastLength + 1};
    if (end.Line == change.EndLine) return TTextPosition{inserted.Line, inserted.Column + end.Column - change.EndColumn};
    return TTextPosition{end.Line + inserted.Line - change.EndLine, end.Column};
}

}  // namespace

void TEditorEdits::ReportFrom(std::u16string_view text) {
    fReportedLength = text.size();
    fReportedEnd = fOnTextChanges ? EndOf(text) : TTextPosition{};
}

void TEditorEdits::SetOnTextChanges(TEditorTextChangesEvent handler) {
    const bool had = static_cast<bool>(fOnTextChanges);
    fOnTextChanges = std::move(handler);
    if (!had && fOnTextChanges) ReportFrom(fPage.ShownText());
    UpdateChangesWanted();
}

void TEditorEdits::UpdateChangesWanted() {
    // The page's versions are always wanted: an application's first edit must know which
    // text of the page Content() is, however long after the user's keys it comes (the
    // versions cost a number per change, no text). Only a handler and ranges that follow
    // the text need the changes' texts.
    using Kestro::TDocumentChangesWanted;
    const TDocumentChangesWanted wanted =
        fOnTextChanges || fPage.RangesFollowText() ? TDocumentChangesWanted::Changes : TDocumentChangesWanted::Versions;
    if (wanted == fWanted) return;
    fWanted = wanted;
    fPage.WantDocumentChanges(wanted);
}

void TEditorEdits::ChangesReported(Kestro::TDocumentChanges& changes) {
    if (changes.WholeText) {
        if (!changes.Changes.empty()) {
            Kestro::TTextChange& whole = changes.Changes.front();
            whole.RemovedLength = fReportedLength;
            whole.StartLine = whole.StartColumn = 1;
            whole.EndLine = fReportedEnd.Line;
            whole.EndColumn = fReportedEnd.Column;
            fReportedEnd = EndOf(whole.Text);
        }
        fReportedLength = 0;
    } else if (fOnTextChanges) {
        for (const Kestro::TTextChange& change : changes.Changes) fReportedEnd = EndAfter(fReportedEnd, change);
    }
    for (const Kestro::TTextChange& change : changes.Changes)
        fReportedLength = fReportedLength - std::min(change.RemovedLength, fReportedLength) + change.Text.size();
    if (auto handler = fOnTextChanges) handler(fPage.EventSender(), changes);
}

}  // namespace Kestroeditor
