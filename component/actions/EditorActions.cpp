// Actions and keys: the editor's own actions run by id, the application's actions, and
// the host keys that the editor leaves to the application.
#include "component/actions/EditorActions.h"

#include "component/EditorPage_p.h"
#include "component/data/PageData.h"
#include "component/PageScripts.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <array>

namespace Kestroeditor {
namespace {

// The editor library's own actions (Monaco 0.58) that an application may want to run.
// The clipboard's are not among them: run from a script, the browser refuses them (the
// widget offers cut, copy and paste through the browser view instead).
constexpr std::array<std::u16string_view, 51> ActionIds = {
    u"undo",
    u"redo",
    u"actions.find",
    u"actions.findWithSelection",
    u"editor.action.startFindReplaceAction",
    u"editor.action.nextMatchFindAction",
    u"editor.action.previousMatchFindAction",
    u"editor.action.gotoLine",
    u"editor.action.quickCommand",
    u"editor.action.formatDocument",
    u"editor.action.formatSelection",
    u"editor.action.commentLine",
    u"editor.action.addCommentLine",
    u"editor.action.removeCommentLine",
    u"editor.action.blockComment",
    u"editor.foldAll",
    u"editor.unfoldAll",
    u"editor.fold",
    u"editor.unfold",
    u"editor.toggleFold",
    u"editor.foldRecursively",
    u"editor.unfoldRecursively",
    u"editor.foldAllBlockComments",
    u"editor.foldAllMarkerRegions",
    u"editor.unfoldAllMarkerRegions",
    u"editor.action.selectAll",
    u"editor.action.indentLines",
    u"editor.action.outdentLines",
    u"editor.action.reindentlines",
    u"editor.action.moveLinesUpAction",
    u"editor.action.moveLinesDownAction",
    u"editor.action.copyLinesUpAction",
    u"editor.action.copyLinesDownAction",
    u"editor.action.duplicateSelection",
    u"editor.action.deleteLines",
    u"editor.action.joinLines",
    u"editor.action.sortLinesAscending",
    u"editor.action.sortLinesDescending",
    u"editor.action.transformToUppercase",
    u"editor.action.transformToLowercase",
    u"editor.action.transformToTitlecase",
    u"editor.action.jumpToBracket",
    u"editor.action.selectToBracket",
    u"editor.action.insertCursorAbove",
    u"editor.action.insertCursorBelow",
    u"editor.action.addSelectionToNextFindMatch",
    u"editor.action.smartSelect.expand",
    u"editor.action.smartSelect.shrink",
    u"editor.action.triggerSuggest",
    u"editor.action.fontZoomIn",
    u"editor.action.fontZoomOut",
};

// `chordJson` is already JSON and goes in unquoted through Raw; an action without a chord sends
// "keys" as null instead. `order` is the one-based place that SendAction gives.
std::u16string ActionJson(const TEditorAction& action, std::u16string_view chordJson, std::size_t order) {
    TJsonObject data;
    data.Text("id", action.Id).Text("label", action.Label);
    if (chordJson.empty()) data.Null("keys");
    else data.Raw("keys", chordJson);
    data.Flag("menu", action.ContextMenu).Number("order", static_cast<std::int64_t>(order));
    return data.Json();
}

// Exception messages are narrow strings, so the UTF-16 id is converted to UTF-8 before it is
// quoted.
std::string Quoted(std::u16string_view id) { return "'" + Kestro::Utf16ToUtf8Lossy(id) + "'"; }

}  // namespace

// The span views a constant array with static storage, so a caller may keep it as long as it
// likes.
std::span<const std::u16string_view> EditorActionIds() noexcept { return ActionIds; }

// The comparison is exact, including letter case: "Undo" is not "undo".
bool IsEditorActionId(std::u16string_view id) noexcept {
    return std::find(ActionIds.begin(), ActionIds.end(), id) != ActionIds.end();
}

// Looks among the application's actions only; an id of the editor's own answers false here, which
// is why Run asks both.
bool TEditorActions::Has(std::u16string_view id) const noexcept {
    return std::any_of(fActions.begin(), fActions.end(), [&](const TEditorAction& a) { return a.Id == id; });
}

// Application actions and the editor's own share one id space and one page call. An id found in
// neither throws before any script is sent.
void TEditorActions::Run(std::u16string_view id) {
    if (!Has(id) && !IsEditorActionId(id)) throw EEditorActionError("no editor action has the id " + Quoted(id));
    fPage.RunScript(PageCallScript(PageScripts::RunActionCall, TJsonObject().Text("id", id).Json()));
}

// Every check, and the reading of the chord, comes before push_back, so a refused action leaves
// the list and the page as they were. Keep new checks above that line.
void TEditorActions::Add(TEditorAction action) {
    if (action.Id.empty()) throw EEditorActionError("an action id must not be empty");
    // Run takes both kinds by id alone, so an id in both lists could not tell which action is
    // meant.
    if (IsEditorActionId(action.Id)) throw EEditorActionError(Quoted(action.Id) + " is the id of one of the editor's own actions");
    if (std::any_of(fActions.begin(), fActions.end(), [&](const TEditorAction& a) { return a.Id == action.Id; }))
        throw EEditorActionError("the application already has an action " + Quoted(action.Id));
    if (action.Label.empty()) throw EEditorActionError("the action " + Quoted(action.Id) + " needs a label");
    // The size counts UTF-16 units, not characters: 128 emoji that take a surrogate pair each fill
    // the 256 units exactly and pass, one more unit throws.
    if (action.Label.size() > LongestActionLabel)
        throw EEditorActionError("the label of the action " + Quoted(action.Id) + " is " + std::to_string(action.Label.size()) +
                                 " UTF-16 units long, and at most " + std::to_string(LongestActionLabel) + " are shown");
    // Tested before the append: with 255 actions held the new one becomes the 256th, with 256 held
    // it is refused.
    if (fActions.size() >= MostActions)
        throw EEditorActionError("the editor has " + std::to_string(fActions.size()) + " actions of the application's, as many as it takes");
    // Rewrites the by-value copy, so the caller's text stays as it was: "shift+ctrl+k" is stored
    // as "Ctrl+Shift+K". Without a stroke limit given, two strokes are accepted.
    if (!action.KeyChord.empty()) action.KeyChord = ParseKeyChord(action.KeyChord).Text();
    fActions.push_back(std::move(action));
    SendAction(fActions.size() - 1);
}

bool TEditorActions::Remove(std::u16string_view id) {
    const auto found = std::find_if(fActions.begin(), fActions.end(), [&](const TEditorAction& a) { return a.Id == id; });
    // An unknown id changes nothing and sends no script.
    if (found == fActions.end()) return false;
    fActions.erase(found);
    fPage.RunScript(PageCallScript(PageScripts::RemoveActionCall, TJsonObject().Text("id", id).Json()));
    return true;
}

// `index` must be below fActions.size(). The chord is parsed again because only its normal text is
// stored, so what Text() writes must stay readable by ParseKeyChord.
void TEditorActions::SendAction(std::size_t index) {
    const TEditorAction& action = fActions[index];
    const std::u16string chord = action.KeyChord.empty() ? std::u16string() : ParseKeyChord(action.KeyChord).Json();
    fPage.RunScript(PageCallScript(PageScripts::AddActionCall, ActionJson(action, chord, index + 1)));
}

void TEditorActions::SetHostKeys(const std::vector<std::u16string>& chords) {
    // Every chord is read before anything changes.
    std::vector<std::u16string> normal;
    std::u16string strokes = u"[";
    for (const std::u16string& chord : chords) {
        // The limit of one stroke makes "Ctrl+K Ctrl+C" throw here, while only the local lists
        // have been touched.
        const TKeyChord parsed = ParseKeyChord(chord, 1);
        std::u16string text = parsed.Text();
        // Repeats are found in the normal form, so "shift+ctrl+k" after "Ctrl+Shift+K" is dropped
        // and the first one keeps its place.
        if (std::find(normal.begin(), normal.end(), text) != normal.end()) continue;
        normal.push_back(std::move(text));
        const std::u16string json = parsed.Json();  // an array of the one stroke
        // A size of 1 means only the opening bracket is there, so the first stroke gets no comma.
        if (strokes.size() > 1) strokes += u",";
        // Takes the text between the outer brackets: from "[{...}]" of length n, n - 2 units
        // starting at 1 leave "{...}". The strokes thus form one flat array, not an array of
        // arrays.
        strokes.append(json, 1, json.size() - 2);
    }
    strokes += u"]";
    // The comparison includes the order, so the same chords in another order are sent again.
    if (normal == fHostKeys) return;
    fHostKeys = std::move(normal);
    // Kept as text so that ApplyToView can send it again without parsing. Clearing a list that
    // held keys sends an empty array, which replaces the earlier one.
    fHostKeysJson = TJsonObject().Raw("keys", strokes).Json();
    SendHostKeys();
}

void TEditorActions::SendHostKeys() { fPage.RunScript(PageCallScript(PageScripts::HostKeysCall, fHostKeysJson)); }

void TEditorActions::ApplyToView() {
    for (std::size_t i = 0; i < fActions.size(); ++i) SendAction(i);
    // Until a first list is set fHostKeysJson is empty and no valid argument for the call, so an
    // empty list is skipped.
    if (!fHostKeys.empty()) SendHostKeys();
}

void TEditorActions::Triggered(std::u16string id) {
    if (!Has(id)) return;
    // The handler runs through a copy, so it may call SetOnTriggered while it runs.
    if (auto handler = fOnTriggered) handler(fPage.EventSender(), std::move(id));
}

}  // namespace Kestroeditor
