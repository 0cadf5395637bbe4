/*
 * Tells whether each document differs from its saved text by comparing the two texts, so that
 * undoing back to the saved text counts as unmodified. The editor's signals and SetSavedText lead
 * to Check, which reports changes of the answer only.
 */
#include "DocumentModified.h"

#include "widget/KestroEditorWidget.h"

namespace KestroExample {

TDocumentModified::TDocumentModified(KestroQt::TKestroEditorWidget& editor, QObject* parent)
    : QObject(parent), fEditor(editor) {
    using Editor = KestroQt::TKestroEditorWidget;
    const auto checkShown = [this] { Check(fEditor.shownDocument()); };
    connect(&editor, &Editor::contentChanged, this, checkShown);
    // The save point's report comes behind the text that made it.
    connect(&editor, &Editor::modifiedChanged, this, checkShown);
    connect(&editor, &Editor::documentContentChanged, this, &TDocumentModified::Check);
    connect(&editor, &Editor::shownDocumentChanged, this, &TDocumentModified::Check);
    connect(&editor, &Editor::documentsChanged, this, &TDocumentModified::DocumentsChanged);
}

bool TDocumentModified::IsModified(qulonglong document) const {
    // A document that is no longer open counts as unmodified.
    if (!fEditor.documents().contains(document)) return false;
    const QString text = document == fEditor.shownDocument() ? fEditor.content() : fEditor.documentContent(document);
    // Without a saved text the comparison is with an empty one, so a new document is modified once
    // it holds text.
    return text != fSaved.value(document);
}

void TDocumentModified::SetSavedText(qulonglong document, const QString& text) {
    fSaved.insert(document, text);
    Check(document);
}

void TDocumentModified::Check(qulonglong document) {
    const bool modified = IsModified(document);
    // An unknown document counts as unmodified, so its first check is silent unless it differs.
    if (fModified.value(document, false) == modified) return;
    // Stored before the signal, so that a slot that leads back here finds the new state.
    fModified.insert(document, modified);
    emit Changed(document, modified);
}

void TDocumentModified::DocumentsChanged() {
    const QList<qulonglong> documents = fEditor.documents();
    // Closed documents are forgotten without a Changed signal.
    fSaved.removeIf([&](const auto& entry) { return !documents.contains(entry.key()); });
    fModified.removeIf([&](const auto& entry) { return !documents.contains(entry.key()); });
}

}  // namespace KestroExample
