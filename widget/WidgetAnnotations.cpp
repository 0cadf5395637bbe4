// The widget's annotations and assistance: the component's writers with Qt's types, and
// the component's events as signals.
#include "widget/KestroEditorWidget.h"
#include "widget/WidgetCalls.h"

#include "component/KestroEditor.h"
#include "platform/qt/QtText.h"

#include <QMetaMethod>

#include <exception>

namespace KestroQt {
namespace {

// The colour as "#rrggbbaa".
std::u16string ColorText(const QColor& color) {
    // Qt puts the alpha first and the component wants it last: "#80ff0000" gives "ff0000" from
    // position 3 and "80" from position 1, together "#ff000080".
    const QString argb = color.name(QColor::HexArgb);  // "#aarrggbb"
    return ToU16String(QLatin1Char('#') + argb.mid(3) + argb.mid(1, 2));
}

}  // namespace

// Sets these two handlers whether or not a receiver is connected, unlike the ones in
// AnnotationSignalConnected, which wait for the first connection.
void TKestroEditorWidget::ConnectAnnotations() {
    editor().Annotations().SetOnMarksChange([this](Kestro::TObject&) { emit marksMoved(); });
    editor().Themes().SetOnError([this](Kestro::TObject&, std::u16string name, std::u16string reason) {
        emit themeRefused(ToQString(name), ToQString(reason));
    });
}

// Sets the component's handler when a signal gets a receiver. The test for a handler already there
// means that a second receiver changes nothing: the one handler emits the signal and Qt passes it
// to all of them. Other signals fall through without effect.
void TKestroEditorWidget::AnnotationSignalConnected(const QMetaMethod& signal) {
    Kestroeditor::TKestroEditor& component = editor();
    if (signal == QMetaMethod::fromSignal(&TKestroEditorWidget::glyphMarginClicked) && !component.Annotations().OnGlyphMarginClick()) {
        component.Annotations().SetOnGlyphMarginClick([this](Kestro::TObject&, std::int32_t line, Kestro::TMouseButton button, Kestro::TShiftState shift) {
            emit glyphMarginClicked(line, ToQtButton(button), ToQtModifiers(shift));
        });
    } else if (signal == QMetaMethod::fromSignal(&TKestroEditorWidget::differencesChanged) && !component.Annotations().OnDifferencesChange()) {
        component.Annotations().SetOnDifferencesChange([this](Kestro::TObject&, std::int32_t count, std::int32_t current) {
            emit differencesChanged(count, current);
        });
    }
}

// Converts the whole list first and then hands it over in one call under its owner's name. The
// result is false when the component refuses it.
bool TKestroEditorWidget::setDiagnostics(const QString& owner, const QList<TDiagnosticItem>& diagnostics) {
    std::vector<Kestroeditor::TDiagnostic> converted;
    converted.reserve(static_cast<std::size_t>(diagnostics.size()));
    for (const TDiagnosticItem& item : diagnostics)
        converted.push_back({item.severity, item.range, ToU16String(item.message), ToU16String(item.source), ToU16String(item.code)});
    return Refusing<std::exception>("setDiagnostics", [&] { editor().Annotations().SetDiagnostics(ToU16String(owner), std::move(converted)); });
}

void TKestroEditorWidget::clearDiagnostics() { editor().Annotations().ClearDiagnostics(); }

bool TKestroEditorWidget::defineMarkKind(const QString& kind, const QString& glyph, const QColor& color, const QString& description) {
    return Refusing<std::exception>("defineMarkKind", [&] {
        // An invalid colour goes over as an empty text. Without the test, QColor would name it as
        // opaque black, and the component couldn't tell it from a colour that was chosen.
        editor().Annotations().DefineMarkKind(ToU16String(kind), {ToU16String(glyph), color.isValid() ? ColorText(color) : std::u16string(), ToU16String(description)});
    });
}

bool TKestroEditorWidget::defineHighlightKind(const QString& kind, const QColor& background, const QColor& border, bool wholeLine) {
    return Refusing<std::exception>("defineHighlightKind", [&] {
        // Each colour is tested by itself, so a kind can have a border without a background, or
        // the other way round.
        editor().Annotations().DefineHighlightKind(ToU16String(kind), {background.isValid() ? ColorText(background) : std::u16string(),
                                                           border.isValid() ? ColorText(border) : std::u16string(), wholeLine});
    });
}

bool TKestroEditorWidget::setHighlights(const QString& kind, const QList<TTextRange>& ranges) {
    return Refusing<std::exception>("setHighlights", [&] { editor().Annotations().SetHighlights(ToU16String(kind), std::vector<TTextRange>(ranges.begin(), ranges.end())); });
}

int TKestroEditorWidget::addMark(const QString& kind, int line) {
    // Stays 0 when the component throws, so 0 is the answer for a refused mark.
    Kestroeditor::TMarkId id = 0;
    Refusing<std::exception>("addMark", [&] { id = editor().Annotations().AddMark(ToU16String(kind), line); });
    return static_cast<int>(id);
}

// Ids of 0 and below don't reach the component, so the result of a refused addMark can be passed
// here unchecked and gives false.
bool TKestroEditorWidget::removeMark(int id) { return id > 0 && editor().Annotations().RemoveMark(static_cast<Kestroeditor::TMarkId>(id)); }
void TKestroEditorWidget::clearMarks(const QString& kind) { editor().Annotations().ClearMarks(ToU16String(kind)); }

// False has two meanings: the component's own answer that no mark was added, or a refusal. A
// caller that must tell them apart can compare markLines before and after.
bool TKestroEditorWidget::toggleMark(const QString& kind, int line) {
    bool added = false;
    Refusing<std::exception>("toggleMark", [&] { added = editor().Annotations().ToggleMark(ToU16String(kind), line); });
    return added;
}

int TKestroEditorWidget::nextMarkLine(const QString& kind, int line, bool forward) const {
    return editor().Annotations().NextMarkLine(ToU16String(kind), line, forward);
}

// One entry for each mark, in the order the component gives them; lines are neither sorted nor
// merged here.
QList<int> TKestroEditorWidget::markLines(const QString& kind) const {
    QList<int> lines;
    for (const Kestroeditor::TGutterMark& mark : editor().Annotations().Marks(ToU16String(kind))) lines.append(mark.Line);
    return lines;
}

// Without a source the handler stays empty and is passed on like that. Wrapping an empty source
// would make a handler that looks set but has nothing to call.
bool TKestroEditorWidget::setCompletionSource(const QString& language, TCompletionSource source, const QString& triggerCharacters) {
    Kestroeditor::TCompletionHandler handler;
    if (source)
        handler = [source = std::move(source)](Kestro::TObject&, const Kestroeditor::TAssistRequest&, Kestroeditor::TCompletionReply reply) {
            // The answer takes over the reply, and the query is read from the answer, which is why
            // the request parameter has no name. The source itself was moved into the lambda and
            // lives as long as the handler does.
            TCompletionAnswer answer(std::move(reply));
            source(answer.query(), answer);
        };
    return Refusing<std::exception>("setCompletionSource", [&] {
        editor().Assist().SetCompletionHandler(ToU16String(language), std::move(handler), ToU16String(triggerCharacters));
    });
}

// Works like setCompletionSource, with an empty source passed on as an empty handler, but has no
// trigger characters.
bool TKestroEditorWidget::setHoverSource(const QString& language, THoverSource source) {
    Kestroeditor::THoverHandler handler;
    if (source)
        handler = [source = std::move(source)](Kestro::TObject&, const Kestroeditor::TAssistRequest&, Kestroeditor::THoverReply reply) {
            THoverAnswer answer(std::move(reply));
            source(answer.query(), answer);
        };
    return Refusing<std::exception>("setHoverSource", [&] { editor().Assist().SetHoverHandler(ToU16String(language), std::move(handler)); });
}

int TKestroEditorWidget::assistTimeout() const { return static_cast<int>(editor().Assist().Timeout()); }

bool TKestroEditorWidget::setAssistTimeout(int milliseconds) {
    // Negative values become 0 before the cast: -1 as an unsigned 32-bit number would be
    // 4294967295 milliseconds, a wait of about 49 days.
    return Refusing<std::exception>("setAssistTimeout", [&] { editor().Assist().SetTimeout(milliseconds < 0 ? 0u : static_cast<std::uint32_t>(milliseconds)); });
}

// True says only that Define didn't throw. Errors that the component reports through its handler
// come separately, as themeRefused.
bool TKestroEditorWidget::defineTheme(const QString& name, const QString& theme) {
    return Refusing<std::exception>("defineTheme", [&] { editor().Themes().Define(ToU16String(name), ToU16String(theme)); });
}

// This and the three methods below ask the component on each call. The widget keeps no copy of the
// count or the position, so there is nothing to update when the differences change.
int TKestroEditorWidget::differenceCount() const { return editor().Annotations().DifferenceCount(); }
int TKestroEditorWidget::currentDifference() const { return editor().Annotations().CurrentDifference(); }
bool TKestroEditorWidget::nextDifference() { return editor().Annotations().NextDifference(); }
bool TKestroEditorWidget::previousDifference() { return editor().Annotations().PreviousDifference(); }

}  // namespace KestroQt
