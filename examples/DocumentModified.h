// Which of the editor's documents have unsaved changes, for the tabs' "*", the title and
// the questions before a tab or the window closes: a document is modified while its text
// differs from the text last opened or saved (undoing back to it counts as unmodified).
//
// The widget reports one save point, for the document on show (modifiedChanged), and
// after a switch of documents its reports can still count for the document set aside, so
// the flags here come from the texts themselves: the editor's text of each document (the
// one on show, and the late edits of those set aside, which come as their whole text)
// against the text the window last opened or saved. Everything that decides the flag is
// in this one class.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

class TDocumentModified : public QObject {
    Q_OBJECT

public:
    /// Follows the documents of `editor`, which must outlive this object.
    TDocumentModified(KestroQt::TKestroEditorWidget& editor, QObject* parent);

    /// Whether `document` differs from the text last opened or saved. False for a
    /// document the editor does not have. Costs one comparison of the two texts.
    [[nodiscard]] bool IsModified(qulonglong document) const;
    /// `text` is `document`'s text as last opened or saved (shared, not copied).
    void SetSavedText(qulonglong document, const QString& text);

signals:
    /// `document`'s flag changed.
    void Changed(qulonglong document, bool modified);

private:
    void Check(qulonglong document);
    void DocumentsChanged();

    KestroQt::TKestroEditorWidget& fEditor;
    QHash<qulonglong, QString> fSaved;   // absent: the empty text of a new document
    QHash<qulonglong, bool> fModified;   // as last signalled; absent: unmodified
};

}  // namespace KestroExample
