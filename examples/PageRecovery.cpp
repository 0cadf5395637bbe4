// The example window and the editor's page: when the page is lost (its renderer killed
// or crashed) the status bar says so until it is back; when the editor stops reloading
// it, the status bar says so for good, and the document can still be saved.
#include "EditorWindow.h"

#include "widget/KestroEditorWidget.h"

#include <cstdio>

namespace KestroExample {

void TEditorWindow::FollowPage() {
    using Editor = KestroQt::TKestroEditorWidget;
    connect(fEditor, &Editor::pageLost, this, [this](const QString& why) {
        ShowMessage(QStringLiteral("The editor page was lost (%1) and is loading again\u2026").arg(why));
    });
    connect(fEditor, &Editor::pageRestored, this, [this] {
        // The editor restores the document, the view and its own options; the window's
        // options for the diff view go to the new page again.
        ApplyViewOptions();
        ShowMessage(QStringLiteral("The editor page is back, with the document as it was."), QString(), 6000);
    });
    connect(fEditor, &Editor::pageAbandoned, this, [this](const QString& why) {
        const QString text =
            QStringLiteral("The editor page failed again and again and is not loaded any more (%1). "
                           "Save the document (File \u203A Save As\u2026) and restart the editor.")
                .arg(why);
        ShowMessage(text);
        if (fQuiet) std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    });
}

bool TEditorWindow::SyncWithPage() {
    if (fEditor->sync()) return true;
    ShowMessage(QStringLiteral("The editor did not answer: its last edits may be missing."));
    return false;
}

}  // namespace KestroExample
