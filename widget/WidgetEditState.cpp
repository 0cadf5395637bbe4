// The widget's error model (lastError), its save point that always follows the page, and
// its edit groups (beginUndoAction, endUndoAction, TUndoGroup).
#include "widget/KestroEditorWidget.h"
#include "widget/WidgetCalls.h"

#include "component/KestroEditor.h"

#include <QTimer>

namespace KestroQt {
namespace {

// The page's edit groups (page/src/edits.js): while one is open, the host's edits add
// to one step of the undo history.
constexpr char16_t OpenUndoGroupScript[] = u"kestroHostUndoGroup(true)";
constexpr char16_t CloseUndoGroupScript[] = u"kestroHostUndoGroup(false)";

}  // namespace

void TKestroEditorWidget::ConnectEditState() {
    // isModified() follows the page's save point (an undo back to it included) whether
    // or not anything is connected to modifiedChanged: the page reports it from the start.
    editor().Edits().SetOnModifiedChange([this](Kestro::TObject&, bool modified) { emit modifiedChanged(modified); });
}

QString TKestroEditorWidget::lastError() const { return s->lastError; }

bool TKestroEditorWidget::Refuse(const char* what, const QString& why) const {
    s->lastError = QString::fromLatin1(what) + QStringLiteral(": ") + why;
    qWarning("TKestroEditorWidget: %s refused, %s", what, qUtf8Printable(why));
    return false;
}

void TKestroEditorWidget::Succeeded() const { s->lastError.clear(); }

void TKestroEditorWidget::beginUndoAction() {
    Succeeded();
    if (s->undoDepth++ > 0) return;
    const unsigned group = ++s->undoGroup;
    editor().ExecuteScript(OpenUndoGroupScript);
    // A group lasts one turn of the event loop at most: one left open must not take in
    // the user's later typing.
    const QPointer<TKestroEditorWidget> self(this);
    QTimer::singleShot(0, this, [self, group] {
        if (self) self->CloseUndoGroupLeftOpen(group);
    });
}

bool TKestroEditorWidget::endUndoAction() {
    if (s->undoDepth == 0) return Refuse("endUndoAction", QStringLiteral("no edit group is open"));
    Succeeded();
    if (--s->undoDepth == 0) editor().ExecuteScript(CloseUndoGroupScript);
    return true;
}

void TKestroEditorWidget::CloseUndoGroupLeftOpen(unsigned group) {
    if (s->undoDepth == 0 || s->undoGroup != group) return;
    qWarning("TKestroEditorWidget: an edit group was left open (beginUndoAction without endUndoAction); it is closed");
    s->undoDepth = 0;
    editor().ExecuteScript(CloseUndoGroupScript);
}

TUndoGroup::TUndoGroup(TKestroEditorWidget& editor) : fEditor(&editor) { editor.beginUndoAction(); }

TUndoGroup::~TUndoGroup() {
    if (fEditor) fEditor->endUndoAction();
}

}  // namespace KestroQt
