// The tab bar above the example's editor: one tab for each of the editor's documents, in
// the order the editor keeps them, the document on show selected. A tab shows its file's
// name (with "*" when it has unsaved changes, the full path as its tooltip) and a close
// button. The bar only asks: choosing a tab or pressing its close button tells the
// window, which shows or closes the document in the editor; the bar follows the editor.
#pragma once

#include <QTabBar>

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

/// The name a tab, the title and the messages give the document of the file `path`: the
/// file's name, "Untitled" for a document without a file.
[[nodiscard]] QString DocumentName(const QString& path);

class TDocumentTabs : public QTabBar {
    Q_OBJECT

public:
    /// Follows the documents of `editor`, which must outlive the bar.
    explicit TDocumentTabs(KestroQt::TKestroEditorWidget& editor, QWidget* parent = nullptr);

    /// The document of the tab at `index`; 0 for none.
    [[nodiscard]] qulonglong DocumentAt(int index) const;
    /// The index of the tab of `document`; -1 for none.
    [[nodiscard]] int IndexOf(qulonglong document) const;
    /// Shows `name` (and "*" when `modified`) on the tab of `document`, `path` as its tooltip.
    void SetLabel(qulonglong document, const QString& name, bool modified, const QString& path);
    /// The document of the tab after (`step` 1) or before (-1) the one on show, round the
    /// bar; 0 when there is no other tab.
    [[nodiscard]] qulonglong Neighbour(int step) const;
    /// While `standIn` (a document that shows `document` another way, as a compare
    /// does) is among the editor's documents, it has no tab of its own: the tab of
    /// `document` stands for it, and is the current one while it is on show. (0, 0): none.
    void SetStandIn(qulonglong standIn, qulonglong document);

signals:
    /// The person chose the tab of `document`.
    void ShowRequested(qulonglong document);
    /// The person pressed the close button of the tab of `document`.
    void CloseRequested(qulonglong document);
    /// The tabs were made again for the editor's documents; labels are to be set.
    void Rebuilt();

private:
    void Rebuild();
    void SelectShown();
    /// The document whose tab stands for `document`: itself, unless it is the stand-in.
    [[nodiscard]] qulonglong TabDocument(qulonglong document) const;

    KestroQt::TKestroEditorWidget& fEditor;
    qulonglong fStandIn = 0;
    qulonglong fStandsFor = 0;
    bool fFollowing = false;  // the bar itself changes the current tab: no request
};

}  // namespace KestroExample
