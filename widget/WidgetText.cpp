// The widget's document as lines (lineCount, line, length, positionAt, offsetAt): the
// component's line rules (component/edits/EditorEdits.h) on content(), with the lines taken
// once per text.
#include "widget/KestroEditorWidget.h"
#include "widget/WidgetCalls.h"

#include "component/KestroEditor.h"
#include "component/edits/EditorEdits.h"
#include "platform/qt/QtText.h"

#include <limits>
#include <string_view>

namespace KestroQt {
namespace {

// Answers questions about lines, columns and offsets from the component's content. Offsets count
// UTF-16 units of the whole content, a leading byte order mark included, while line starts count
// from after the mark, so each conversion adds or subtracts it. The line table is built on first
// use and kept until the text is replaced. Ordinary places are worked out from that table; unusual
// ones go to the component's own functions, whose exceptions become lastError().
constexpr char16_t ByteOrderMark = u'\xFEFF';

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The text the lines count: content() without a leading byte order mark, which the
// editor keeps apart (offset 1 is then line 1, column 1).
std::size_t MarkOf(std::u16string_view text) { return !text.empty() && text.front() == ByteOrderMark ? 1 : 0; }

// The lines of content(), made again when it is not the text they were taken from.
const Kestroeditor::TDocumentLines& LinesOf(TContentLines& cache, std::u16string_view content) {
    // An edit that reuses the same storage at the same length passes this comparison, so
    // ContentReplaced must still drop the table on every change.
    if (!cache.Lines || cache.Data != content.data() || cache.Size != content.size()) {
        cache.Lines.emplace(content.substr(MarkOf(content)));
        cache.Data = content.data();
        cache.Size = content.size();
    }
    return *cache.Lines;
}

}  // namespace

void TKestroEditorWidget::ContentReplaced() {
    // The table goes before the signal, so that a directly connected slot calling line() already
    // reads the new text.
    s->lines.Lines.reset();
    emit textChanged();
}

int TKestroEditorWidget::lineCount() const { return LinesOf(s->lines, editor().Content()).Count(); }

int TKestroEditorWidget::length() const {
    const std::size_t size = editor().Content().size();
    return size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : static_cast<int>(size);
}

QString TKestroEditorWidget::line(int n) const {
    const std::u16string_view content = editor().Content();
    const Kestroeditor::TDocumentLines& lines = LinesOf(s->lines, content);
    if (n < 1 || n > lines.Count()) {
        Refuse("line", QStringLiteral("line %1 is not a line of the text, which has %2").arg(n).arg(lines.Count()));
        return {};
    }
    Succeeded();
    return ToQString(content.substr(MarkOf(content) + lines.Start(n), static_cast<std::size_t>(lines.Length(n))));
}

TLineColumn TKestroEditorWidget::positionAt(int offset) const {
    const std::u16string_view content = editor().Content();
    const std::size_t mark = MarkOf(content);
    const auto at = static_cast<std::size_t>(offset);
    // A place the editor cannot hold: the component's own rules say why.
    if (offset < 0) {
        Refuse("positionAt", QStringLiteral("offset %1 is negative").arg(offset));
        return {};
    }
    // Before the mark, past the end, between \r and \n, or after a high surrogate. Testing at >
    // mark first keeps content[at - 1] within the text.
    if (at < mark || at > content.size() || (at > mark && at < content.size() && content[at - 1] == u'\r' && content[at] == u'\n') ||
        (at > mark && IsHighSurrogate(content[at - 1]))) {
        try {
            const Kestroeditor::TTextPosition position = Kestroeditor::PositionsOfOffsets(content, {at}).front();
            Succeeded();
            return TLineColumn{position.Line, position.Column};
        } catch (const Kestroeditor::ETextRangeError& error) {
            Refuse("positionAt", QString::fromUtf8(error.what()));
            return {};
        }
    }
    const Kestroeditor::TDocumentLines& lines = LinesOf(s->lines, content);
    const std::int32_t line = lines.LineAt(at - mark);
    Succeeded();
    return TLineColumn{line, static_cast<int>(at - mark - lines.Start(line)) + 1};
}

int TKestroEditorWidget::offsetAt(int line, int column) const {
    const std::u16string_view content = editor().Content();
    const std::size_t mark = MarkOf(content);
    const Kestroeditor::TDocumentLines& lines = LinesOf(s->lines, content);
    // Length(line) + 1 is the column just after the line's last character. The line is checked
    // first, so Length is asked only for a line that exists.
    const bool inside = line >= 1 && line <= lines.Count() && column >= 1 && column <= lines.Length(line) + 1;
    const std::size_t at = inside ? mark + lines.Start(line) + static_cast<std::size_t>(column - 1) : 0;
    // When the place is not inside, at is just a placeholder 0, and the || stops before content[at
    // - 1] is read.
    if (!inside || (column > 1 && IsHighSurrogate(content[at - 1]))) {
        try {
            const std::size_t offset = Kestroeditor::OffsetOfPosition(content, Kestroeditor::TTextPosition{line, column});
            Succeeded();
            return static_cast<int>(offset);
        } catch (const Kestroeditor::ETextRangeError& error) {
            Refuse("offsetAt", QString::fromUtf8(error.what()));
            // Failure is -1 because 0 is a valid offset.
            return -1;
        }
    }
    Succeeded();
    return static_cast<int>(at);
}

}  // namespace KestroQt
