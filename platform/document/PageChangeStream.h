// The engine's copy of the document the page shows, kept in step by the changes the page
// reports, so that a whole-text page message can be built on the host side instead of in
// the page.
//
// The page sends, in order, over a channel of the engine's own (fields separated by ";",
// numbers in decimal, texts raw UTF-16, offsets and lengths in UTF-16 units, the text
// without its byte order mark):
//
//   B;stream;document;version;length;bom;selectionStart;selectionEnd;edited
//        a whole text follows: a new `stream` (the copy the later changes build on) of
//        the model at `version`, `length` units long, with a byte order mark when `bom`
//        is 1; the model belongs to `document` (below); the selection then (empty
//        fields: none); `edited` 1 when an edit not yet reported is in it
//   P;stream;text      a piece of that whole text (all the rest of the message)
//   T;stream;name      all of that whole text: the text the engine handed the page out of
//                      band as `name` for the same document, which the model holds unit
//                      for unit (instead of P messages; see THandedTexts)
//   E;stream           the whole text is complete
//   C;stream;version;lengthAfter;count;  then `count` times  offset;length;textLength;text
//        one change event: each change replaces `length` units at `offset` with the
//        `textLength` units of `text`, applied in the order given; the model is then at
//        `version` (one more than before) and `lengthAfter` units long
//   R;stream;version;lengthAfter;count;  then `count` times
//        offset;length;startLine;startColumn;endLine;endColumn;textLength;text
//        the same change event, each change with its replaced range also as lines and
//        columns (from 1, in the text before it, as Monaco gives them), which the applied
//        changes carry (those of a C event have 1, 1 at both ends: the page sends R)
//   S;stream;version;start;end   the selection, units [start, end) of the model at `version`
//
// One transport message of the page holds one or more of these, each as a frame
// "length;message" (the message's length in units), so that the edits of one task of the
// page travel together. The engine answers each transport message with nothing, or with
// "resync;<stream>": the page then sends its whole text again, as a stream after
// <stream> (it takes that number when it is ahead of its own).
//
// Streams: each B opens a stream with a number above every earlier one; every later frame
// names the stream it builds on, and frames arrive in the order they were sent. So a
// frame of an older stream than the last B, or of a newer one without its B, cannot come
// from the page as it should be: the copy is dropped and the page asked again, and only a
// B moves the stream number on, so no frame can stall the ones after it.
//
// Documents: every text the host hands over starts a new document (BeginDocument, with a
// number the page also gets, ahead of the text). The page tags each model with the
// document it came with (a model the host did not hand over, with the document on show),
// and each B with its model's document. Frames of a stream of an older document than the
// last one begun are ignored: an edit of a model that a transfer replaced never becomes
// the content. Until a whole text of the current document has come, nothing is owed.
//
// Kept documents: a control that keeps several documents in one view names each by a key
// of its own, and a begin says whether it brings that key a new text or shows the key's
// kept model again (DocumentFences.h). A stream of an earlier document whose key is still
// kept is not ignored: its changes keep a copy as any stream's do, and its text, once an
// edit made it due, is the kept content of its key (TakeKeptContent), never the content.
// A kept stream has no selection that counts. A kept stream whose copy is lost puts its key
// in doubt until a whole text of the key has come again, which then is due (the page may
// have made edits the host never got).
//
// The copy is kept only while it is certain: a version that does not follow, a length
// that does not match, a change that does not fit, a message that does not parse or a
// missing piece drops it, and the page is asked for the whole text again. Until it has
// come, nothing is delivered; what was owed (the content, the selection) is delivered
// once the copy is whole again. So a delivered text is always the page's text at some
// moment, never a wrong one. Standard C++ only; no exception leaves it.
//
// Applied changes: while gathering is on, each change event applied to the copy of the
// current document (and each whole text that makes the copy afresh) is kept, in order,
// for the engine to hand on after the message (TakeAppliedChanges); offsets count units of
// the text with its byte order mark. Gathering versions keeps each event without its
// changes; off, nothing is kept and nothing is copied.
// Handed texts: a model that the page created from a text the engine handed it out of
// band, unchanged, need not travel back: the page names the text (T), and the copy is
// made of the engine's own (THandedTexts). Only a text handed over for the document the
// begin message names can fill it, so the fence holds for it as for pieces; a name the
// engine does not hold for that document, or a text of another length than announced,
// drops the copy, and the page sends the whole text after all (a model the begin
// message called unedited owes no content for that).
#pragma once

#include "package/KestroEditorPackExport.h"

#include "platform/browser/DocumentChanges.h"
#include "platform/browser/WebMessage.h"
#include "platform/document/DocumentFences.h"
#include "platform/document/GapText.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestro {

/// The texts an engine handed to the page out of band, which the page may name instead
/// of sending a model's whole text back (message T).
struct THandedTexts {
    /// Appends the text handed over as `name` for `document` to `into`, without the byte
    /// order mark it begins with when `byteOrderMark` (and must not begin with
    /// otherwise); false, `into` as it was or emptied, when there is no such text.
    std::function<bool(std::u16string_view name, std::uint64_t document, bool byteOrderMark, std::u16string& into)> Take;
    /// The whole text of a model of `document` has come: its handed texts are no longer
    /// needed, nor those of earlier documents.
    std::function<void(std::uint64_t document)> Release;
};

class KESTROEDITOR_EXPORT TPageChangeStream {
public:
    /// What the page must be told after a message.
    struct TAnswer {
        bool NeedsWholeText = false;  ///< the copy is gone: the page must send the whole text
        std::uint64_t Stream = 0;     ///< the stream the request is about
    };

    /// Takes one transport message of the page (one or more frames).
    TAnswer Receive(std::u16string_view frames) noexcept;
    /// Where the texts that T messages name come from; without, a T message drops the
    /// copy (and the page sends the whole text).
    void SetHandedTexts(THandedTexts texts) { fHanded = std::move(texts); }
    /// Forgets everything (the page is reloading): no copy, nothing owed. The document
    /// number stays: a reloaded page counts on from it.
    void Reset() noexcept;
    /// A new document, numbered `document` (above every earlier one), starts: what the
    /// page's earlier documents owed is no longer due, their copy goes, and their frames
    /// are ignored from now on. The key stays the one of the document begun before (a
    /// control with one document never names another).
    void BeginDocument(std::uint64_t document) noexcept;
    /// A new document, numbered `document` (above every earlier one), starts for the
    /// control's document `key`: a new text of it when `replaces`, its kept model shown
    /// again otherwise (DocumentFences.h). Earlier documents that stay wanted keep their
    /// copy and what they owed; the others' frames are ignored from now on.
    void BeginDocument(std::uint64_t document, std::uint64_t key, bool replaces) noexcept;
    /// The control closed its document `key`: nothing of it is wanted any more.
    void ForgetDocuments(std::uint64_t key) noexcept;
    /// The number of the document begun last (0 before the first).
    [[nodiscard]] std::uint64_t Document() const noexcept { return fDocument; }
    /// Which documents are wanted, for which keys.
    [[nodiscard]] const TDocumentFences& Fences() const noexcept { return fFences; }
    /// The longest whole text a begin message may announce, in units: the longest
    /// string the page's script engine can hold.
    static constexpr std::uint64_t LongestText = (std::uint64_t{1} << 29) - 24;

    /// True while the copy is whole and certain.
    [[nodiscard]] bool HasCopy() const noexcept { return fState == TState::Whole; }
    /// True while the copy is whole, certain and of the document begun last: the text of
    /// the model that the page shows for it.
    [[nodiscard]] bool HasCurrentCopy() const noexcept { return HasCopy() && fStreamDocument == fDocument; }
    /// The stream the copy builds on (the last one a begin message opened).
    [[nodiscard]] std::uint64_t Stream() const noexcept { return fStream; }
    /// The copy (without its byte order mark); empty without one.
    [[nodiscard]] const TGapText& Copy() const noexcept { return fText; }
    [[nodiscard]] bool HasByteOrderMark() const noexcept { return fByteOrderMark; }
    /// The model version of the copy.
    [[nodiscard]] std::uint64_t Version() const noexcept { return fVersion; }
    /// Times the copy was dropped since the start (for tests and figures).
    [[nodiscard]] std::uint64_t Drops() const noexcept { return fDrops; }

    /// A content message is due and the copy can give it.
    [[nodiscard]] bool ContentDue() const noexcept { return fContentOwed && HasCurrentCopy(); }
    /// A selection message is due.
    [[nodiscard]] bool SelectionDue() const noexcept { return fSelectionReady; }
    /// "content_change;" and the escaped whole text (byte order mark first, if any);
    /// no longer due afterwards. Call only when ContentDue().
    [[nodiscard]] std::u16string TakeContentMessage();
    /// The whole text a content message is due for, as it is (views into the copy, valid
    /// until the next message, BeginDocument or Reset); no longer due afterwards. Call
    /// only when ContentDue().
    [[nodiscard]] TPlainText TakeContent() noexcept;
    /// "selection_change;" and the escaped selected text; no longer due afterwards.
    [[nodiscard]] std::u16string TakeSelectionMessage();

    /// What Receive keeps of the change events it applies (nothing at first); turning it
    /// off forgets what was kept.
    void SetGatherChanges(TDocumentChangesWanted gather) noexcept;
    /// The change events applied since the last call, oldest first; none when gathering
    /// is off. A message that drops the copy keeps what it applied before the drop.
    [[nodiscard]] std::vector<TDocumentChanges> TakeAppliedChanges() noexcept;
    /// The text of a kept document (not the one begun last) is due: an edit of it came,
    /// or a whole text of a key in doubt.
    [[nodiscard]] bool KeptContentDue() const noexcept;
    /// The oldest kept text due: its key, the text (views valid until the next call that
    /// takes or changes anything here) and the version of the page's model that the text
    /// is (`version`); no longer due afterwards. Call only when KeptContentDue().
    [[nodiscard]] std::uint64_t TakeKeptContent(TPlainText& text, std::uint64_t& version);
    /// True while a kept document may lack edits the page made (its copy was lost).
    [[nodiscard]] bool KeptInDoubt() const noexcept { return fFences.AnyInDoubt(); }

private:
    enum class TState { None, Filling, Whole, Ignored };  // Ignored: a stream of an older document, or one whose named text was refused
    // Where a frame's stream stands against the last one a begin message opened.
    enum class TPlace { Current, Ignored, Stray };
    struct TRange {
        bool Known = false;
        std::size_t Start = 0, End = 0;
    };

    TAnswer ReceiveFrames(std::u16string_view frames);
    TAnswer ReceiveMessage(std::u16string_view message);
    TAnswer Drop();
    [[nodiscard]] TPlace PlaceOf(std::uint64_t stream) const noexcept;
    TAnswer Begin(std::u16string_view fields);
    TAnswer Piece(std::u16string_view fields);
    TAnswer Handed(std::u16string_view fields);
    TAnswer End(std::u16string_view fields);
    // A C event, or an R event (`ranged`) whose changes carry their lines and columns.
    TAnswer Changes(std::u16string_view fields, bool ranged);
    TAnswer Selection(std::u16string_view fields);
    bool TakeSelection(std::size_t start, std::size_t end);
    // Keeps the whole text just made into the copy, as one change event.
    void GatherWholeText();
    // The stream's document is a kept one (wanted, not the one begun last).
    [[nodiscard]] bool StreamIsKept() const noexcept { return fStreamDocument != fDocument && fStreamKey.has_value(); }
    // A new stream replaces the copy: a kept text still due is set aside for its key, and
    // a kept copy that never became whole puts its key in doubt.
    void LeaveStream();
    struct TKeptText {
        std::uint64_t Key = 0;
        std::uint64_t Version = 0;
        bool ByteOrderMark = false;
        TGapText Text;
    };

    TState fState = TState::None;
    std::uint64_t fStream = 0;   // the stream the last begin message opened
    std::uint64_t fStreamDocument = 0;  // the document of that stream
    std::optional<std::uint64_t> fStreamKey;  // its key while it is wanted
    std::uint64_t fDocument = 0;        // the document begun last
    TDocumentFences fFences;
    std::vector<TKeptText> fKeptDue;    // texts of kept streams that ended while due, oldest first
    TKeptText fKeptTaken;               // the kept text taken last (TakeKeptContent's views)
    std::uint64_t fVersion = 0;
    bool fByteOrderMark = false;
    TGapText fText;
    // While filling: what the begin message announced.
    std::size_t fExpectedLength = 0;
    std::uint64_t fExpectedVersion = 0;
    bool fEdited = false;
    TRange fBeginSelection;

    bool fContentOwed = false;    // an edit reached the host whose text is not yet delivered
    bool fSelectionOwed = false;  // a selection reached the host that could not be cut
    bool fSelectionReady = false;
    std::u16string fSelection;    // the selected text, cut when it came
    std::uint64_t fDrops = 0;

    TDocumentChangesWanted fGather = TDocumentChangesWanted::None;
    std::vector<TDocumentChanges> fApplied;  // gathered since the last TakeAppliedChanges
    THandedTexts fHanded;
};

}  // namespace Kestro
