// The cursor, the selection and the view of the editor the user types in.
#include "component/edits/EditorEdits.h"

#include "component/EditorPage_p.h"
#include "component/edits/TextEdits.h"

#include "component/data/PageData.h"
#include "component/PageScripts.h"

#include <string>

namespace Kestroeditor {

// Turns requests for the cursor, the selection, a revealed line or the focus into scripts run in
// the page. Places and line numbers are checked against the shown text first, so one that is not
// there throws ETextRangeError and sends nothing. A cursor is sent as a selection whose two ends
// are equal.
void TEditorEdits::SetCursorPosition(TTextPosition position) { SendSelection(position, position); }

void TEditorEdits::SetSelection(TTextPosition anchor, TTextPosition active) { SendSelection(anchor, active); }

void TEditorEdits::SendSelection(TTextPosition anchor, TTextPosition active) {
    (void)OffsetOfPosition(fPage.ShownText(), anchor);
    (void)OffsetOfPosition(fPage.ShownText(), active);
    // Comes after both checks, so a refused place does not start tracking.
    StartTracking();
    // {"base":..,"prior":..,"anchor":[2,1],"active":[2,5]}
    TJsonObject data;
    fTracking.AddBasis(data);
    data.Raw("anchor", PositionJson(anchor)).Raw("active", PositionJson(active));
    fPage.RunScript(PageCallScript(PageScripts::SelectCall, data.Json()));
}

void TEditorEdits::RevealLine(std::int32_t line, TRevealMode mode) {
    const std::int32_t lines = LineCount(fPage.ShownText());
    if (line < 1 || line > lines)
        throw ETextRangeError("line " + std::to_string(line) + (line < 1 ? " is below 1" : " is beyond the last line, " + std::to_string(lines)));
    StartTracking();
    TJsonObject data;
    fTracking.AddBasis(data);
    data.Number("line", line).Text("center", mode == rmCenter ? u"always" : u"outside");
    fPage.RunScript(PageCallScript(PageScripts::RevealLineCall, data.Json()));
}

void TEditorEdits::FocusEditor() { fPage.RunScript(std::u16string(PageScripts::FocusEditor)); }

}  // namespace Kestroeditor
