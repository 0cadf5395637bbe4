// What the example window puts into the editor from its own knowledge: bookmarks in the
// gutter, the way through a compare's differences, completion of C++ keywords and
// snippets, and the trailing-whitespace check.
#include "EditorWindow.h"

#include "Bookmarks.h"
#include "CppCompletion.h"
#include "Differences.h"
#include "WhitespaceProblems.h"

#include "widget/KestroEditorWidget.h"

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace KestroExample {

void TEditorWindow::AddAnnotations() {
    QMenu* go = menuBar()->addMenu(QStringLiteral("&Go"));
    fBookmarks = new TBookmarks(*fEditor, *go, this);
    go->addSeparator();
    fDifferences = new TDifferences(*fEditor, *go, *statusBar(), this);
    fWhitespace = new TWhitespaceProblems(*fEditor, this);
    UseCppCompletion(*fEditor);
}

void TEditorWindow::AnnotationsAfterView() {
    if (fDifferences != nullptr) fDifferences->ViewChanged();
    if (fWhitespace != nullptr) fWhitespace->Check();
}

}  // namespace KestroExample
