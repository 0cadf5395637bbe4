// The application's QActions in the editor, and host keys as QKeySequences: Qt's types
// on the component's actions and host keys (component/actions/EditorActions.h).
#include "widget/KestroEditorWidget.h"
#include "widget/WidgetCalls.h"

#include "component/KestroEditor.h"
#include "platform/qt/QtText.h"

#include <QAction>

#include <algorithm>

namespace KestroQt {
namespace {

// The action's text as a label: "&Format" shows "Format", "Save && Quit" "Save & Quit".
QString LabelOf(const QAction& action) {
    const QString text = action.text();
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An ampersand with a character after it is skipped and that character is taken as it is,
        // so the second one of a pair stays and isn't read as a mark again. A single one at the
        // very end is dropped.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        else if (text[i] == QLatin1Char('&')) continue;
        label.append(text[i]);
    }
    return label;
}

// Reads the action's text and shortcut at the time of the call, so the action must still exist.
// The shortcut goes over as portable text, which doesn't change with the platform or the
// translation.
Kestroeditor::TEditorAction ComponentActionOf(const TActionLink& link) {
    return Kestroeditor::TEditorAction{ToU16String(link.Id), ToU16String(LabelOf(*link.Action)),
                                       ToU16String(link.Action->shortcut().toString(QKeySequence::PortableText)), link.ContextMenu};
}

}  // namespace

// The connected lambdas search the list held here. They are cut off before it goes, so that a
// later change or the end of an action can't reach a list that is no longer there.
TKestroEditorWidget::EditState::~EditState() {
    for (const std::unique_ptr<TActionLink>& link : actions)
        for (const QMetaObject::Connection& connection : link->Connections) QObject::disconnect(connection);
}

bool TKestroEditorWidget::setHostKeys(const QList<QKeySequence>& keys) {
    QStringList chords;
    for (const QKeySequence& key : keys) {
        // An empty sequence counts 0 and "Ctrl+K, Ctrl+C" counts 2, so both are refused. One such
        // key refuses the whole list: the other overload is not called and no key is passed on.
        if (key.count() != 1)
            return Refuse("HostKeys", QStringLiteral("\"%1\" is not a key chord of one stroke").arg(key.toString(QKeySequence::PortableText)));
        chords.append(key.toString(QKeySequence::PortableText));
    }
    return setHostKeys(chords);
}

// Adding an action a second time keeps its link and id, and only puts it in again with the new
// context menu choice.
bool TKestroEditorWidget::addEditorAction(QAction* action, bool contextMenu) {
    if (action == nullptr) return Refuse("addEditorAction", QStringLiteral("there is no action (null)"));
    const auto found = std::find_if(s->actions.begin(), s->actions.end(), [&](const auto& link) { return link->Action == action; });
    std::unique_ptr<TActionLink> fresh;
    TActionLink* link = found != s->actions.end() ? found->get() : nullptr;
    if (link == nullptr) {
        fresh = std::make_unique<TActionLink>();
        fresh->Action = action;
        // The counter only goes up here, even when the action is refused below, so the id of a
        // removed action is not given to a later one.
        fresh->Id = QStringLiteral("qaction.%1").arg(++s->actionCount);
        link = fresh.get();
    }
    const bool wasInEditor = link->InEditor;
    const bool hadContextMenu = link->ContextMenu;
    if (link->InEditor) editor().EditorActions().Remove(ToU16String(link->Id));
    link->InEditor = false;
    link->ContextMenu = contextMenu;
    // Only an action the editor can take is put there; a disabled or hidden one is
    // checked all the same, so that a refusal comes now and not when it is enabled.
    const Kestroeditor::TEditorAction component = ComponentActionOf(*link);
    if (!Refusing<std::exception>("addEditorAction", [&] { editor().EditorActions().Add(component); })) {
        if (wasInEditor) {  // the action stays in the editor as it was
            link->ContextMenu = hadContextMenu;
            editor().EditorActions().Add(ComponentActionOf(*link));
            link->InEditor = true;
        }
        // A new link is in no list and has no connections yet, so a refusal lets it go here
        // without a trace.
        return false;
    }
    link->InEditor = true;
    // Only the editor's entry is taken out. The link stays, and the handler below puts the action
    // in once it is enabled and visible.
    if (!action->isEnabled() || !action->isVisible()) {
        editor().EditorActions().Remove(component.Id);
        link->InEditor = false;
    }
    // A known action has its connections and its place in the list already; a second set would run
    // each handler twice.
    if (!fresh) return true;
    // The editor follows the action: its text, shortcut and state, and its end.
    const QString id = link->Id;
    // The id is captured and not the link, which may be gone by then. Each change takes the old
    // entry out and adds a new one; after a refusal InEditor is false, so the next change tries
    // again with nothing to remove.
    link->Connections.append(connect(action, &QAction::changed, this, [this, id] {
        const auto it = std::find_if(s->actions.begin(), s->actions.end(), [&](const auto& l) { return l->Id == id; });
        if (it == s->actions.end() || !(*it)->Action) return;
        TActionLink& changed = **it;
        if (changed.InEditor) editor().EditorActions().Remove(ToU16String(changed.Id));
        changed.InEditor = false;
        if (!changed.Action->isEnabled() || !changed.Action->isVisible()) return;
        changed.InEditor = Refusing<std::exception>("addEditorAction", [&] { editor().EditorActions().Add(ComponentActionOf(changed)); });
    }));
    // By the time this signal comes the QAction part is already destroyed, so the link is found by
    // its id and the action is not touched.
    link->Connections.append(connect(action, &QObject::destroyed, this, [this, id] {
        const auto it = std::find_if(s->actions.begin(), s->actions.end(), [&](const auto& l) { return l->Id == id; });
        if (it == s->actions.end()) return;
        if ((*it)->InEditor) editor().EditorActions().Remove(ToU16String(id));
        s->actions.erase(it);
    }));
    s->actions.push_back(std::move(fresh));
    return true;
}

bool TKestroEditorWidget::removeEditorAction(QAction* action) {
    // The null test keeps a null argument from matching a link whose own pointer has become null.
    const auto found = std::find_if(s->actions.begin(), s->actions.end(),
                                    [&](const auto& link) { return action != nullptr && link->Action == action; });
    if (found == s->actions.end()) return Refuse("removeEditorAction", QStringLiteral("the action was not added to the editor"));
    for (const QMetaObject::Connection& connection : (*found)->Connections) disconnect(connection);
    if ((*found)->InEditor) editor().EditorActions().Remove(ToU16String((*found)->Id));
    s->actions.erase(found);
    Succeeded();
    return true;
}

void TKestroEditorWidget::EditorActionRan(const QString& id) {
    const QPointer<TKestroEditorWidget> alive(this);  // a receiver may delete the widget
    emit actionTriggered(id);
    if (!alive) return;
    // Looked up only after the signal, since a receiver may have removed the action. An id without
    // a link ends here, with the signal as its only effect.
    const auto found = std::find_if(s->actions.begin(), s->actions.end(), [&](const auto& link) { return link->Id == id; });
    if (found == s->actions.end()) return;
    // A guarded copy, because what trigger() sets off may erase the link. A disabled action is
    // still reported by the signal but not triggered.
    const QPointer<QAction> action = (*found)->Action;
    if (action && action->isEnabled()) action->trigger();
}

}  // namespace KestroQt
