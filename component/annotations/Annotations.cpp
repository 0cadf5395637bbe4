// Annotations in the component's life: what a new document forgets, what
// each view, a compare and a restored page are given again, and the page messages that
// report on them.
#include "component/annotations/EditorAnnotations.h"
#include "component/annotations/EditorAnnotations_p.h"

#include "component/EditorPage_p.h"

#include "component/data/AnnotationScripts.h"
#include "component/MessageFields.h"

#include <climits>
#include <optional>

namespace Kestroeditor {

namespace {

namespace Scripts = AnnotationScripts;

// A field of digits only, within the signed 32-bit range; nothing for any other text.
std::optional<std::int32_t> Count(std::u16string_view field) {
    if (field.empty() || field.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (const char16_t c : field) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

TEditorAnnotations::TEditorAnnotations(TEditorPage& page) : fPage(page), d(std::make_unique<TEditorAnnotationsPrivate>()) {}
TEditorAnnotations::~TEditorAnnotations() = default;

const std::map<std::u16string, std::vector<TDiagnostic>>& TEditorAnnotations::Diagnostics() const noexcept {
    return d->Document.Diagnostics;
}
const std::map<std::u16string, std::vector<TTextRange>>& TEditorAnnotations::Highlights() const noexcept {
    return d->Document.Highlights;
}
std::int32_t TEditorAnnotations::DifferenceCount() const noexcept { return d->DifferenceCount; }
std::int32_t TEditorAnnotations::CurrentDifference() const noexcept { return d->CurrentDifference; }
void TEditorAnnotations::ExchangeDocument(TDocumentAnnotations& other) noexcept { d->Document.Swap(other); }

void TEditorAnnotations::ForgetDocument() {
    // The page's old model goes with everything on it; nothing to send.
    d->Document.Diagnostics.clear();
    d->Document.Marks.clear();
    d->Document.Highlights.clear();
    RangesReplaced();
}

void TEditorAnnotations::ApplyToDocument() {
    for (const auto& [owner, diagnostics] : d->Document.Diagnostics) SendMarkers(owner, diagnostics);
    if (!d->Document.Marks.empty()) SendMarks(Marks());
    for (const auto& [kind, ranges] : d->Document.Highlights) SendHighlights(kind, ranges);
}

void TEditorAnnotations::ApplyToView() {
    d->DifferenceCount = 0;
    d->CurrentDifference = 0;
    if (d->GlyphMargin) SendGlyphMargin();
    if (d->WatchDifferences && fPage.Comparing()) fPage.RunScript(std::u16string(Scripts::WatchDifferences));
}

void TEditorAnnotations::ApplyToPage() {
    for (const auto& [kind, style] : d->MarkKinds) SendMarkKind(kind, style);
    for (const auto& [kind, style] : d->HighlightKinds) SendHighlightKind(kind, style);
}

bool TEditorAnnotations::MessageReceived(std::u16string_view message) {
    const std::u16string_view kind = KindField(message);
    std::u16string_view fields = TextAfterSeparator(message);
    if (kind == Scripts::GlyphClickKind) {
        const std::int32_t line = DecimalToInt32(TakeField(fields));
        const Kestro::TMouseButton button = ButtonFromWord(TakeField(fields));
        Kestro::TShiftState shift;
        if (FlagIsSet(TakeField(fields))) shift.Include(Kestro::ssShift);
        if (FlagIsSet(TakeField(fields))) shift.Include(Kestro::ssAlt);
        if (FlagIsSet(fields)) shift.Include(Kestro::ssCtrl);
        if (line < 1) return true;
        if (auto handler = fOnGlyphMarginClick) handler(fPage.EventSender(), line, button, shift);
        return true;
    }
    if (kind == Scripts::MarksKind) {
        // Pairs of fields: a mark's number and its line; the last field has no separator after it.
        bool moved = false;
        const auto next = [&fields]() -> std::u16string_view {
            const std::size_t separator = fields.find(MessageSeparator);
            const std::u16string_view field = fields.substr(0, separator);
            fields = separator == std::u16string_view::npos ? std::u16string_view() : fields.substr(separator + 1);
            return field;
        };
        while (!fields.empty()) {
            const std::int32_t id = DecimalToInt32(next());
            const std::int32_t line = DecimalToInt32(next());
            if (id <= 0 || line < 1) continue;
            const auto mark = d->Document.Marks.find(static_cast<TMarkId>(id));
            if (mark == d->Document.Marks.end()) {
                // A mark of a document set aside (its model's late edits moved it, or the
                // report left before the switch): it stays where the page put it.
                fPage.MarkMovedAside(static_cast<TMarkId>(id), line);
                continue;
            }
            if (mark->second.Line == line) continue;
            mark->second.Line = line;
            moved = true;
        }
        if (moved)
            if (auto handler = fOnMarksChange) handler(fPage.EventSender());
        return true;
    }
    if (kind == Scripts::DifferencesKind) {
        const std::optional<std::int32_t> count = Count(TakeField(fields));
        const std::optional<std::int32_t> current = Count(fields);
        if (!count || !current || *current > *count || !fPage.Comparing()) return true;
        d->DifferenceCount = *count;
        d->CurrentDifference = *current;
        if (auto handler = fOnDifferencesChange) handler(fPage.EventSender(), *count, *current);
        return true;
    }
    return false;
}

}  // namespace Kestroeditor
