// Which of the editor's documents have unsaved changes, for the tabs' "*" and the
// questions before a tab or the window closes.
//
// The widget reports the save point of the document on show only (modifiedChanged), so
// each document's flag is taken from those reports while it is on show, and a document
// set aside that gets late edits (typed just before it was set aside) counts as
// modified. When another document comes on show, the editor's save point is made to
// agree with that document's flag: the widget keeps one save point, not one for each
// document. Everything that knows how the widget reports it is in this one class.
#pragma once

#include <QHash>
#include <QObject>

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

class TDocumentModified : public QObject {
    Q_OBJECT

public:
    /// Follows the documents of `editor`, which must outlive this object.
    TDocumentModified(KestroQt::TKestroEditorWidget& editor, QObject* parent);

    /// Whether `document` differs from its save point (the text last opened or saved;
    /// undoing back to it counts as unmodified while the document is on show). False for
    /// a document the editor does not have.
    [[nodiscard]] bool IsModified(qulonglong document) const;

signals:
    /// `document`'s flag changed.
    void Changed(qulonglong document, bool modified);

private:
    void Set(qulonglong document, bool modified);
    void Shown(qulonglong document);
    void DocumentsChanged();

    KestroQt::TKestroEditorWidget& fEditor;
    QHash<qulonglong, bool> fModified;  // documents absent: unmodified
};

}  // namespace KestroExample
