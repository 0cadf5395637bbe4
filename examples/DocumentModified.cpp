#include "DocumentModified.h"

#include "widget/KestroEditorWidget.h"

namespace KestroExample {

TDocumentModified::TDocumentModified(KestroQt::TKestroEditorWidget& editor, QObject* parent)
    : QObject(parent), fEditor(editor) {
    using Editor = KestroQt::TKestroEditorWidget;
    connect(&editor, &Editor::modifiedChanged, this, [this](bool modified) { Set(fEditor.shownDocument(), modified); });
    connect(&editor, &Editor::documentContentChanged, this, [this](qulonglong document) { Set(document, true); });
    connect(&editor, &Editor::shownDocumentChanged, this, &TDocumentModified::Shown);
    connect(&editor, &Editor::documentsChanged, this, &TDocumentModified::DocumentsChanged);
    Set(editor.shownDocument(), editor.isModified());
}

bool TDocumentModified::IsModified(qulonglong document) const { return fModified.value(document, false); }

void TDocumentModified::Set(qulonglong document, bool modified) {
    if (IsModified(document) == modified) return;
    if (modified)
        fModified.insert(document, true);
    else
        fModified.remove(document);
    emit Changed(document, modified);
}

// The editor's save point still says what it said of the document set aside (a document
// opened or created next to a modified one would count as modified from the start, one
// shown next to an unmodified one as unmodified): it takes the shown document's flag.
// A modified document shown again then stays modified until it is saved, even when its
// edits are undone.
void TDocumentModified::Shown(qulonglong document) {
    const bool modified = IsModified(document);
    if (fEditor.isModified() != modified) fEditor.setModified(modified);
}

void TDocumentModified::DocumentsChanged() {
    const QList<qulonglong> documents = fEditor.documents();
    for (auto it = fModified.begin(); it != fModified.end();) {
        if (documents.contains(it.key()))
            ++it;
        else
            it = fModified.erase(it);
    }
}

}  // namespace KestroExample
