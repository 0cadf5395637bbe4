// The editor widget for assistive technologies: its accessible name and description
// after the document on show, the names of the editors in the page, announcements of
// what changed, and the focus given back to the editor's text.
//
// Names (always, cheap: two short strings set when the document, its save point or the
// mode changes): the widget's accessible name is the file name of the document on show
// ("Untitled" for a new one), with ", modified" while it differs from its save point; in
// compare mode "Original: <file>, Modified: <file>". Its description says which editor it
// is and the language.
//
// While an assistive technology is active (platform/qt/Accessibility.h), and only then,
// the page gets scripts of its own (page/src/accessibility.js): Monaco's accessibility
// support on with a page of AccessiblePageSize lines, the editor's name (the diff editor's
// sides "Original: <file>" and "Modified: <file>"), announcements in a live region
// (another document shown, the mode changed, the page restored), and the focus back into
// the editor's text when the view gets it back from a menu, a dialog or another window.
// An assistive technology that starts later turns all of it on then; the page state is
// sent again after a lost page is back.
#pragma once

#include "platform/qt/Accessibility.h"
#include "platform/qt/AccessibleTextChanges.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace KestroQt {

class TKestroEditorWidget;

/// The names a widget shows to assistive technologies for its document and mode.
struct TAccessibleNames {
    QString Widget;       ///< the widget's accessible name
    QString Description;  ///< the widget's accessible description
    QString Editor;       ///< the single editor's name (also the modified side's in compare mode)
    QString Original;     ///< compare mode: the original side's name
    QString Modified;     ///< compare mode: the modified side's name

    friend bool operator==(const TAccessibleNames&, const TAccessibleNames&) = default;
};

/// The names for a document: `fileName` a path (or empty for a new document), `language`
/// Monaco's identifier (may be empty). Pure; separate for its tests.
[[nodiscard]] TAccessibleNames AccessibleNamesFor(const QString& fileName, const QString& originalFileName, bool compare,
                                                  bool modified, const QString& language);

/// Owned by the widget, which deletes it first; built after the widget's parts.
class TWidgetAccessibility : public QObject {
    Q_OBJECT

public:
    /// Lines of the document around the cursor that a screen reader reads at once
    /// (Monaco's accessibilityPageSize); an application's EditorOptions may choose others.
    static constexpr int AccessiblePageSize = 20;

    explicit TWidgetAccessibility(TKestroEditorWidget& widget);
    ~TWidgetAccessibility() override;

    /// Whether the page was told to be readable (an assistive technology is active).
    [[nodiscard]] bool IsOn() const noexcept { return fOn; }
    /// The names as they are now.
    [[nodiscard]] const TAccessibleNames& Names() const noexcept { return fNames; }
    /// The names again, soon (once the calls of this turn of the event loop are done):
    /// after the document, its file name or the mode changed.
    void Refresh();
    /// Says `text` to assistive technologies: an accessibility event on the widget, and
    /// the page's live region while on. Nothing for an empty text.
    void Announce(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetOn(bool on);
    void SendState();
    void RefreshNow();
    void WatchFocus();
    void RunScript(const QString& script);

    TKestroEditorWidget& fWidget;
    TAccessibilityWatch fWatch;
    std::optional<TAccessibleTextChanges> fTextChanges;  // while on
    TAccessibleNames fNames;
    QPointer<QWidget> fFocusWatched;  // the view's input widget the filter sits on
    bool fOn = false;
    bool fRefreshQueued = false;
    bool fNamed = false;          // the names were set once (the first ones are not announced)
    bool fRestoring = false;      // a lost page is coming back: announce it once ready
    bool fSwitched = false;       // another document came on show since the last names
    bool fCompare = false;        // the mode of the last names
    QString fFile;                // the file name of the last names
};

}  // namespace KestroQt
