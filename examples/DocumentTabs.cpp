/*
 * Keeps a row of tabs in step with the editor's list of documents. Each tab carries its document's
 * number as tab data, so lookups still hold after tabs move. The editor's signals lead to Rebuild
 * and SelectShown, while the person's clicks only go out as requests. Both methods set fFollowing
 * around their own changes, so that these are not taken for the person's choice.
 */
#include "DocumentTabs.h"

#include "widget/KestroEditorWidget.h"

#include <QFileInfo>

namespace KestroExample {

QString DocumentName(const QString& path) {
    return path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
}

TDocumentTabs::TDocumentTabs(KestroQt::TKestroEditorWidget& editor, QWidget* parent) : QTabBar(parent), fEditor(editor) {
    setObjectName(QStringLiteral("documentTabs"));
    setDocumentMode(true);
    setTabsClosable(true);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideMiddle);
    setFocusPolicy(Qt::NoFocus);  // the keyboard stays in the editor
    using Editor = KestroQt::TKestroEditorWidget;
    connect(&editor, &Editor::documentsChanged, this, &TDocumentTabs::Rebuild);
    connect(&editor, &Editor::shownDocumentChanged, this, &TDocumentTabs::SelectShown);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (!fFollowing && index >= 0) emit ShowRequested(DocumentAt(index));
    });
    connect(this, &QTabBar::tabCloseRequested, this, [this](int index) { emit CloseRequested(DocumentAt(index)); });
    // Gives tabs to documents the editor already has; no outside listener can be connected yet to
    // hear this first Rebuilt.
    Rebuild();
}

qulonglong TDocumentTabs::DocumentAt(int index) const { return tabData(index).toULongLong(); }

int TDocumentTabs::IndexOf(qulonglong document) const {
    for (int i = 0; i < count(); ++i)
        if (DocumentAt(i) == document) return i;
    return -1;
}

void TDocumentTabs::SetLabel(qulonglong document, const QString& name, bool modified, const QString& path) {
    const int index = IndexOf(document);
    if (index < 0) return;
    setTabText(index, modified ? name + QLatin1Char('*') : name);
    setTabToolTip(index, path);
    // A screen reader says the state in words, not the star, and the full path after it.
    setAccessibleTabName(index, modified ? name + QStringLiteral(", modified") : name);
}

qulonglong TDocumentTabs::Neighbour(int step) const {
    if (count() < 2) return 0;
    const int shown = IndexOf(TabDocument(fEditor.shownDocument()));
    // Adding count() keeps the left side of % from going negative: with 3 tabs, step -1 from tab 0
    // gives (0 - 1 + 3) % 3 = 2.
    return DocumentAt(((shown < 0 ? 0 : shown) + step + count()) % count());
}

// Tabs that stay keep their place and label; the new ones come where the editor keeps
// their documents (at the end), the closed ones go.
void TDocumentTabs::Rebuild() {
    QList<qulonglong> documents = fEditor.documents();
    if (fStandIn != 0) documents.removeAll(fStandIn);
    fFollowing = true;
    // Backwards, because removing a tab shifts the indexes after it.
    for (int i = count() - 1; i >= 0; --i)
        if (!documents.contains(DocumentAt(i))) removeTab(i);
    // After round i, tabs 0 to i match the documents. Tabs 1, 3 against documents 1, 2, 3: round 1
    // inserts 2, which pushes 3 into its place.
    for (int i = 0; i < documents.size(); ++i) {
        if (i < count() && DocumentAt(i) == documents[i]) continue;
        const int at = IndexOf(documents[i]);
        if (at >= 0)
            moveTab(at, i);
        else
            setTabData(insertTab(i, QString()), documents[i]);
    }
    fFollowing = false;
    SelectShown();
    emit Rebuilt();
}

void TDocumentTabs::SetStandIn(qulonglong standIn, qulonglong document) {
    fStandIn = standIn;
    fStandsFor = standIn != 0 ? document : 0;
    Rebuild();
}

qulonglong TDocumentTabs::TabDocument(qulonglong document) const {
    return document != 0 && document == fStandIn ? fStandsFor : document;
}

void TDocumentTabs::SelectShown() {
    const int index = IndexOf(TabDocument(fEditor.shownDocument()));
    // Without a tab for the shown document the selection stays as it is.
    if (index < 0 || index == currentIndex()) return;
    fFollowing = true;
    setCurrentIndex(index);
    fFollowing = false;
}

}  // namespace KestroExample
