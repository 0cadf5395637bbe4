// Gutter marks and highlights: their kinds, the checks against the document, and the
// scripts that hand them to the page's decorations.
#include "component/annotations/EditorAnnotations.h"
#include "component/annotations/EditorAnnotations_p.h"

#include "component/EditorPage_p.h"

#include "component/data/AnnotationScripts.h"
#include "component/annotations/DocumentLines.h"
#include "component/data/JsonWriter.h"
#include "component/data/PageData.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <array>
#include <map>

namespace Kestroeditor {
namespace {

namespace Scripts = AnnotationScripts;

// AddMark accepts these kinds with no entry in MarkKinds. DefineMarkKind does not consult the
// list, so an application may define "bookmark" itself, and its style is then stored like that of
// any other kind.
constexpr std::array<std::u16string_view, 2> BuiltInMarkKinds = {u"bookmark", u"breakpoint"};
constexpr std::array<std::u16string_view, 2> BuiltInHighlightKinds = {u"current-statement", u"search-hit"};
// The error messages below spell out the three limits as words ("1 to 64", "1 to 8", "4096"), so a
// changed limit needs its message changed too. All three count UTF-16 units.
constexpr std::size_t LongestKindName = 64;
constexpr std::size_t LongestGlyph = 8;
constexpr std::size_t LongestDescription = 4096;

std::string Quoted(std::u16string_view text) { return "\"" + Kestro::Utf16ToUtf8Lossy(text) + "\""; }

void CheckKindName(std::u16string_view what, std::u16string_view kind) {
    // The empty name needs its own test, because std::all_of is true for an empty range. The
    // letters and digits are ASCII only, so "é" is refused.
    const bool named = !kind.empty() && kind.size() <= LongestKindName &&
                       std::all_of(kind.begin(), kind.end(), [](char16_t c) {
                           return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
                       });
    if (!named)
        throw EAnnotationError(Kestro::Utf16ToUtf8Lossy(what) + " kind " + Quoted(kind) +
                               ": a name is 1 to 64 letters, digits, \"-\" and \"_\"");
}

bool IsColor(std::u16string_view color) {
    // The size is tested first, so that color[0] is never read from an empty text.
    if (color.size() < 2 || color[0] != u'#') return false;
    const std::size_t digits = color.size() - 1;
    // For example, "#ffcc00" has 6 digits and passes, while "#12345" has 5 and fails whatever they
    // are.
    if (digits != 3 && digits != 4 && digits != 6 && digits != 8) return false;
    return std::all_of(color.begin() + 1, color.end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

void CheckColor(std::u16string_view what, std::u16string_view kind, std::u16string_view role, std::u16string_view color) {
    if (!IsColor(color))
        throw EAnnotationError(Kestro::Utf16ToUtf8Lossy(what) + " kind " + Quoted(kind) + ": its " + Kestro::Utf16ToUtf8Lossy(role) +
                               " colour " + Quoted(color) + " is not \"#\" and 3, 4, 6 or 8 hexadecimal digits");
}

template <std::size_t N>
bool Contains(const std::array<std::u16string_view, N>& names, std::u16string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Erases the marks that `picked` chooses; the JSON array of their ids, or an empty text
// when it chose none.
template <class TPicked>
std::u16string EraseMarks(std::map<TMarkId, TGutterMark>& marks, TPicked picked) {
    // The opening bracket doubles as a marker: a length of 1 means that no id is written yet,
    // which decides both the comma and the empty result. Marks 3 and 7 chosen give "[3,7]",
    // ascending because the map is ordered by id.
    std::u16string json = u"[";
    for (auto mark = marks.begin(); mark != marks.end();) {
        if (!picked(mark->second)) {
            ++mark;
            continue;
        }
        if (json.size() > 1) json += u',';
        AppendJsonInteger(json, mark->first);
        // The loop goes on from the iterator that erase returns, as the erased one may not be
        // advanced. The id must be written before this line, while the entry still exists.
        mark = marks.erase(mark);
    }
    // An empty text instead of "[]" lets the callers see that nothing was erased: ClearMarks then
    // sends no script, and ToggleMark adds a mark.
    if (json.size() == 1) return {};
    json += u']';
    return json;
}

}  // namespace

// ---- Marks ----------------------------------------------------------------------------

void TEditorAnnotations::DefineMarkKind(std::u16string kind, TMarkStyle style) {
    // Every check comes before the store, so a style that is refused leaves an earlier definition
    // of the kind in force and sends nothing.
    CheckKindName(u"mark", kind);
    // The length is in UTF-16 units, not visible characters: a character outside the basic plane
    // takes two of the eight.
    const bool glyphFits = !style.Glyph.empty() && style.Glyph.size() <= LongestGlyph &&
                           std::none_of(style.Glyph.begin(), style.Glyph.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
    if (!glyphFits)
        throw EAnnotationError("mark kind " + Quoted(kind) + ": its glyph must be 1 to 8 UTF-16 units without control characters");
    CheckColor(u"mark", kind, u"glyph", style.Color);
    if (style.Description.size() > LongestDescription)
        throw EAnnotationError("mark kind " + Quoted(kind) + ": its description is longer than 4096 UTF-16 units");
    // A kind defined again has its style replaced. The script is built from the stored copy, since
    // `style` has been moved from by then.
    auto& stored = d->MarkKinds[kind];
    stored = std::move(style);
    SendMarkKind(kind, stored);
}

// Checks nothing itself and relies on DefineMarkKind having done so before the style was stored.
void TEditorAnnotations::SendMarkKind(const std::u16string& kind, const TMarkStyle& style) {
    const std::u16string json =
        TJsonObject().Text("kind", kind).Text("glyph", style.Glyph).Text("color", style.Color).Text("description", style.Description).Json();
    fPage.RunScript(Scripts::LiteralCall(Scripts::DefineMarkKindBegin, json));
}

// The kind, the line and the number of marks are checked before an id is taken, so a refused mark
// uses up no id and changes nothing.
TMarkId TEditorAnnotations::AddMark(std::u16string kind, std::int32_t line) {
    if (!Contains(BuiltInMarkKinds, kind) && d->MarkKinds.count(kind) == 0)
        throw EAnnotationError("mark kind " + Quoted(kind) + " is neither built in nor defined");
    if (const auto wrong = TDocumentLines(fPage.ShownText()).LineFault(line)) throw EAnnotationError("a mark on " + *wrong);
    if (d->Document.Marks.size() >= MostMarks)
        throw EAnnotationError("the document has " + std::to_string(d->Document.Marks.size()) + " marks, as many as are shown");
    // The counter lies outside TDocumentAnnotations, so swapping documents does not turn it back,
    // and marks of different documents get different ids.
    const TMarkId id = d->NextMarkId++;
    const TGutterMark& mark = d->Document.Marks[id] = TGutterMark{id, std::move(kind), line};
    // The first mark turns the margin on, and its script goes out ahead of the mark's. Later marks
    // find the flag set and send only themselves.
    if (!d->GlyphMargin) {
        d->GlyphMargin = true;
        SendGlyphMargin();
    }
    SendMarks({mark});
    return id;
}

// Writes one [id, kind, line] triple per mark, for example [[1,"breakpoint",12]], so that a single
// mark and a whole document's marks take the same path in one script.
void TEditorAnnotations::SendMarks(const std::vector<TGutterMark>& marks) {
    std::u16string json = u"[";
    for (const TGutterMark& mark : marks) {
        if (json.size() > 1) json += u',';
        json += u'[';
        AppendJsonInteger(json, mark.Id);
        json += u',';
        AppendJsonString(json, mark.Kind);
        json += u',';
        AppendJsonInteger(json, mark.Line);
        json += u']';
    }
    json += u']';
    fPage.RunScript(Scripts::LiteralCall(Scripts::AddMarksBegin, json));
}

bool TEditorAnnotations::RemoveMark(TMarkId id) {
    // An unknown id, or one removed already, ends here with no script sent.
    if (d->Document.Marks.erase(id) == 0) return false;
    std::u16string json = u"[";
    AppendJsonInteger(json, id);
    json += u']';
    fPage.RunScript(Scripts::LiteralCall(Scripts::RemoveMarksBegin, json));
    return true;
}

void TEditorAnnotations::ClearMarks(std::u16string_view kind) {
    // An empty `kind` picks the marks of all kinds.
    const std::u16string json = EraseMarks(d->Document.Marks, [&](const TGutterMark& mark) { return kind.empty() || mark.Kind == kind; });
    if (json.empty()) return;
    fPage.RunScript(Scripts::LiteralCall(Scripts::RemoveMarksBegin, json));
}

// AddMark does not refuse a second mark of the same kind on a line, so this removes all that match
// at once. Adding happens only when none matched, so if AddMark throws, no mark has been lost.
bool TEditorAnnotations::ToggleMark(std::u16string kind, std::int32_t line) {
    const std::u16string json =
        EraseMarks(d->Document.Marks, [&](const TGutterMark& mark) { return mark.Kind == kind && mark.Line == line; });
    if (json.empty()) {
        AddMark(std::move(kind), line);
        return true;
    }
    fPage.RunScript(Scripts::LiteralCall(Scripts::RemoveMarksBegin, json));
    return false;
}

std::vector<TGutterMark> TEditorAnnotations::Marks(std::u16string_view kind) const {
    std::vector<TGutterMark> marks;
    for (const auto& [id, mark] : d->Document.Marks)
        if (kind.empty() || mark.Kind == kind) marks.push_back(mark);
    // The map yields the marks by id, and the stable sort keeps that order among marks on the same
    // line.
    std::stable_sort(marks.begin(), marks.end(), [](const TGutterMark& a, const TGutterMark& b) { return a.Line < b.Line; });
    return marks;
}

std::int32_t TEditorAnnotations::NextMarkLine(std::u16string_view kind, std::int32_t line, bool forward) const {
    // Lines count from 1, so 0 can stand for "none found", and it is also the result when the kind
    // has no marks. With marks on 5, 12 and 30, going forward from 12 gives 30 and backward gives
    // 5; forward from 30 finds nothing after it and wraps to 5. A mark on `line` itself comes back
    // only by wrapping, as when it is the only one.
    std::int32_t first = 0, last = 0, after = 0, before = 0;
    for (const auto& [id, mark] : d->Document.Marks) {
        if (mark.Kind != kind) continue;
        const std::int32_t at = mark.Line;
        if (first == 0 || at < first) first = at;
        if (at > last) last = at;
        if (at > line && (after == 0 || at < after)) after = at;
        if (at < line && at > before) before = at;
    }
    if (forward) return after != 0 ? after : first;
    return before != 0 ? before : last;
}

void TEditorAnnotations::SetOnGlyphMarginClick(TEditorGlyphMarginClickEvent handler) {
    // Read before the move, after which the state of `handler` is unspecified.
    const bool reports = static_cast<bool>(handler);
    fOnGlyphMarginClick = std::move(handler);
    // Replacing one handler with another sends nothing, since the page already reports the
    // presses. An empty handler is stored, but the flags and the margin stay as they are.
    if (!reports || d->GlyphClicks) return;
    d->GlyphMargin = true;
    // Must be set before SendGlyphMargin, which writes this flag into its script.
    d->GlyphClicks = true;
    SendGlyphMargin();
}

void TEditorAnnotations::SendGlyphMargin() {
    std::u16string script(Scripts::UseGlyphMarginBegin);
    AppendJsonBool(script, d->GlyphClicks);
    script += Scripts::CallEnd;
    fPage.RunScript(std::move(script));
}

// ---- Highlights -----------------------------------------------------------------------

void TEditorAnnotations::DefineHighlightKind(std::u16string kind, THighlightStyle style) {
    CheckKindName(u"highlight", kind);
    CheckColor(u"highlight", kind, u"background", style.Background);
    // An empty border means none and is let through, while the background is required.
    if (!style.Border.empty()) CheckColor(u"highlight", kind, u"border", style.Border);
    auto& stored = d->HighlightKinds[kind];
    stored = std::move(style);
    SendHighlightKind(kind, stored);
}

void TEditorAnnotations::SendHighlightKind(const std::u16string& kind, const THighlightStyle& style) {
    const std::u16string json =
        TJsonObject().Text("kind", kind).Text("background", style.Background).Text("border", style.Border).Flag("wholeLine", style.WholeLine).Json();
    fPage.RunScript(Scripts::LiteralCall(Scripts::DefineHighlightKindBegin, json));
}

// The list replaces the kind's earlier one as a whole. All ranges are checked before anything is
// stored, so one bad range leaves the old list in place.
void TEditorAnnotations::SetHighlights(std::u16string kind, std::vector<TTextRange> ranges) {
    if (!Contains(BuiltInHighlightKinds, kind) && d->HighlightKinds.count(kind) == 0)
        throw EAnnotationError("highlight kind " + Quoted(kind) + " is neither built in nor defined");
    if (ranges.size() > MostHighlightsPerKind)
        throw EAnnotationError("highlight kind " + Quoted(kind) + " has " + std::to_string(ranges.size()) + " ranges, and at most " +
                               std::to_string(MostHighlightsPerKind) + " are shown");
    // An empty list has nothing to check, so clearing a kind does not read the page's text.
    if (!ranges.empty()) {
        const TDocumentLines lines(fPage.ShownText());
        for (std::size_t i = 0; i < ranges.size(); ++i)
            if (const auto wrong = lines.RangeFault(ranges[i]))
                throw EAnnotationError("highlight " + std::to_string(i + 1) + " of kind " + Quoted(kind) + ": " + *wrong);
    }
    // `added` tells whether the kind had no list until now. Clearing such a kind erases the entry
    // just made and sends nothing, while clearing one that had a list sends an empty one to the
    // page.
    const auto [entry, added] = d->Document.Highlights.try_emplace(kind);
    if (ranges.empty()) {
        // The entry goes altogether, so no empty list is left in the map. `entry` must not be used
        // after this.
        d->Document.Highlights.erase(entry);
        RangesSet(d->HighlightsAfterEdit, kind, false);
        if (!added) SendHighlights(kind, {});
        return;
    }
    entry->second = std::move(ranges);
    RangesSet(d->HighlightsAfterEdit, kind, true);
    SendHighlights(kind, entry->second);
}

void TEditorAnnotations::SendHighlights(const std::u16string& kind, const std::vector<TTextRange>& ranges) {
    std::u16string json = u"{\"kind\":";
    // Only an estimate, which spares repeated growth for long lists; the text still grows if the
    // ranges need more.
    json.reserve(32 + kind.size() + ranges.size() * 24);
    AppendJsonString(json, kind);
    json += u",\"ranges\":[";
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0) json += u',';
        json += u'[';
        AppendJsonRange(json, ranges[i]);
        json += u']';
    }
    json += u"]}";
    fPage.RunScript(Scripts::LiteralCall(Scripts::SetHighlightsBegin, json));
}

}  // namespace Kestroeditor
