// The application's edits of the document on show: replacements whose result Content()
// holds at once, and the edits whose result the page decides (an insertion at the
// cursor, undo, redo). See "How Content() and the page agree" in KestroEditor.h.
#include "component/edits/EditorEdits.h"

#include "component/EditorPage_p.h"
#include "component/edits/LineIndex.h"

#include "component/data/PageData.h"
#include "component/KestroEditor.h"
#include "component/PageScripts.h"

#include <algorithm>
#include <string>

namespace Kestroeditor {
namespace {

constexpr char16_t ByteOrderMark = 0xFEFF;

bool BeginsWithByteOrderMark(std::u16string_view text) { return !text.empty() && text.front() == ByteOrderMark; }

}  // namespace

void TEditorEdits::CheckScriptFits(const std::u16string& script) const {
    if (script.size() <= fPage.LongestPageScript()) return;
    throw ETextTooLongError("the edit is too long for the editor page: a script of " + std::to_string(script.size()) +
                            " UTF-16 units, and the page runs at most " + std::to_string(fPage.LongestPageScript()));
}

void TEditorEdits::StartTracking() {
    if (fTrackingStarted) return;
    fTrackingStarted = true;
    UpdateChangesWanted();
}

std::uint64_t TEditorEdits::ReplaceRange(std::size_t offset, std::size_t length, std::u16string text) {
    std::vector<TTextEdit> edits;
    edits.push_back({offset, length, std::move(text)});
    return ApplyEdits(std::move(edits));
}

std::uint64_t TEditorEdits::ReplaceRange(TTextPosition from, TTextPosition to, std::u16string text) {
    const std::size_t start = OffsetOfPosition(fPage.ShownText(), from);
    const std::size_t end = OffsetOfPosition(fPage.ShownText(), to, !(to == from));
    if (end < start)
        throw ETextRangeError("the range ends at line " + std::to_string(to.Line) + ", column " + std::to_string(to.Column) +
                              ", before it begins at line " + std::to_string(from.Line) + ", column " +
                              std::to_string(from.Column));
    return ReplaceRange(start, end - start, std::move(text));
}

std::uint64_t TEditorEdits::ApplyEdits(std::vector<TTextEdit> edits) {
    std::vector<TTextEdit> ordered = OrderedEdits(fPage.ShownText(), std::move(edits));
    std::erase_if(ordered, [&](const TTextEdit& edit) {
        return std::u16string_view(fPage.ShownText()).substr(edit.Offset, edit.Length) == edit.Text;
    });
    if (ordered.empty()) return 0;

    // {"edit":3,"base":7,"prior":0,"edits":[{"from":[1,1],"to":[1,4],"text":"..."}]}
    const std::u16string list = EditPlacesJson(fPage.ShownText(), ordered, &fLines);
    TJsonObject data;
    data.Number("edit", static_cast<std::int64_t>(fTracking.NextEdit()));
    fTracking.AddBasis(data);
    data.Raw("edits", list);
    std::u16string script = PageCallScript(PageScripts::HostEditCall, data.Json());
    CheckScriptFits(script);

    // The text changes in its own buffer (a result that outgrows it, into a new one whole:
    // nothing is changed when that fails). Nothing can fail after it: the state, then the page.
    fPage.EditShownText(ordered, fLines);
    StartTracking();
    fTracking.OwnEditSent();
    fPage.RunScript(std::move(script));
    SetModifiedState(true);
    return fTracking.LastEdit();
}

std::uint64_t TEditorEdits::ReplaceContent(std::u16string text) {
    if (BeginsWithByteOrderMark(fPage.ShownText()) != BeginsWithByteOrderMark(text)) {
        fPage.HandOverText(std::move(text));
        return 0;
    }
    return ApplyEdits({SmallestEdit(fPage.ShownText(), text, BeginsWithByteOrderMark(text) ? 1 : 0)});
}

void TEditorEdits::SendPageEdit(std::string_view member, std::u16string_view value) {
    TJsonObject data;
    data.Number("edit", static_cast<std::int64_t>(fTracking.NextEdit())).Text(member, value);
    std::u16string script = PageCallScript(PageScripts::HostEditCall, data.Json());
    CheckScriptFits(script);
    StartTracking();
    fTracking.PageEditSent();
    fPage.RunScript(std::move(script));
}

void TEditorEdits::InsertAtCursor(std::u16string text) { SendPageEdit("insert", text); }

void TEditorEdits::Undo() { SendPageEdit("command", u"undo"); }

void TEditorEdits::Redo() { SendPageEdit("command", u"redo"); }

}  // namespace Kestroeditor
