// The engine's copy of the page's document under random change events, against a plain
// string that takes the same changes: the copy is, at every version it claims, the text
// the page had at that version, and the content message it gives is the page message of
// that text. Faults (a dropped event, a wrong length, a change beyond the end, broken
// frames) never leave a wrong copy; a copy that was dropped comes back from a whole
// text sent in pieces. Arbitrary bytes as a transport message never crash it.
//
// The host also hands over new documents while the page's edits of the old one are on
// their way (those edits never become the content: nothing is due until the new model's
// whole text has come), and frames no page in step sends (forged stream numbers, any
// kind) arrive between the page's own: after the page follows the answer with a whole
// text, the copy is whole again, so no frame stalls the ones after it. The new document's
// model may come as the name of the text the host handed over (T), a right one or one of
// another document: only the right one fills the copy; the others are answered with a
// request for the whole text.
#include "platform/text/TextEscape.h"
#include "platform/document/PageChangeStream.h"
#include "tests/unit/changes/ChangeMessages.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace KestroTest;

class TBytes {
public:
    TBytes(const std::uint8_t* data, std::size_t size) : fData(data), fSize(size) {}
    [[nodiscard]] bool Empty() const { return fAt >= fSize; }
    std::uint32_t Byte() { return fAt < fSize ? fData[fAt++] : 0; }
    std::uint32_t Below(std::uint64_t bound) {  // 0 .. bound-1 (0 for bound 0)
        if (bound == 0) return 0;
        const std::uint32_t value = Byte() | Byte() << 8 | Byte() << 16;
        return static_cast<std::uint32_t>(value % bound);
    }
    std::u16string Units(std::size_t count) {
        static constexpr char16_t alphabet[] = {u'a', u'\n', u'\r', u'\\', u'"', u'\'', u'&', 0, u'\t', u'\b', u'\f', 0xD83D, 0xDE00, 0xFEFF, u';', u'é'};
        std::u16string units;
        for (std::size_t i = 0; i < count && !Empty(); ++i) units.push_back(alphabet[Byte() % 16]);
        return units;
    }

private:
    const std::uint8_t* fData;
    std::size_t fSize;
    std::size_t fAt = 0;
};

[[noreturn]] void Fail() { __builtin_trap(); }

struct TPage {
    std::u16string Text;
    std::uint64_t Version = 1;
    std::uint64_t Stream = 0;
    std::uint64_t Document = 0;  // of the model on show
    bool Bom = false;
    std::map<std::uint64_t, std::u16string> History;  // the text at each version of this stream
};

// The page sends its whole text as a new stream (as the name of a handed text, when it
// is given one); when the answer names a stream at or above it (the engine took a forged
// one, or refused the name), the page follows it and sends once more, in pieces.
void Resync(Kestro::TPageChangeStream& copy, TPage& page, TBytes& bytes, bool edited, std::u16string handed = {}) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        ++page.Stream;
        page.History.clear();
        page.History[page.Version] = page.Text;
        std::vector<std::u16string> messages{
            BeginMessage(page.Stream, page.Version, page.Text.size(), page.Bom, edited, u";", page.Document)};
        const bool named = !handed.empty();
        if (named) messages.push_back(HandedMessage(page.Stream, std::exchange(handed, std::u16string())));
        for (std::size_t at = 0; !named && at < page.Text.size();) {
            const std::size_t take = 1 + bytes.Below(page.Text.size() - at);
            messages.push_back(PieceMessage(page.Stream, std::u16string_view(page.Text).substr(at, take)));
            at += take;
        }
        messages.push_back(EndMessage(page.Stream));
        // Some frames together, some alone.
        std::uint64_t follow = 0;
        for (std::size_t i = 0; i < messages.size();) {
            const std::size_t together = 1 + bytes.Below(3);
            std::vector<std::u16string> batch(messages.begin() + static_cast<std::ptrdiff_t>(i),
                                              messages.begin() + static_cast<std::ptrdiff_t>(std::min(messages.size(), i + together)));
            const Kestro::TPageChangeStream::TAnswer answer = copy.Receive(Frames(batch));
            if (answer.NeedsWholeText && answer.Stream >= page.Stream) follow = std::max(follow, answer.Stream);
            i += batch.size();
        }
        if (follow == 0) return;
        page.Stream = follow;
    }
}

// The copy never disagrees with the page at the version it claims.
void Check(Kestro::TPageChangeStream& copy, const TPage& page) {
    if (!copy.HasCopy()) return;
    const auto known = page.History.find(copy.Version());
    if (known == page.History.end()) Fail();
    const std::u16string text = copy.Copy().Text();
    if (text != known->second) Fail();
    if (copy.ContentDue()) {
        if (copy.Document() != page.Document) Fail();  // an older document's text is never due
        const std::u16string expected = u"content_change;" + Kestro::EscapeText((page.Bom ? u"\xFEFF" : u"") + text);
        if (copy.TakeContentMessage() != expected) Fail();
    }
    if (copy.SelectionDue()) (void)copy.TakeSelectionMessage();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBytes bytes(data, size);
    // Arbitrary bytes as one transport message, on a copy of its own.
    {
        Kestro::TPageChangeStream any;
        any.Receive(Frames({BeginMessage(1, 1, 3), PieceMessage(1, u"abc"), EndMessage(1)}));
        std::u16string raw(size / 2, u'\0');
        std::memcpy(raw.data(), data, raw.size() * 2);
        any.Receive(raw);
        if (any.ContentDue()) (void)any.TakeContentMessage();
    }

    Kestro::TPageChangeStream copy;
    // The texts the host handed over: by document and name, the byte order mark in front.
    std::map<std::pair<std::uint64_t, std::u16string>, std::u16string> handed;
    copy.SetHandedTexts({[&](std::u16string_view name, std::uint64_t document, bool bom, std::u16string& into) {
                             const auto found = handed.find({document, std::u16string(name)});
                             if (found == handed.end() || bom != (!found->second.empty() && found->second.front() == 0xFEFF)) return false;
                             into.append(std::u16string_view(found->second).substr(bom ? 1 : 0));
                             return true;
                         },
                         [&](std::uint64_t document) {
                             if (document > copy.Document()) Fail();
                         }});
    TPage page;
    page.Bom = bytes.Byte() % 4 == 0;
    page.Text = bytes.Units(bytes.Below(64));
    Resync(copy, page, bytes, false);
    Check(copy, page);

    while (!bytes.Empty()) {
        const std::uint32_t op = bytes.Byte() % 16;
        if (op < 11) {
            // One change event of one to four changes, later offsets first as Monaco sends them.
            std::vector<TChange> changes;
            const std::uint32_t count = 1 + bytes.Below(4);
            std::u16string after = page.Text;
            std::uint64_t limit = after.size();
            for (std::uint32_t i = 0; i < count; ++i) {
                TChange change;
                change.Offset = bytes.Below(limit + 1);
                change.Length = bytes.Below(limit - change.Offset + 1);
                change.Text = bytes.Units(bytes.Below(6));
                limit = change.Offset;
                changes.push_back(change);
            }
            if (!ApplyPlainly(after, changes)) Fail();
            std::uint64_t lengthAfter = after.size();
            const std::uint32_t fault = bytes.Byte() % 32;
            if (fault == 1) ++lengthAfter;                          // a wrong length
            if (fault == 2 && !changes.empty()) changes.front().Offset = page.Text.size() + 1;  // beyond the end
            page.Text = after;
            ++page.Version;
            if (fault != 1 && fault != 2) page.History[page.Version] = page.Text;
            const std::u16string message = ChangesMessage(page.Stream, page.Version, lengthAfter, changes);
            if (fault == 3) {
                // dropped on the way
            } else if (fault == 4) {
                copy.Receive(message.substr(0, message.size() / 2));  // broken frame
            } else {
                const Kestro::TPageChangeStream::TAnswer answer = copy.Receive(Frames({message}));
                if ((fault == 1 || fault == 2) && (!answer.NeedsWholeText || copy.HasCopy())) Fail();
            }
            if (fault == 1 || fault == 2) page.History.erase(page.Version);
        } else if (op < 13) {
            const std::uint64_t start = bytes.Below(page.Text.size() + 1);
            const std::uint64_t end = start + bytes.Below(page.Text.size() - start + 1);
            copy.Receive(Frames({SelectionMessage(page.Stream, page.Version, start, end)}));
            if (copy.SelectionDue() && copy.HasCopy() && copy.Version() == page.Version &&
                copy.TakeSelectionMessage() != u"selection_change;" + Kestro::EscapeText(page.Text.substr(start, end - start)))
                Fail();
        } else if (op == 13) {
            Resync(copy, page, bytes, true);  // a flush, a new model
        } else if (op == 14) {
            // The host hands over a new document; edits of the old model still arrive.
            copy.BeginDocument(copy.Document() + 1);
            if (copy.ContentDue() || copy.SelectionDue()) Fail();
            for (std::uint32_t late = bytes.Below(3); late > 0; --late) {
                const std::u16string typed = bytes.Units(1 + bytes.Below(3));
                page.Text.insert(0, typed);
                ++page.Version;
                copy.Receive(Frames({ChangesMessage(page.Stream, page.Version, page.Text.size(), {{0, 0, typed}})}));
                if (copy.ContentDue()) Fail();
            }
            // The page shows the transferred model: a whole text of the new document.
            page.Document = copy.Document();
            page.Text = bytes.Units(bytes.Below(32));
            page.Version = 1;
            const std::u16string name = u"t" + Number(page.Document);
            handed[{page.Document, name}] = (page.Bom ? u"\xFEFF" : u"") + page.Text;
            // In pieces, by its name, or by the name of an older document's text.
            const std::uint32_t way = bytes.Byte() % 3;
            Resync(copy, page, bytes, false, way == 0 ? u"" : way == 1 ? name : u"t" + Number(page.Document - 1));
            if (!copy.HasCurrentCopy() || copy.ContentDue()) Fail();
        } else {
            // A frame no page in step sends; the page then follows the answer, if any.
            static constexpr char16_t kinds[] = {u'B', u'P', u'E', u'C', u'S', u'T', u'R'};
            const std::uint64_t stream = bytes.Byte() % 2 == 0 ? bytes.Below(page.Stream + 3) : 999999999999999u - bytes.Below(4);
            std::u16string forged = std::u16string(1, kinds[bytes.Below(7)]) + u";" + Number(stream) + u";" + Number(bytes.Below(3)) +
                                    u";" + Number(bytes.Below(3)) + u";" + Number(bytes.Below(3)) + u";0;;;0";
            const Kestro::TPageChangeStream::TAnswer answer = copy.Receive(Frames({forged}));
            if (answer.NeedsWholeText) {
                if (answer.Stream > page.Stream) page.Stream = answer.Stream;
                Resync(copy, page, bytes, true);
                if (!copy.HasCurrentCopy()) Fail();  // the page's next whole text is always taken
            }
        }
        Check(copy, page);
        // The page answers a request for the whole text.
        if (!copy.HasCopy() && bytes.Byte() % 2 == 0) {
            Resync(copy, page, bytes, true);
            if (!copy.HasCopy()) Fail();
            Check(copy, page);
        }
    }
    return 0;
}
