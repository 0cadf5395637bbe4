// The cursor, the selection and the view of the editor the user types in.
#include "component/KestroEditor.h"

#include "component/PageData.h"
#include "component/PageScripts.h"

namespace Kestroeditor {

// A cursor is sent as an empty selection, both ends at one place.
void TKestroEditor::SetCursorPosition(TTextPosition position) { SendSelection(position, position); }

void TKestroEditor::SetSelection(TTextPosition anchor, TTextPosition active) { SendSelection(anchor, active); }

// The two ends may come in either order. Both are looked up in fContent only for the exception a
// bad place throws, before any script runs, and without `rangeEnd`, so a place after a high
// surrogate is refused even at a line's end.
void TKestroEditor::SendSelection(TTextPosition anchor, TTextPosition active) {
    (void)OffsetOfPosition(fContent, anchor);
    (void)OffsetOfPosition(fContent, active);
    StartEditTracking();
    // {"base":..,"prior":..,"anchor":[2,1],"active":[2,5]}
    TJsonObject data;
    fEdits.AddBasis(data);
    data.Raw("anchor", PositionJson(anchor)).Raw("active", PositionJson(active));
    ExecuteScript(PageCallScript(PageScripts::SelectCall, data.Json()));
}

void TKestroEditor::RevealLine(std::int32_t line, TRevealMode mode) {
    // The count comes from fContent, so a bad line throws before the page is asked.
    const std::int32_t lines = LineCount(fContent);
    if (line < 1 || line > lines)
        throw ETextRangeError("line " + std::to_string(line) + (line < 1 ? " is below 1" : " is beyond the last line, " + std::to_string(lines)));
    StartEditTracking();
    TJsonObject data;
    fEdits.AddBasis(data);
    // Modes other than rmCenter are sent as "outside".
    data.Number("line", line).Text("center", mode == rmCenter ? u"always" : u"outside");
    ExecuteScript(PageCallScript(PageScripts::RevealLineCall, data.Json()));
}

// No basis goes with this call, as it names no place in the text.
void TKestroEditor::FocusEditor() { ExecuteScript(std::u16string(PageScripts::FocusEditor)); }

}  // namespace Kestroeditor
