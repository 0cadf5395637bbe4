/*
 * Turns the component's completion and hover requests into Qt-typed queries, and Qt-typed answers
 * back into the component's types. Each answer object takes over a reply and copies its request
 * into a query once, at construction. Its answer() then builds the component's value and passes it
 * to that reply.
 */
#include "widget/EditorAnnotations.h"

#include "platform/qt/QtText.h"
#include "widget/WidgetCalls.h"

namespace KestroQt {

TAssistQuery QueryOf(const Kestroeditor::TAssistRequest& request) {
    TAssistQuery query;
    query.id = static_cast<int>(request.Id);
    query.language = ToQString(request.Language);
    query.line = request.Line;
    query.column = request.Column;
    query.word = ToQString(request.Word);
    query.wordStartColumn = request.WordStartColumn;
    query.wordEndColumn = request.WordEndColumn;
    query.triggerCharacter = ToQString(request.TriggerCharacter);
    query.retrigger = request.Retrigger;
    query.completionId = static_cast<int>(request.CompletionId);
    query.itemIndex = static_cast<int>(request.ItemIndex);
    return query;
}

// The query is read from fReply, not from the parameter, which has been moved from by then; this
// relies on fReply being declared before fQuery.
TCompletionAnswer::TCompletionAnswer(Kestroeditor::TCompletionReply reply) : fReply(std::move(reply)), fQuery(QueryOf(fReply.Request())) {}

bool TCompletionAnswer::answer(const QList<TCompletionEntry>& items) {
    std::vector<Kestroeditor::TCompletionItem> converted;
    converted.reserve(static_cast<std::size_t>(items.size()));
    for (const TCompletionEntry& item : items) {
        Kestroeditor::TCompletionItem& entry = converted.emplace_back();
        entry.Label = ToU16String(item.label);
        entry.Kind = item.kind;
        entry.InsertText = ToU16String(item.insertText);
        entry.InsertAsSnippet = item.snippet;
        entry.Detail = ToU16String(item.detail);
        entry.Documentation = ToU16String(item.documentation);
    }
    // Stays false if Answer throws, so true needs both no refusal and a reply that reports the
    // items as sent.
    bool sent = false;
    return RefusingWithWarning<Kestroeditor::EAnnotationError>("a completion answer", [&] { sent = fReply.Answer(converted); }) && sent;
}

THoverAnswer::THoverAnswer(Kestroeditor::THoverReply reply) : fReply(std::move(reply)), fQuery(QueryOf(fReply.Request())) {}

bool THoverAnswer::answer(const QStringList& markdown, std::optional<TTextRange> range) {
    Kestroeditor::THover hover;
    for (const QString& paragraph : markdown) hover.Contents.push_back(ToU16String(paragraph));
    // Without a range the optional is passed on empty, and an empty markdown list likewise leaves
    // Contents empty.
    hover.Range = range;
    bool sent = false;
    return RefusingWithWarning<Kestroeditor::EAnnotationError>("a hover answer", [&] { sent = fReply.Answer(hover); }) && sent;
}

}  // namespace KestroQt
