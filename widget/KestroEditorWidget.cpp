/*
 * Joins an editor component, which runs in a web page, to Qt: component callbacks become signals,
 * and slots become component calls. The constructor builds the engine, hands it to the component,
 * hooks up the callbacks and then waits for the page to answer a first script. Cursor, selection
 * and document list are cached in Private, so getters answer without asking the page and signals
 * tell differences from the cached state. Calls that change content() themselves end in
 * ContentReplaced; edits that the page carries out reach it later through the content callback.
 * Slots may delete the widget, so code that goes on after an emit checks a QPointer.
 */
#include "widget/KestroEditorWidget.h"
#include "widget/WidgetCalls.h"
#include "widget/WidgetAccessibility.h"
#include "platform/qt/QtMessageDialog.h"

#include "component/KestroEditor.h"
#include "platform/object/Dialogs.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWebEngineBrowserEngine.h"
#include "platform/qt/QuietWebEngineLog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMetaMethod>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace KestroQt {
namespace {

// The key of a host key, as Qt's key events carry it ("Enter" is the main keyboard's
// Return key, also the keypad's Enter).
QList<QKeyCombination> QtKeysOf(const QString& chord) {
    QList<QKeyCombination> keys;
    const bool enter = chord.endsWith(QLatin1String("Enter"));
    // Qt's portable text calls the main key "Return", so the last five characters are swapped:
    // "Ctrl+Enter" becomes "Ctrl+" plus "Return". The result then holds two combinations, Ctrl
    // with Key_Return and Ctrl with Key_Enter, and either key matches.
    const QString text = enter ? chord.left(chord.size() - 5) + QStringLiteral("Return") : chord;
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // Text that Qt cannot read as a key gives an empty list, and the guard keeps sequence[0] from
    // being read on an empty sequence. For a chord of several strokes just the first one counts.
    if (sequence.isEmpty()) return keys;
    keys.append(sequence[0]);
    if (enter) keys.append(QKeyCombination(sequence[0].keyboardModifiers(), Qt::Key_Enter));
    return keys;
}

}  // namespace

void UseQtMessageDialogsUnlessChosen() {
    // The handler in place is learnt by swapping in an empty one, which hands back the old. One
    // that was set must therefore be put back, or the process would be left without its own
    // handler.
    Kestro::TMessageDialogHandler chosen = Kestro::SetMessageDialogHandler({});
    if (chosen)
        Kestro::SetMessageDialogHandler(std::move(chosen));
    else
        InstallQtMessageDialogHandler();
}

struct TKestroEditorWidget::Private {
    // Set before the engine is moved into the component, and dangling once `editor` is reset, so
    // nothing may use it after that point in the destructor.
    TQtWebEngineBrowserEngine* engine = nullptr;  // owned by the component
    std::unique_ptr<Kestroeditor::TKestroEditor> editor;
    TCursorPosition cursor;  // as the page last reported it
    // Compared with the HostPlacements of each cursor report to drop reports older than the last
    // placement. It has to grow by one for each placement sent and go back to 0 with a lost page,
    // or good reports would be dropped.
    int placementsSent = 0;  // setCursorPosition and setSelection calls sent to the page on show
    std::u16string selection;  // the selected text as the last selectedContentChanged told it
    bool lastSaveSynced = true;
    // Set when the script of WatchReadiness answers and cleared when the page is lost.
    // isPageReady() also asks the engine, so this flag alone does not mean ready.
    bool pageReady = false;
    // This flag and the next are set at the first connection to their signal, so that
    // connectNotify installs each component handler once, however many receivers follow.
    bool followingDocumentSavePoints = false;
    bool followingChanges = false;
    QList<QKeyCombination> hostKeys;   // as Qt's key events carry them
    // A QPointer, because the view may replace its input widget: it turns null by itself when the
    // old one is destroyed, and WatchHostKeys can then compare and detach without touching freed
    // memory.
    QPointer<QWidget> keysWatched;     // the view's input widget the filter sits on
    QList<qulonglong> documents;           // as documentsChanged last told them
    qulonglong shownDocument = 1;          // as shownDocumentChanged last told it
};

TKestroEditorWidget::TKestroEditorWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>()), s(std::make_unique<EditState>()) {
    // Has to come before the component is created below, since creating it may already show the
    // missing-page dialog.
    UseQtMessageDialogsUnlessChosen();
    InstallQuietWebEngineLog();  // before the first view: Qt WebEngine's start-up notes come with it

    auto engine = std::make_unique<TQtWebEngineBrowserEngine>(this);
    // Taken now because the unique_ptr is moved into the component further down and is null from
    // then on.
    d->engine = engine.get();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->engine->View());
    // Focus given to this widget goes on to the view, so setFocus() on the widget or tabbing to it
    // lands in the browser view.
    setFocusProxy(d->engine->View());

    d->editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    Kestroeditor::TKestroEditor& editor = *d->editor;

    editor.SetOnEditorContentChange([this](Kestro::TObject&, const std::u16string& text) {
        // The text becomes a QString only for a receiver of contentChanged (textChanged takes none).
        const QPointer<TKestroEditorWidget> alive(this);
        if (isSignalConnected(QMetaMethod::fromSignal(&TKestroEditorWidget::contentChanged))) emit contentChanged(ToQString(text));
        // A slot of contentChanged may have deleted the widget, and ContentReplaced uses its
        // members. It runs after contentChanged, so textChanged follows the signal that carries
        // the text.
        if (alive) ContentReplaced();
    });
    editor.SetOnEditorLanguageChange([this](Kestro::TObject&, std::u16string language) { emit languageChanged(ToQString(language)); });
    editor.SetOnEditorMouseUp([this](Kestro::TObject&, Kestro::TMouseButton button, Kestro::TShiftState shift, std::int32_t x, std::int32_t y) {
        emit mouseUp(ToQtButton(button), ToQtModifiers(shift), x, y);
    });
    editor.SetOnEditorMouseDown([this](Kestro::TObject&, Kestro::TMouseButton button, Kestro::TShiftState shift, std::int32_t x, std::int32_t y) {
        emit mouseDown(ToQtButton(button), ToQtModifiers(shift), x, y);
    });
    editor.SetOnEditorMouseMove([this](Kestro::TObject&, Kestro::TMouseButton button, Kestro::TShiftState shift, std::int32_t x, std::int32_t y) {
        emit mouseMove(ToQtButton(button), ToQtModifiers(shift), x, y);
    });
    editor.SetOnEditorKeyUp([this](Kestro::TObject&, Kestro::Word key, Kestro::TShiftState shift) { emit keyUp(key, ToQtModifiers(shift)); });
    editor.SetOnEditorKeyDown([this](Kestro::TObject&, Kestro::Word key, Kestro::TShiftState shift) { emit keyDown(key, ToQtModifiers(shift)); });

    // With two placements sent, a report that counts 1 is dropped and one that counts 2 is taken.
    // Equality has to pass, because that is the page's answer to the latest placement.
    d->engine->SetCursorReceiver([this](const TCursorPosition& position) {
        // A report from before the page ran the last setCursorPosition or setSelection
        // would take back the place those calls gave the getters.
        if (position.HostPlacements < d->placementsSent) return;
        CursorReported(position);
    });

    // The page reports the selection after every cursor move, mostly the same (empty)
    // text again: the signal tells only a text that differs from the one before.
    editor.SetOnEditorSelectionChange([this](Kestro::TObject&, std::u16string selected) {
        if (selected == d->selection) return;
        // Stored before the signal goes out, so nothing of the widget is touched after the emit,
        // when a slot may have deleted it.
        d->selection = std::move(selected);
        emit selectedContentChanged(selectedContent());
    });

    editor.EditorActions().SetOnTriggered([this](Kestro::TObject&, std::u16string id) { EditorActionRan(ToQString(id)); });
    editor.Edits().SetOnEditRefused(
        [this](Kestro::TObject&, std::uint64_t, const std::u16string& reason) { emit editRefused(ToQString(reason)); });
    ConnectAnnotations();
    ConnectEditState();
    // Documents in one editor: the list and the document on show, as last signalled.
    d->documents = documents();
    editor.OpenDocuments().SetOnChange([this](Kestro::TObject&, Kestroeditor::TDocumentId) { DocumentsChanged(); });
    // Text of a document set aside leaves content() as it is, so this path emits its own signal
    // and does not go through ContentReplaced.
    editor.OpenDocuments().SetOnKeptContentChange([this](Kestro::TObject&, Kestroeditor::TDocumentId document, const std::u16string& text) {
        emit documentContentChanged(static_cast<qulonglong>(document), ToQString(text));
    });

    d->engine->SetPageEventHandler([this](TPageEvent event, const QString& detail) {
        switch (event) {
            case TPageEvent::Lost:
                // Both fields are reset before pageLost goes out, so a slot that asks
                // isPageReady() already gets false, and a cursor it sets is counted for the new
                // page.
                d->pageReady = false;
                d->placementsSent = 0;  // the page that comes back counts from nothing
                emit pageLost(detail);
                break;
            case TPageEvent::Restored: {
                const QPointer<TKestroEditorWidget> self(this);
                emit pageRestored();
                if (self) WatchReadiness();
                break;
            }
            case TPageEvent::Abandoned: emit pageAbandoned(detail); break;
            case TPageEvent::Failed: break;  // the component shows the missing-page dialog
        }
    });
    // Started once the handlers above are in place. The same call runs again after each restore,
    // so pageReady is emitted for the first load and for each page that comes back.
    WatchReadiness();
    a = std::make_unique<TWidgetAccessibility>(*this);
}

void TKestroEditorWidget::AccessibleNamesChanged() {
    // `a` is null until the last line of the constructor and again once the destructor has reset
    // it, while the setters that call this do not check for themselves.
    if (a) a->Refresh();
}

void TKestroEditorWidget::WatchReadiness() {
    // Runs behind everything handed over so far: once it answers, the page has run it all.
    const QPointer<TKestroEditorWidget> self(this);
    // The answer comes later, so the closure holds a QPointer and not `this`. An answer other than
    // true, or a page that is no longer ready when it arrives, leaves pageReady false. The signal
    // is emitted last because a slot may delete the widget.
    d->engine->EvaluateScript(u"true", [self](const QVariant& answer) {
        if (!self || answer != QVariant(true) || !self->d->engine->IsPageReady()) return;
        self->d->pageReady = true;
        self->WatchHostKeys();  // a new renderer brings a new input widget
        emit self->pageReady();
    });
}

void TKestroEditorWidget::WatchHostKeys() {
    // Key events go to the view's focus proxy, not to the view itself, so the filter has to sit
    // there. The proxy can be null or change with the renderer; the filter is then taken off the
    // old widget, if that still exists, and put on the new one.
    QWidget* input = view() != nullptr ? view()->focusProxy() : nullptr;
    if (input == d->keysWatched) return;
    if (d->keysWatched) d->keysWatched->removeEventFilter(this);
    d->keysWatched = input;
    if (input != nullptr) input->installEventFilter(this);
}

bool TKestroEditorWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || watched != d->keysWatched || d->hostKeys.isEmpty())
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is removed because the stored combinations lack it: Ctrl with the keypad's
    // Enter arrives as Ctrl+Keypad+Key_Enter and matches the stored Ctrl+Key_Enter. Other
    // modifiers must match exactly.
    const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key->key()));
    if (!d->hostKeys.contains(pressed)) return QWidget::eventFilter(watched, event);
    // Not taken by the view: Qt's shortcut map gets the key.
    event->ignore();
    // Returning true ends the delivery, so the view never gets to accept the override. Had it
    // accepted, Qt would send the key as an ordinary press and no shortcut would fire.
    return true;
}

void TKestroEditorWidget::connectNotify(const QMetaMethod& signal) {
    QWidget::connectNotify(signal);
    // Called for each connection, before the branches below, so annotation signals get their own
    // start-up whatever else the signal matches.
    AnnotationSignalConnected(signal);
    if (signal == QMetaMethod::fromSignal(&TKestroEditorWidget::documentModifiedChanged) &&
               !d->followingDocumentSavePoints) {
        d->followingDocumentSavePoints = true;
        // Installed at the first receiver and left in place afterwards; with no receiver connected
        // any more, the emit simply reaches nobody.
        d->editor->OpenDocuments().SetOnModifiedChange([this](Kestro::TObject&, Kestroeditor::TDocumentId document, bool modified) {
            emit documentModifiedChanged(static_cast<qulonglong>(document), modified);
        });
    } else if (signal == QMetaMethod::fromSignal(&TKestroEditorWidget::documentChanged) && !d->followingChanges) {
        d->followingChanges = true;
        d->editor->Edits().SetOnTextChanges([this](Kestro::TObject&, const Kestro::TDocumentChanges& changes) {
            // The component's changes are copied into Qt types in their given order, one entry for
            // each. The order matters to a receiver that replays them on its own copy.
            QList<TTextChange> list;
            list.reserve(static_cast<qsizetype>(changes.Changes.size()));
            for (const Kestro::TTextChange& change : changes.Changes)
                list.append(TTextChange{static_cast<qsizetype>(change.Offset), static_cast<qsizetype>(change.RemovedLength),
                                        ToQString(change.Text), change.StartLine, change.StartColumn, change.EndLine,
                                        change.EndColumn});
            emit documentChanged(list, changes.Version, changes.WholeText);
        });
    }
}

TKestroEditorWidget::~TKestroEditorWidget() {
    // The component (with its engine and view) goes first, while the widget is whole; its
    // accessibility before it, since it reads both.
    a.reset();
    // The engine goes with the component, so from here on d->editor is null and d->engine points
    // to a destroyed object. What is destroyed later must use neither.
    d->editor.reset();
    s.reset();  // before QWidget deletes child actions: their signals must not reach it
}

QString TKestroEditorWidget::fileName() const { return ToQString(d->editor->FileName()); }
void TKestroEditorWidget::setFileName(const QString& value) {
    d->editor->SetFileName(ToU16String(value));
    // Called after the new value is stored, because the accessible name is made from the file
    // names and the mode.
    AccessibleNamesChanged();
}
QString TKestroEditorWidget::originalFileName() const { return ToQString(d->editor->OriginalFileName()); }
void TKestroEditorWidget::setOriginalFileName(const QString& value) {
    d->editor->SetOriginalFileName(ToU16String(value));
    AccessibleNamesChanged();
}

TKestroEditorWidget::TEditorMode TKestroEditorWidget::mode() const {
    // The two enums are mapped by name and not cast, so their numeric values need not agree.
    // Anything but compare counts as the single editor.
    return d->editor->Mode() == Kestroeditor::emCompare ? emCompare : emEditor;
}
void TKestroEditorWidget::setMode(TEditorMode value) {
    d->editor->SetMode(value == emCompare ? Kestroeditor::emCompare : Kestroeditor::emEditor);
    AccessibleNamesChanged();
}

bool TKestroEditorWidget::inlineCompare() const { return d->editor->InlineCompare(); }
void TKestroEditorWidget::setInlineCompare(bool value) { d->editor->SetInlineCompare(value); }
void TKestroEditorWidget::resetInlineCompare() { setInlineCompare(false); }

QString TKestroEditorWidget::language() const { return ToQString(d->editor->Language()); }
void TKestroEditorWidget::setLanguage(const QString& value) { d->editor->SetLanguage(ToU16String(value)); }
QString TKestroEditorWidget::theme() const { return ToQString(d->editor->Theme()); }
void TKestroEditorWidget::setTheme(const QString& value) { d->editor->SetTheme(ToU16String(value)); }

QString TKestroEditorWidget::content() const { return ToQString(d->editor->Content()); }
void TKestroEditorWidget::setContent(const QString& value) {
    d->editor->SetContent(ToU16String(value));
    // The component raises no content event for a text the application hands over, so textChanged
    // has to be started here. setOriginalContent leaves this out because content() does not change
    // with it.
    ContentReplaced();
}
QString TKestroEditorWidget::originalContent() const { return ToQString(d->editor->OriginalContent()); }
void TKestroEditorWidget::setOriginalContent(const QString& value) { d->editor->SetOriginalContent(ToU16String(value)); }
QString TKestroEditorWidget::modifiedContent() const { return ToQString(d->editor->ModifiedContent()); }
void TKestroEditorWidget::setModifiedContent(const QString& value) {
    d->editor->SetModifiedContent(ToU16String(value));
    ContentReplaced();
}
QString TKestroEditorWidget::selectedContent() const { return ToQString(d->editor->SelectedContent()); }
double TKestroEditorWidget::version() const { return d->editor->Version(); }

QString TKestroEditorWidget::editorOptions() const { return ToQString(d->editor->Themes().Options()); }

bool TKestroEditorWidget::setEditorOptions(const QString& options) {
    return Refusing<Kestroeditor::EEditorOptionsError>("EditorOptions", [&] { d->editor->Themes().SetOptions(ToU16String(options)); });
}

void TKestroEditorWidget::resetEditorOptions() { setEditorOptions(QString()); }

// This getter and the next ones read the cached report, which CursorReported replaces as a whole,
// so line, column, selection and undo state belong to the same report.
int TKestroEditorWidget::cursorLine() const { return d->cursor.Line; }
int TKestroEditorWidget::cursorColumn() const { return d->cursor.Column; }
int TKestroEditorWidget::selectionLength() const { return d->cursor.SelectionLength; }
bool TKestroEditorWidget::isUndoAvailable() const { return d->cursor.CanUndo; }
bool TKestroEditorWidget::isRedoAvailable() const { return d->cursor.CanRedo; }
TSelectionRange TKestroEditorWidget::selectionRange() const {
    return TSelectionRange{{d->cursor.AnchorLine, d->cursor.AnchorColumn}, {d->cursor.Line, d->cursor.Column}};
}

void TKestroEditorWidget::CursorReported(const TCursorPosition& position) {
    // The new state is stored before any signal goes out, so a slot that calls the getters sees
    // the new values, and the old copy serves for finding what changed.
    const TCursorPosition before = std::exchange(d->cursor, position);
    const bool moved = before.Line != position.Line || before.Column != position.Column;
    const bool selected = before.SelectionLength != position.SelectionLength;
    const bool anchored = before.AnchorLine != position.AnchorLine || before.AnchorColumn != position.AnchorColumn;
    // A handler of any signal may delete the widget.
    QPointer<TKestroEditorWidget> alive(this);
    if (moved) emit cursorPositionChanged(position.Line, position.Column);
    if (selected && alive) emit selectionLengthChanged(position.SelectionLength);
    // Tested apart from the length, because a selection can change and keep its length: from
    // anchor 1,1 and cursor 1,5 to anchor 1,5 and cursor 1,1 it stays 4 units long, yet the range
    // is another.
    if ((moved || anchored) && alive)
        emit selectionRangeChanged(position.AnchorLine, position.AnchorColumn, position.Line, position.Column);
    // Compares empty with non-empty, not the lengths: going from 0 to 3 emits true, from 3 to 5
    // nothing, and from 5 to 0 false.
    if ((before.SelectionLength > 0) != (position.SelectionLength > 0) && alive) emit copyAvailable(position.SelectionLength > 0);
    if (before.CanUndo != position.CanUndo && alive) emit undoAvailable(position.CanUndo);
    if (before.CanRedo != position.CanRedo && alive) emit redoAvailable(position.CanRedo);
}

void TKestroEditorWidget::CursorSet(int anchorLine, int anchorColumn, int activeLine, int activeColumn) {
    // Call this once for each placement the component accepted, and not for a refused one. The
    // count rises before any signal, so a slot that makes the event loop run cannot let an older
    // report in.
    ++d->placementsSent;
    // The page has the place (the component checked it on content()); its report of the
    // same place then raises nothing again.
    TCursorPosition set = d->cursor;
    set.Line = activeLine;
    set.Column = activeColumn;
    set.AnchorLine = anchorLine;
    set.AnchorColumn = anchorColumn;
    // The length is the distance between the two offsets, whichever way the selection runs:
    // columns 3 and 7 of one line are 4 units apart both ways. A place that cannot be looked up
    // gives -1, and the length then becomes 0 instead of a wrong number.
    const int anchor = offsetAt(anchorLine, anchorColumn);
    const int active = offsetAt(activeLine, activeColumn);
    Succeeded();  // the place was accepted, whatever the look-ups above left
    set.SelectionLength = anchor < 0 || active < 0 ? 0 : std::abs(active - anchor);
    // Takes the same path as a page report, so signals fire for what differs. Undo and redo
    // availability were copied from the current state and therefore stay silent.
    CursorReported(set);
}

Kestroeditor::TKestroEditor& TKestroEditorWidget::editor() const noexcept { return *d->editor; }
TQtWebEngineBrowserEngine& TKestroEditorWidget::engine() const noexcept { return *d->engine; }
QWebEngineView* TKestroEditorWidget::view() const noexcept { return d->engine->View(); }

bool TKestroEditorWidget::openFile(const QString& path) {
    if (!d->editor->OpenFile(ToU16String(path))) return false;
    AccessibleNamesChanged();
    // Comes last because a slot of textChanged may delete the widget; nothing but the return
    // follows. A failed open has already returned above, with no signal raised.
    ContentReplaced();
    return true;
}
bool TKestroEditorWidget::lastSaveSynced() const { return d->lastSaveSynced; }

bool TKestroEditorWidget::sync(int timeoutMs) { return d->engine->SyncAndWait(timeoutMs); }

bool TKestroEditorWidget::SyncBeforeSave() {
    const QPointer<TKestroEditorWidget> self(this);
    const bool synced = sync();  // every document's late edits, not just the one on show
    // `d` is gone with the widget, so the result is not stored. The false also stops the callers,
    // whose && keeps them from reaching d->editor.
    if (!self) return false;  // deleted while it waited
    d->lastSaveSynced = synced;
    // True even when the sync failed: the return value says that the widget still exists, while
    // lastSaveSynced tells whether the page answered.
    return true;
}

// The sync runs the event loop, where another document may come on show: the save is of
// the one on show when it was asked for.
bool TKestroEditorWidget::saveFile() {
    const Kestroeditor::TDocumentId document = d->editor->OpenDocuments().Shown();
    return SyncBeforeSave() && d->editor->OpenDocuments().Save(document);
}

bool TKestroEditorWidget::saveFile(const QString& path) {
    const Kestroeditor::TDocumentId document = d->editor->OpenDocuments().Shown();
    return SyncBeforeSave() && d->editor->OpenDocuments().Save(document, ToU16String(path));
}

bool TKestroEditorWidget::compareFile(const QString& originalPath) {
    // The component lets a failed read of the original through; a slot called from a
    // menu or a signal has nobody to catch it, so it becomes a plain failure here.
    AccessibleNamesChanged();
    try {
        return d->editor->CompareFile(ToU16String(originalPath));
    } catch (...) {
        return false;
    }
}

bool TKestroEditorWidget::isModified() const { return d->editor->Edits().Modified(); }
void TKestroEditorWidget::setModified(bool modified) { d->editor->Edits().SetModified(modified); }
// The flag says that the start-up script has answered, the engine whether the page is up now. Both
// are needed, since either can be false while the other still holds.
bool TKestroEditorWidget::isPageReady() const { return d->pageReady && d->engine->IsPageReady(); }

QStringList TKestroEditorWidget::hostKeys() const {
    QStringList keys;
    for (const std::u16string& key : d->editor->EditorActions().HostKeys()) keys.append(ToQString(key));
    return keys;
}

bool TKestroEditorWidget::setHostKeys(const QStringList& chords) {
    std::vector<std::u16string> keys;
    for (const QString& chord : chords) keys.push_back(ToU16String(chord));
    // The component checks the chords first, so a refusal returns before the Qt copy is touched
    // and the two lists stay in step.
    if (!Refusing("HostKeys", [&] { d->editor->EditorActions().SetHostKeys(keys); })) return false;
    d->hostKeys.clear();
    // Built from what the component now holds and not from the argument, so the event filter works
    // on the same normal form the editor uses. One chord may add two combinations.
    for (const std::u16string& key : d->editor->EditorActions().HostKeys()) d->hostKeys.append(QtKeysOf(ToQString(key)));
    WatchHostKeys();
    return true;
}

bool TKestroEditorWidget::replaceRange(int offset, int length, const QString& text) {
    // Has to be checked before the casts below: as a std::size_t, -1 would turn into the largest
    // value there is and no longer look negative.
    if (offset < 0 || length < 0)
        return Refuse("replaceRange", QStringLiteral("offset %1 and length %2 must not be negative").arg(offset).arg(length));
    // Stays 0 when the call is refused, because the exception comes before the assignment. An
    // accepted call that gives 0 returns true as well, but raises no textChanged.
    std::uint64_t edit = 0;
    const bool done = Refusing("replaceRange", [&] {
        edit = d->editor->Edits().ReplaceRange(static_cast<std::size_t>(offset), static_cast<std::size_t>(length), ToU16String(text));
    });
    if (edit != 0) ContentReplaced();
    return done;
}

bool TKestroEditorWidget::replaceLineRange(int fromLine, int fromColumn, int toLine, int toColumn, const QString& text) {
    std::uint64_t edit = 0;
    const bool done = Refusing("replaceLineRange", [&] {
        edit = d->editor->Edits().ReplaceRange(Kestroeditor::TTextPosition{fromLine, fromColumn}, Kestroeditor::TTextPosition{toLine, toColumn},
                                       ToU16String(text));
    });
    if (edit != 0) ContentReplaced();
    return done;
}

bool TKestroEditorWidget::replaceContent(const QString& text) {
    std::u16string replacement = ToU16String(text);
    // Compared before the call, since the replacement is moved away in it and content() holds the
    // new text afterwards. An equal text counts as success without textChanged.
    const bool same = replacement == d->editor->Content();
    const bool done = Refusing("replaceContent", [&] { d->editor->Edits().ReplaceContent(std::move(replacement)); });
    if (done && !same) ContentReplaced();
    return done;
}

bool TKestroEditorWidget::insertText(const QString& text) {
    // No ContentReplaced here: content() does not hold the insertion yet. textChanged comes when
    // the page reports the new text, and the same goes for undo and redo.
    return Refusing("insertText", [&] { d->editor->Edits().InsertAtCursor(ToU16String(text)); });
}

void TKestroEditorWidget::undo() { d->editor->Edits().Undo(); }
void TKestroEditorWidget::redo() { d->editor->Edits().Redo(); }

void TKestroEditorWidget::cut() {
    if (view() != nullptr) view()->page()->triggerAction(QWebEnginePage::Cut);
}
void TKestroEditorWidget::copy() {
    if (view() != nullptr) view()->page()->triggerAction(QWebEnginePage::Copy);
}
void TKestroEditorWidget::paste() {
    // The view's own paste command does not reach the editor (seen with Qt 6.4): the
    // clipboard's text goes in as an insertion at the cursor, which is what a paste is.
    const QString text = QGuiApplication::clipboard()->text();
    // A clipboard without text, one that holds just an image for example, gives an empty string.
    // Inserting that would delete the selection, so nothing is done.
    if (!text.isEmpty()) insertText(text);
}

bool TKestroEditorWidget::setCursorPosition(int line, int column) {
    if (!Refusing("setCursorPosition", [&] { d->editor->Edits().SetCursorPosition(Kestroeditor::TTextPosition{line, column}); })) return false;
    // Anchor and active end are the same place, so the selection length becomes 0. It runs only
    // after the component took the place, so a refused one leaves the getters and the placement
    // count alone.
    CursorSet(line, column, line, column);
    return true;
}

bool TKestroEditorWidget::setSelection(int anchorLine, int anchorColumn, int activeLine, int activeColumn) {
    if (!Refusing("setSelection", [&] {
            d->editor->Edits().SetSelection(Kestroeditor::TTextPosition{anchorLine, anchorColumn},
                                    Kestroeditor::TTextPosition{activeLine, activeColumn});
        }))
        return false;
    CursorSet(anchorLine, anchorColumn, activeLine, activeColumn);
    return true;
}

bool TKestroEditorWidget::revealLine(int line, bool onlyIfOutside) {
    return Refusing("revealLine", [&] { d->editor->Edits().RevealLine(line, onlyIfOutside ? Kestroeditor::rmCenterIfOutside : Kestroeditor::rmCenter); });
}

void TKestroEditorWidget::focusEditor() {
    if (view() != nullptr) view()->setFocus();
    d->editor->Edits().FocusEditor();
}

bool TKestroEditorWidget::runAction(const QString& id) {
    return Refusing("runAction", [&] { d->editor->EditorActions().Run(ToU16String(id)); });
}

bool TKestroEditorWidget::addEditorAction(const QString& id, const QString& label, const QString& keyChord, bool contextMenu) {
    return Refusing("addEditorAction", [&] {
        d->editor->EditorActions().Add(Kestroeditor::TEditorAction{ToU16String(id), ToU16String(label), ToU16String(keyChord), contextMenu});
    });
}

bool TKestroEditorWidget::removeEditorAction(const QString& id) {
    // Remove answers with a bool instead of throwing, so Refusing does not fit, and the error text
    // is set or cleared by hand.
    if (!d->editor->EditorActions().Remove(ToU16String(id))) return Refuse("removeEditorAction", QStringLiteral("there is no action \"%1\"").arg(id));
    Succeeded();
    return true;
}
// Documents in one editor.

qulonglong TKestroEditorWidget::shownDocument() const { return static_cast<qulonglong>(d->editor->OpenDocuments().Shown()); }

QList<qulonglong> TKestroEditorWidget::documents() const {
    QList<qulonglong> list;
    for (const Kestroeditor::TDocumentId document : d->editor->OpenDocuments().List()) list.push_back(static_cast<qulonglong>(document));
    return list;
}

QString TKestroEditorWidget::documentFileName(qulonglong document) const {
    return ToQString(d->editor->OpenDocuments().Info(Kestroeditor::TDocumentId{document}).FileName);
}
QString TKestroEditorWidget::documentLanguage(qulonglong document) const {
    return ToQString(d->editor->OpenDocuments().Info(Kestroeditor::TDocumentId{document}).Language);
}
bool TKestroEditorWidget::documentModified(qulonglong document) const {
    return d->editor->OpenDocuments().Info(Kestroeditor::TDocumentId{document}).Modified;
}
QString TKestroEditorWidget::documentContent(qulonglong document) const {
    return ToQString(d->editor->OpenDocuments().Info(Kestroeditor::TDocumentId{document}).Content);
}

bool TKestroEditorWidget::applyDocumentEdits(qulonglong document, const QList<TDocumentEdit>& edits) {
    const Kestroeditor::TDocumentId id{document};
    // Noted before the edit, because only a change of the document on show changes content() and
    // calls for textChanged.
    const bool shown = id == d->editor->OpenDocuments().Shown();
    std::uint64_t edit = 0;
    // The look-ups run inside Refusing so that a throw becomes false with its message in
    // lastError(). ApplyEdits comes after the loop, so one bad range means that no edit is
    // applied.
    const bool done = Refusing("applyDocumentEdits", [&] {
        const Kestroeditor::TDocumentInfo info = d->editor->OpenDocuments().Info(id);
        if (info.Id == Kestroeditor::NoDocument) throw std::invalid_argument("the editor has no document " + std::to_string(document));
        std::vector<Kestroeditor::TTextEdit> offsets;
        offsets.reserve(static_cast<std::size_t>(edits.size()));
        for (const TDocumentEdit& each : edits) {
            const Kestroeditor::TTextPosition from{each.fromLine, each.fromColumn};
            const Kestroeditor::TTextPosition to{each.toLine, each.toColumn};
            // Each place is looked up in the text as it was before any edit, so earlier edits do
            // not shift later ones. In "ab", line feed, "cd", the range 1,2 to 2,1 starts at
            // offset 1 and ends at 3, which gives a length of 2: the b and the line break.
            const std::size_t start = Kestroeditor::OffsetOfPosition(info.Content, from);
            const std::size_t end = Kestroeditor::OffsetOfPosition(info.Content, to, !(to == from));
            // Both offsets are unsigned, so for a reversed range the subtraction below would wrap
            // round to a huge length.
            if (end < start)
                throw Kestroeditor::ETextRangeError("the range ends at line " + std::to_string(to.Line) + ", column " + std::to_string(to.Column) +
                                                    ", before it begins at line " + std::to_string(from.Line) + ", column " +
                                                    std::to_string(from.Column));
            offsets.push_back({start, end - start, ToU16String(each.text)});
        }
        edit = d->editor->OpenDocuments().ApplyEdits(id, std::move(offsets));
    });
    if (edit != 0 && shown) ContentReplaced();
    return done;
}

qulonglong TKestroEditorWidget::openDocument(const QString& path) {
    // Emits nothing itself: the component's change handler leads to DocumentsChanged, which sends
    // the signals for opening, showing and closing alike.
    return static_cast<qulonglong>(d->editor->OpenDocuments().Open(ToU16String(path)));
}
qulonglong TKestroEditorWidget::newDocument(const QString& language) {
    return static_cast<qulonglong>(d->editor->OpenDocuments().New(ToU16String(language)));
}
bool TKestroEditorWidget::showDocument(qulonglong document) { return d->editor->OpenDocuments().Show(Kestroeditor::TDocumentId{document}); }
bool TKestroEditorWidget::closeDocument(qulonglong document) { return d->editor->OpenDocuments().Close(Kestroeditor::TDocumentId{document}); }

bool TKestroEditorWidget::saveDocument(qulonglong document) {
    return SyncBeforeSave() && d->editor->OpenDocuments().Save(Kestroeditor::TDocumentId{document});
}

bool TKestroEditorWidget::saveDocument(qulonglong document, const QString& path) {
    return SyncBeforeSave() && d->editor->OpenDocuments().Save(Kestroeditor::TDocumentId{document}, ToU16String(path));
}

void TKestroEditorWidget::DocumentsChanged() {
    const QPointer<TKestroEditorWidget> alive(this);  // a handler may delete the widget
    ContentReplaced();  // content() is the text of the document now on show
    if (!alive) return;
    QList<qulonglong> now = documents();
    if (now != d->documents) {
        // Stored before the emit because a slot may open or close a document and so enter this
        // function again; the inner call then compares with the current list.
        d->documents = std::move(now);
        emit documentsChanged();
        if (!alive) return;
    }
    // Read after documentsChanged went out. If document 2 came on show and a slot then showed 3,
    // the inner call has signalled 3 already, and this one finds 3 stored and returns without
    // repeating it.
    const qulonglong shown = shownDocument();
    if (shown == d->shownDocument) return;
    d->shownDocument = shown;
    emit shownDocumentChanged(shown);
}


void TKestroEditorWidget::closeFile() {
    d->editor->CloseFile();
    AccessibleNamesChanged();
    // After the names, so that a slot of textChanged finds them up to date, and last, since that
    // slot may delete the widget. newFile keeps the same order.
    ContentReplaced();
}
void TKestroEditorWidget::newFile(const QString& language) {
    d->editor->NewFile(ToU16String(language));
    AccessibleNamesChanged();
    ContentReplaced();
}
void TKestroEditorWidget::setReadOnly(bool readOnly) { d->editor->SetReadOnly(readOnly); }

}  // namespace KestroQt

#include "moc_KestroEditorWidget.cpp"
