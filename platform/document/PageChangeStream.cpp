#include "platform/document/PageChangeStream.h"

#include "platform/text/TextEscape.h"

#include <climits>
#include <utility>

namespace Kestro {
namespace {

// Numbers have at most this many digits (the page's safe integers).
constexpr std::size_t MostDigits = 15;
// The highest stream a begin message may open: far above what a page reaches, and low
// enough that the page's next streams still fit in MostDigits.
constexpr std::uint64_t LargestStream = 100000000000000;

// The room a copy of `length` units is made with: the text and the next edits.
constexpr std::size_t CopyRoom(std::size_t length) noexcept { return length + length / 16 + 1024; }

// Reads the fields of one message from left to right.
class TFieldReader {
public:
    explicit TFieldReader(std::u16string_view text) : fRest(text) {}

    // A decimal number followed by ";" (or, for the last field, by the end).
    bool Number(std::uint64_t& value, bool last = false) {
        std::size_t digits = 0;
        value = 0;
        while (digits < fRest.size() && fRest[digits] >= u'0' && fRest[digits] <= u'9') {
            if (digits == MostDigits) return false;
            value = value * 10 + static_cast<std::uint64_t>(fRest[digits] - u'0');
            ++digits;
        }
        if (digits == 0) return false;
        fRest.remove_prefix(digits);
        return last ? fRest.empty() : Separator();
    }
    // A number, or an empty field, followed by ";" (or the end for the last field).
    bool OptionalNumber(bool& known, std::uint64_t& value, bool last = false) {
        known = !fRest.empty() && fRest.front() != u';';
        if (known) return Number(value, last);
        return last ? fRest.empty() : Separator();
    }
    // Exactly `count` units.
    bool Units(std::uint64_t count, std::u16string_view& units) {
        if (count > fRest.size()) return false;
        units = fRest.substr(0, static_cast<std::size_t>(count));
        fRest.remove_prefix(static_cast<std::size_t>(count));
        return true;
    }
    [[nodiscard]] std::u16string_view Rest() const noexcept { return fRest; }
    [[nodiscard]] bool AtEnd() const noexcept { return fRest.empty(); }

private:
    bool Separator() {
        if (fRest.empty() || fRest.front() != u';') return false;
        fRest.remove_prefix(1);
        return true;
    }

    std::u16string_view fRest;
};

}  // namespace

TPageChangeStream::TAnswer TPageChangeStream::Receive(std::u16string_view frames) noexcept {
    try {
        return ReceiveFrames(frames);
    } catch (...) {
        // Out of memory, most likely: the copy cannot be trusted any more.
        try {
            return Drop();
        } catch (...) {
            return {true, fStream};
        }
    }
}

void TPageChangeStream::Reset() noexcept {
    fState = TState::None;
    fStream = 0;
    fStreamDocument = fDocument;
    fStreamKey.reset();
    fFences.Reset();
    fKeptDue.clear();
    fKeptTaken = TKeptText();
    fVersion = 0;
    fByteOrderMark = false;
    fText.Clear();
    fContentOwed = fSelectionOwed = fSelectionReady = false;
    fSelection = std::u16string();
    fApplied.clear();
}

void TPageChangeStream::BeginDocument(std::uint64_t document) noexcept {
    BeginDocument(document, fFences.CurrentKey(), true);
}

void TPageChangeStream::BeginDocument(std::uint64_t document, std::uint64_t key, bool replaces) noexcept {
    if (document <= fDocument) return;
    try {
        fFences.Begin(document, key, replaces);
        if (replaces) std::erase_if(fKeptDue, [key](const TKeptText& kept) { return kept.Key == key; });
    } catch (...) {
        // Out of memory: nothing before this document is wanted any more.
        fFences.Reset();
        fKeptDue.clear();
    }
    fDocument = document;
    // The selection belongs to the document that was on show.
    fSelectionOwed = fSelectionReady = false;
    fSelection = std::u16string();
    fApplied.clear();
    fStreamKey = fFences.KeyOf(fStreamDocument);
    if (fStreamKey) return;  // a kept document's stream keeps its copy and what it owed
    // What the old document owed belongs to a text the host no longer holds.
    fContentOwed = false;
    if (fState != TState::None) {
        fState = TState::Ignored;
        fText.Clear();  // its memory goes now, not when the new text comes
    }
}

void TPageChangeStream::ForgetDocuments(std::uint64_t key) noexcept {
    fFences.Forget(key);
    std::erase_if(fKeptDue, [key](const TKeptText& kept) { return kept.Key == key; });
    if (!StreamIsKept() || *fStreamKey != key) return;
    fStreamKey.reset();
    fContentOwed = false;
    if (fState != TState::None) {
        fState = TState::Ignored;
        fText.Clear();
    }
}

void TPageChangeStream::LeaveStream() {
    if (!StreamIsKept()) return;
    const std::uint64_t key = *fStreamKey;
    if (fState == TState::Whole && fContentOwed) {
        fKeptDue.push_back({key, fVersion, fByteOrderMark, std::move(fText)});
        fText = TGapText();
    } else if (fState == TState::Filling) {
        fFences.Doubt(key);  // its whole text broke off: edits in it may never come
    }
    fContentOwed = false;
}

bool TPageChangeStream::KeptContentDue() const noexcept {
    return !fKeptDue.empty() || (StreamIsKept() && fState == TState::Whole && fContentOwed);
}

std::uint64_t TPageChangeStream::TakeKeptContent(TPlainText& text, std::uint64_t& version) {
    if (!fKeptDue.empty()) {
        fKeptTaken = std::move(fKeptDue.front());
        fKeptDue.erase(fKeptDue.begin());
        text = TPlainText{fKeptTaken.ByteOrderMark, fKeptTaken.Text.Front(), fKeptTaken.Text.Back()};
        version = fKeptTaken.Version;
        return fKeptTaken.Key;
    }
    fContentOwed = false;
    text = TPlainText{fByteOrderMark, fText.Front(), fText.Back()};
    version = fVersion;
    return *fStreamKey;
}

TPageChangeStream::TPlace TPageChangeStream::PlaceOf(std::uint64_t stream) const noexcept {
    if (stream != fStream) return TPlace::Stray;
    return fState == TState::Ignored ? TPlace::Ignored : TPlace::Current;
}

TPageChangeStream::TAnswer TPageChangeStream::ReceiveFrames(std::u16string_view frames) {
    TFieldReader reader(frames);
    TAnswer answer;
    do {
        std::uint64_t length = 0;
        std::u16string_view message;
        if (!reader.Number(length) || !reader.Units(length, message)) {
            fSelectionOwed = true;
            return Drop();
        }
        const TAnswer one = ReceiveMessage(message);
        if (one.NeedsWholeText) answer = one;
    } while (!reader.AtEnd());
    return answer;
}

TPageChangeStream::TAnswer TPageChangeStream::ReceiveMessage(std::u16string_view message) {
    if (message.size() < 2 || message[1] != u';') {
        fSelectionOwed = true;
        return Drop();
    }
    const std::u16string_view fields = message.substr(2);
    switch (message[0]) {
        case u'B': return Begin(fields);
        case u'P': return Piece(fields);
        case u'T': return Handed(fields);
        case u'E': return End(fields);
        case u'C': return Changes(fields, false);
        case u'R': return Changes(fields, true);
        case u'S': return Selection(fields);
        default: fSelectionOwed = true; return Drop();
    }
}

// Drops the copy (a copy of an older document stays ignored); the page is asked for the
// whole text after the current stream.
TPageChangeStream::TAnswer TPageChangeStream::Drop() {
    if (fState == TState::Filling || fState == TState::Whole) {
        ++fDrops;
        fState = TState::None;
        fText.Clear();
    }
    if (fStreamDocument == fDocument) fContentOwed = true;
    // A kept document's edits may be lost with its copy: it stays in doubt until a whole
    // text of it comes (the page has moved on and answers for its document on show only).
    if (StreamIsKept()) {
        fFences.Doubt(*fStreamKey);
        fContentOwed = false;
    }
    return {true, fStream};
}

TPageChangeStream::TAnswer TPageChangeStream::Begin(std::u16string_view fields) {
    TFieldReader reader(fields);
    std::uint64_t stream = 0, document = 0, version = 0, length = 0, bom = 0, start = 0, end = 0, edited = 0;
    bool hasStart = false, hasEnd = false;
    const bool parsed = reader.Number(stream) && reader.Number(document) && reader.Number(version) &&
                        reader.Number(length) && reader.Number(bom) && reader.OptionalNumber(hasStart, start) &&
                        reader.OptionalNumber(hasEnd, end) && reader.Number(edited, true);
    // Only a begin message moves the stream on, and only forwards: one that names an
    // older stream (or none) is the page out of step, which the answer puts right.
    if (!parsed || stream <= fStream || stream > LargestStream) {
        fSelectionOwed = true;
        return Drop();
    }
    LeaveStream();
    fStream = stream;
    if (document > fDocument || length > LongestText || bom > 1 || edited > 1 || hasStart != hasEnd ||
        (hasStart && start > end)) {
        // A document the host never began, a text longer than the page can hold, or
        // fields that make no sense.
        fStreamDocument = fDocument;
        fStreamKey = fFences.KeyOf(fDocument);
        fState = TState::None;
        fSelectionOwed = true;
        return Drop();
    }
    fStreamDocument = document;
    fStreamKey = fFences.KeyOf(document);
    if (!fStreamKey) {
        // A model of a document that a transfer has replaced: nothing of it counts.
        fState = TState::Ignored;
        fText.Clear();
        return {};
    }
    fFences.Seen(document);
    fState = TState::Filling;
    fExpectedVersion = version;
    fExpectedLength = static_cast<std::size_t>(length);
    fByteOrderMark = bom == 1;
    fEdited = edited == 1;
    fBeginSelection = {hasStart, static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
    fText.Clear();  // the old copy's memory goes before the new one is taken
    fText.Reserve(CopyRoom(fExpectedLength));
    return {};
}

TPageChangeStream::TAnswer TPageChangeStream::Piece(std::u16string_view fields) {
    TFieldReader reader(fields);
    std::uint64_t stream = 0;
    if (!reader.Number(stream)) return Drop();
    const TPlace place = PlaceOf(stream);
    if (place == TPlace::Ignored) return {};
    if (place == TPlace::Stray || fState != TState::Filling || reader.Rest().size() > fExpectedLength - fText.Size())
        return Drop();
    fText.Append(reader.Rest());
    return {};
}

TPageChangeStream::TAnswer TPageChangeStream::Handed(std::u16string_view fields) {
    TFieldReader reader(fields);
    std::uint64_t stream = 0;
    if (!reader.Number(stream)) return Drop();
    const TPlace place = PlaceOf(stream);
    if (place == TPlace::Ignored) return {};
    if (place == TPlace::Stray || fState != TState::Filling || fText.Size() != 0) return Drop();
    std::u16string text;
    text.reserve(CopyRoom(fExpectedLength));  // as a copy made of pieces has
    if (!fHanded.Take || !fHanded.Take(reader.Rest(), fStreamDocument, fByteOrderMark, text) || text.size() != fExpectedLength) {
        // The page sends the whole text after all, as a new stream; the rest of this one
        // is ignored until then. A model the begin message called unedited owes no
        // content for it (an edit made meanwhile comes with the new stream, as edited).
        if (fEdited) return Drop();
        ++fDrops;
        fState = TState::Ignored;
        fText.Clear();
        return {true, fStream};
    }
    fText.Assign(std::move(text));
    return {};
}

TPageChangeStream::TAnswer TPageChangeStream::End(std::u16string_view fields) {
    TFieldReader reader(fields);
    std::uint64_t stream = 0;
    if (!reader.Number(stream, true)) return Drop();
    const TPlace place = PlaceOf(stream);
    if (place == TPlace::Ignored) return {};
    if (place == TPlace::Stray || fState != TState::Filling || fText.Size() != fExpectedLength) return Drop();
    fState = TState::Whole;
    fVersion = fExpectedVersion;
    // The change lists follow the document on show only.
    if (fGather != TDocumentChangesWanted::None && !StreamIsKept()) GatherWholeText();
    if (fHanded.Release) fHanded.Release(fStreamDocument);
    if (fEdited) fContentOwed = true;
    // A key in doubt is whole again: its text goes, whatever the page thought the host had.
    if (fStreamKey && fFences.Clear(*fStreamKey)) fContentOwed = true;
    if (StreamIsKept()) return {};  // no selection of a kept document counts
    if (fSelectionOwed) {
        fSelectionOwed = false;
        if (fBeginSelection.Known && !TakeSelection(fBeginSelection.Start, fBeginSelection.End)) {
            fSelectionOwed = true;
            return Drop();
        }
    }
    return {};
}

TPageChangeStream::TAnswer TPageChangeStream::Changes(std::u16string_view fields, bool ranged) {
    TFieldReader reader(fields);
    std::uint64_t stream = 0, version = 0, lengthAfter = 0, count = 0;
    if (!reader.Number(stream)) return Drop();
    const TPlace place = PlaceOf(stream);
    if (place == TPlace::Ignored) return {};
    if (place == TPlace::Stray || fState != TState::Whole) return Drop();
    if (!reader.Number(version) || !reader.Number(lengthAfter) || !reader.Number(count) || version != fVersion + 1)
        return Drop();
    TDocumentChanges applied;
    const TDocumentChangesWanted gather = StreamIsKept() ? TDocumentChangesWanted::None : fGather;
    const std::size_t mark = fByteOrderMark ? 1 : 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t offset = 0, length = 0, textLength = 0;
        std::uint64_t range[4] = {1, 1, 1, 1};  // start line, start column, end line, end column
        std::u16string_view text;
        if (!reader.Number(offset) || !reader.Number(length)) return Drop();
        for (std::uint64_t& place : range)
            if (ranged && (!reader.Number(place) || place < 1 || place > INT32_MAX)) return Drop();
        TTextChange change{static_cast<std::size_t>(offset) + mark, static_cast<std::size_t>(length), {},
                           static_cast<std::int32_t>(range[0]), static_cast<std::int32_t>(range[1]),
                           static_cast<std::int32_t>(range[2]), static_cast<std::int32_t>(range[3])};
        if (!reader.Number(textLength) || !reader.Units(textLength, text) ||
            !fText.Replace(static_cast<std::size_t>(offset), static_cast<std::size_t>(length), text))
            return Drop();
        if (gather == TDocumentChangesWanted::Changes) {
            change.Text = std::u16string(text);
            applied.Changes.push_back(std::move(change));
        }
    }
    if (!reader.AtEnd() || fText.Size() != lengthAfter) return Drop();
    fVersion = version;
    fContentOwed = true;
    if (gather != TDocumentChangesWanted::None) {
        applied.Version = version;
        fApplied.push_back(std::move(applied));
    }
    return {};
}

TPageChangeStream::TAnswer TPageChangeStream::Selection(std::u16string_view fields) {
    TFieldReader reader(fields);
    std::uint64_t stream = 0, version = 0, start = 0, end = 0;
    if (!reader.Number(stream)) {
        fSelectionOwed = true;
        return Drop();
    }
    const TPlace place = PlaceOf(stream);
    if (place == TPlace::Ignored || (place == TPlace::Current && StreamIsKept())) return {};
    if (place == TPlace::Stray || fState != TState::Whole || !reader.Number(version) || !reader.Number(start) ||
        !reader.Number(end, true) || version != fVersion || !TakeSelection(start, end)) {
        fSelectionOwed = true;
        return Drop();
    }
    return {};
}

bool TPageChangeStream::TakeSelection(std::size_t start, std::size_t end) {
    if (start > end || end > fText.Size()) return false;
    fSelection = fText.Cut(start, end - start);
    fSelectionReady = true;
    return true;
}

void TPageChangeStream::SetGatherChanges(TDocumentChangesWanted gather) noexcept {
    fGather = gather;
    if (gather == TDocumentChangesWanted::None) fApplied = std::vector<TDocumentChanges>();
}

std::vector<TDocumentChanges> TPageChangeStream::TakeAppliedChanges() noexcept { return std::exchange(fApplied, {}); }

void TPageChangeStream::GatherWholeText() {
    TDocumentChanges whole;
    whole.Version = fVersion;
    whole.WholeText = true;
    if (fGather != TDocumentChangesWanted::Changes) {
        fApplied.push_back(std::move(whole));  // the version only: no copy of the text
        return;
    }
    std::u16string text;
    text.reserve((fByteOrderMark ? 1 : 0) + fText.Size());
    if (fByteOrderMark) text.push_back(u'\xFEFF');
    text.append(fText.Front()).append(fText.Back());
    whole.Changes.push_back({0, 0, std::move(text)});
    fApplied.push_back(std::move(whole));
}

std::u16string TPageChangeStream::TakeContentMessage() {
    static constexpr std::u16string_view Kind = u"content_change;";
    static constexpr char16_t ByteOrderMark = 0xFEFF;
    const std::u16string_view front = fText.Front();
    const std::u16string_view back = fText.Back();
    std::u16string message;
    ReserveEscapedText(message, Kind.size() + 1 + EscapedTextLength(front) + EscapedTextLength(back));
    message.append(Kind);
    if (fByteOrderMark) message.push_back(ByteOrderMark);
    AppendEscapedTextInPlace(message, front);
    AppendEscapedTextInPlace(message, back);
    fContentOwed = false;
    return message;
}

TPlainText TPageChangeStream::TakeContent() noexcept {
    fContentOwed = false;
    return TPlainText{fByteOrderMark, fText.Front(), fText.Back()};
}

std::u16string TPageChangeStream::TakeSelectionMessage() {
    std::u16string message = u"selection_change;";
    AppendEscapedText(message, fSelection);
    fSelectionReady = false;
    fSelection = std::u16string();
    return message;
}

}  // namespace Kestro
