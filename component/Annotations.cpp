// Annotations and assistance in the component's life: what a new document forgets, what
// each view, a compare and a restored page are given again, and the page messages that
// report on them.
#include "component/KestroEditor.h"

#include "component/AnnotationScripts.h"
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

void TKestroEditor::ForgetDocumentAnnotations() {
    // The page's old model goes with everything on it; nothing to send.
    fAnnotations.Diagnostics.clear();
    fAnnotations.Marks.clear();
    fAnnotations.Highlights.clear();
    RangesReplaced();
}

void TKestroEditor::ApplyDocumentAnnotations() {
    for (const auto& [owner, diagnostics] : fAnnotations.Diagnostics) SendMarkers(owner, diagnostics);
    if (!fAnnotations.Marks.empty()) SendMarks(Marks());
    for (const auto& [kind, ranges] : fAnnotations.Highlights) SendHighlights(kind, ranges);
}

void TKestroEditor::ApplyViewAnnotations() {
    fAnnotations.DifferenceCount = 0;
    fAnnotations.CurrentDifference = 0;
    if (fAnnotations.GlyphMargin) SendGlyphMargin();
    if (fAnnotations.WatchDifferences && fMode == emCompare) ExecuteScript(std::u16string(Scripts::WatchDifferences));
}

void TKestroEditor::ApplyPageAnnotations() {
    for (const auto& [kind, style] : fAnnotations.MarkKinds) SendMarkKind(kind, style);
    for (const auto& [kind, style] : fAnnotations.HighlightKinds) SendHighlightKind(kind, style);
    fThemes.ApplyToPage();
    if (fAnnotations.AssistTimeout != DefaultAssistTimeout) SendAssistTimeout();
    for (const auto& [language, entry] : fAnnotations.Completion)
        SendAssistRegistration(Scripts::CompletionRequest, language, true, entry.TriggerCharacters);
    for (const auto& [language, handler] : fAnnotations.Hover) SendAssistRegistration(Scripts::HoverRequest, language, true, {});
}

bool TKestroEditor::AnnotationMessageReceived(std::u16string_view message) {
    const std::u16string_view kind = KindField(message);
    std::u16string_view fields = TextAfterSeparator(message);
    if (kind == Scripts::GlyphClickKind) {
        const std::int32_t line = DecimalToInt32(TakeField(fields));
        const TMouseButton button = ButtonFromWord(TakeField(fields));
        TShiftState shift;
        if (FlagIsSet(TakeField(fields))) shift.Include(Kestro::ssShift);
        if (FlagIsSet(TakeField(fields))) shift.Include(Kestro::ssAlt);
        if (FlagIsSet(fields)) shift.Include(Kestro::ssCtrl);
        if (line < 1) return true;
        if (auto handler = FOnEditorGlyphMarginClick) handler(*this, line, button, shift);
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
            const auto mark = fAnnotations.Marks.find(static_cast<TMarkId>(id));
            if (mark == fAnnotations.Marks.end()) {
                // A mark of a document set aside (its model's late edits moved it, or the
                // report left before the switch): it stays where the page put it.
                for (TSetAsideDocument& aside : fDocuments.SetAsideDocuments()) {
                    const auto found = aside.Marks.find(static_cast<TMarkId>(id));
                    if (found != aside.Marks.end()) found->second.Line = line;
                }
                continue;
            }
            if (mark->second.Line == line) continue;
            mark->second.Line = line;
            moved = true;
        }
        if (moved)
            if (auto handler = FOnEditorMarksChange) handler(*this);
        return true;
    }
    if (kind == Scripts::ThemeFailedKind) {
        ThemeFailed(fields);
        return true;
    }
    if (kind == Scripts::DifferencesKind) {
        const std::optional<std::int32_t> count = Count(TakeField(fields));
        const std::optional<std::int32_t> current = Count(fields);
        if (!count || !current || *current > *count || fMode != emCompare) return true;
        fAnnotations.DifferenceCount = *count;
        fAnnotations.CurrentDifference = *current;
        if (auto handler = FOnEditorDifferencesChange) handler(*this, *count, *current);
        return true;
    }
    return false;
}

}  // namespace Kestroeditor
