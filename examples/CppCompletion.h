// The example editor's own completion source: C++ keywords, and snippets for the common
// statements (for, if, while, switch, class, ...) whose parts Tab walks through. It shows
// how an application answers the editor's requests; a real one would ask its language
// service here, now or from its callback later.
#pragma once

#include "widget/EditorAnnotations.h"

#include <QList>

namespace KestroQt {
class TKestroEditorWidget;
}

namespace KestroExample {

/// The items offered in C++ documents: the snippets first, then the keywords (one of a
/// snippet's name only as the snippet).
[[nodiscard]] QList<KestroQt::TCompletionEntry> CppCompletions();

/// Makes `editor` offer CppCompletions() in C++ documents.
void UseCppCompletion(KestroQt::TKestroEditorWidget& editor);

}  // namespace KestroExample
