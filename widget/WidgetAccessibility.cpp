// The widget's names, announcements and focus for assistive technologies.
#include "widget/WidgetAccessibility.h"

#include "platform/qt/QtWebEngineBrowserEngine.h"
#include "widget/KestroEditorWidget.h"

#include <QAccessible>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebEngineView>

#include <utility>

namespace KestroQt {
namespace {

QString DisplayName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

// A text as a JavaScript string literal (JSON's form): data for the page, never code.
QString Literal(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString ObjectLiteral(const QJsonObject& object) {
    return Literal(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

}  // namespace

TAccessibleNames AccessibleNamesFor(const QString& fileName, const QString& originalFileName, bool compare, bool modified,
                                    const QString& language) {
    TAccessibleNames names;
    const QString file = DisplayName(fileName);
    const QString state = modified ? QStringLiteral(", modified") : QString();
    const QString inLanguage = language.isEmpty() ? QString() : QStringLiteral(", ") + language;
    if (compare) {
        names.Original = QStringLiteral("Original: ") + DisplayName(originalFileName);
        names.Modified = QStringLiteral("Modified: ") + file + state;
        names.Editor = names.Modified;
        names.Widget = names.Original + QStringLiteral(", ") + names.Modified;
        names.Description = QStringLiteral("Diff editor: the original against the modified text") + inLanguage;
    } else {
        names.Editor = file + state;
        names.Widget = names.Editor;
        names.Description = QStringLiteral("Code editor") + inLanguage;
    }
    return names;
}

TWidgetAccessibility::TWidgetAccessibility(TKestroEditorWidget& widget)
    : fWidget(widget), fWatch([this](bool active) { SetOn(active); }) {
    using Widget = TKestroEditorWidget;
    connect(&widget, &Widget::shownDocumentChanged, this, [this] {
        fSwitched = true;
        Refresh();
    });
    connect(&widget, &Widget::modifiedChanged, this, &TWidgetAccessibility::Refresh);
    connect(&widget, &Widget::languageChanged, this, &TWidgetAccessibility::Refresh);
    connect(&widget, &Widget::pageRestored, this, [this] { fRestoring = true; });
    connect(&widget, &Widget::pageReady, this, [this] {
        WatchFocus();  // a new renderer brings a new input widget
        if (fOn) SendState();
        if (std::exchange(fRestoring, false)) Announce(QStringLiteral("The editor was restored: ") + fNames.Editor);
    });
    fOn = AssistiveTechnologyActive();
    if (fOn) fTextChanges.emplace();
    RefreshNow();
    if (fOn) SendState();
}

TWidgetAccessibility::~TWidgetAccessibility() {
    if (fFocusWatched) fFocusWatched->removeEventFilter(this);
}

void TWidgetAccessibility::SetOn(bool on) {
    if (on == fOn) return;
    fOn = on;
    if (on) fTextChanges.emplace();
    else fTextChanges.reset();
    WatchFocus();
    // Off: the page keeps what it has until its next view (Monaco's own detection then).
    RunScript(QStringLiteral("kestroSetAccessibility(%1)").arg(ObjectLiteral(QJsonObject{{QStringLiteral("on"), on}})));
    if (on) SendState();
}

void TWidgetAccessibility::SendState() {
    const QJsonObject state{{QStringLiteral("on"), true},
                            {QStringLiteral("pageSize"), AccessiblePageSize},
                            {QStringLiteral("label"), fNames.Editor},
                            {QStringLiteral("original"), fNames.Original},
                            {QStringLiteral("modified"), fNames.Modified}};
    RunScript(QStringLiteral("kestroSetAccessibility(%1)").arg(ObjectLiteral(state)));
}

void TWidgetAccessibility::Refresh() {
    if (fRefreshQueued) return;
    fRefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        fRefreshQueued = false;
        RefreshNow();
    });
}

void TWidgetAccessibility::RefreshNow() {
    const bool compare = fWidget.mode() == TKestroEditorWidget::emCompare;
    TAccessibleNames names =
        AccessibleNamesFor(fWidget.fileName(), fWidget.originalFileName(), compare, fWidget.isModified(), fWidget.language());
    if (fNamed && names == fNames && !fSwitched) return;
    const TAccessibleNames before = std::exchange(fNames, std::move(names));
    fWidget.setAccessibleName(fNames.Widget);
    fWidget.setAccessibleDescription(fNames.Description);
    if (QWebEngineView* view = fWidget.view()) {
        view->setAccessibleName(fNames.Editor);
        view->setAccessibleDescription(fNames.Description);
    }
    if (fFocusWatched) fFocusWatched->setAccessibleName(fNames.Editor);
    const QString file = fWidget.fileName();
    const bool modeChanged = compare != fCompare;
    const bool otherDocument = std::exchange(fSwitched, false) || file != fFile || before.Original != fNames.Original;
    fFile = file;
    fCompare = compare;
    if (!std::exchange(fNamed, true)) return;
    if (fOn) SendState();
    // Another document or another mode is news; a save point or a language is only in the name.
    if (modeChanged)
        Announce(compare ? QStringLiteral("Compare view: ") + fNames.Widget : QStringLiteral("Editor view: ") + fNames.Editor);
    else if (otherDocument)
        Announce(fNames.Widget);
}

void TWidgetAccessibility::Announce(const QString& text) {
    if (text.isEmpty()) return;
    // Qt 6.4 has no announcement event: the widget's name change carries the news to
    // assistive technologies that follow the focused window, the page's live region to
    // screen readers in the document.
    QAccessibleEvent event(&fWidget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    if (fOn) RunScript(QStringLiteral("kestroAnnounce(%1)").arg(Literal(Literal(text))));
}

void TWidgetAccessibility::WatchFocus() {
    QWebEngineView* view = fWidget.view();
    QWidget* input = fOn && view != nullptr ? view->focusProxy() : nullptr;
    if (input == fFocusWatched) return;
    if (fFocusWatched) fFocusWatched->removeEventFilter(this);
    fFocusWatched = input;
    if (input != nullptr) {
        input->installEventFilter(this);
        input->setAccessibleName(fNames.Editor);
    }
}

bool TWidgetAccessibility::eventFilter(QObject* watched, QEvent* event) {
    if (fOn && watched == fFocusWatched && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        // The view has the focus back (a menu or a dialog closed, the window came back):
        // the page's text area takes it again, and the screen reader with it (Qt told it
        // of the view only).
        // After the view's own handling of the event: the renderer then has the focus.
        QTimer::singleShot(0, this, [this] {
            if (fOn) RunScript(QStringLiteral("kestroFocusTypingText()"));
        });
    }
    return QObject::eventFilter(watched, event);
}

void TWidgetAccessibility::RunScript(const QString& script) {
    fWidget.engine().EvaluateScript(script.toStdU16String(), [](const QVariant&) {});
}

}  // namespace KestroQt

#include "moc_WidgetAccessibility.cpp"
