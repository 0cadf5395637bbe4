/*
 * Builds one list of C++ completions from two constant tables and registers a source that answers
 * requests for "cpp" with it. The snippets go in first, because the keywords are then checked
 * against what the list already holds. The list is built once and serves every editor this is used
 * on.
 */
#include "CppCompletion.h"

#include "widget/KestroEditorWidget.h"

#include <algorithm>

namespace KestroExample {
namespace {

// The fields are read as Latin-1, so characters outside it would come out wrong.
struct TSnippet {
    // Also compared with the keywords: a label equal to one takes its place in the list.
    const char* Label;
    // Used twice: as the text to insert, and inside a Markdown code block that shows it, tab stops
    // included.
    const char* Body;
    const char* Detail;
};

// Tab stops: ${1:name} is a placeholder, $0 where the cursor ends.
constexpr TSnippet Snippets[] = {
    {"for", "for (${1:int} ${2:i} = 0; $2 < ${3:count}; ++$2) {\n\t$0\n}", "for loop"},
    {"forr", "for (${1:auto}& ${2:item} : ${3:items}) {\n\t$0\n}", "range-based for loop"},
    {"if", "if (${1:condition}) {\n\t$0\n}", "if statement"},
    {"ifelse", "if (${1:condition}) {\n\t$2\n} else {\n\t$0\n}", "if-else statement"},
    {"while", "while (${1:condition}) {\n\t$0\n}", "while loop"},
    {"switch", "switch (${1:value}) {\ncase ${2:label}:\n\t$0\n\tbreak;\ndefault:\n\tbreak;\n}", "switch statement"},
    {"class", "class ${1:Name} {\npublic:\n\t${1}();\n\t~${1}();\n\nprivate:\n\t$0\n};", "class with constructor and destructor"},
    {"struct", "struct ${1:Name} {\n\t$0\n};", "struct"},
    {"main", "int main(int argc, char** argv) {\n\t$0\n\treturn 0;\n}", "main function"},
    {"try", "try {\n\t$1\n} catch (const ${2:std::exception}& ${3:error}) {\n\t$0\n}", "try-catch block"},
};

// Keywords that are snippet labels too, such as "for" and "class", can stay in this table, as
// CppCompletions leaves them out. The others are offered in the order given here.
constexpr const char* Keywords[] = {
    "alignas", "alignof", "auto", "bool", "break", "case", "catch", "char", "char16_t", "char32_t", "char8_t", "class", "co_await",
    "co_return", "co_yield", "concept", "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "decltype",
    "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "nullptr", "operator", "private",
    "protected", "public", "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
    "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while",
};

}  // namespace

// Gives the ten snippets, then each keyword whose name is not yet taken.
QList<KestroQt::TCompletionEntry> CppCompletions() {
    QList<KestroQt::TCompletionEntry> items;
    for (const TSnippet& snippet : Snippets)
        items.append({QString::fromLatin1(snippet.Label), Kestroeditor::ckSnippet, QString::fromLatin1(snippet.Body), true,
                      QString::fromLatin1(snippet.Detail), QStringLiteral("```cpp\n%1\n```").arg(QString::fromLatin1(snippet.Body))});
    // A keyword with a snippet of its name is offered as the snippet only.
    for (const char* keyword : Keywords) {
        const QString label = QString::fromLatin1(keyword);
        // Whole labels are compared, so "do" is not held back by "double". As the list grows with
        // each keyword, one written twice in the table would also be added once.
        if (std::none_of(items.begin(), items.end(), [&](const KestroQt::TCompletionEntry& item) { return item.label == label; }))
            items.append({label, Kestroeditor::ckKeyword});
    }
    return items;
}

void UseCppCompletion(KestroQt::TKestroEditorWidget& editor) {
    // Built at the first call and kept until the program ends. Being static, it needs no capture
    // in the lambda below, and it is still there when a request comes long after this function has
    // returned.
    static const QList<KestroQt::TCompletionEntry> items = CppCompletions();
    // The query is not looked at: each request gets the whole list, at once.
    editor.setCompletionSource(QStringLiteral("cpp"), [](const KestroQt::TAssistQuery&, KestroQt::TCompletionAnswer answer) {
        answer.answer(items);
    });
}

}  // namespace KestroExample
