// The widget's signature help and completion details: the component's replies with Qt's texts.
#include "widget/KestroEditorWidget.h"
#include "widget/WidgetCalls.h"

#include "component/KestroEditor.h"
#include "platform/qt/QtText.h"

#include <algorithm>
#include <exception>

namespace KestroQt {

// Carries requests from the component's assist layer to sources written with Qt types, and their
// answers back. A setter wraps the application's source in a handler and registers it for a
// language; when that handler runs, it moves the reply into an answer object and calls the source
// with the query. The source replies through answer(), which converts the Qt strings and passes
// them to the reply. A refused registration is kept in lastError(), a refused answer goes to Qt's
// log.
TSignatureHelpAnswer::TSignatureHelpAnswer(Kestroeditor::TSignatureHelpReply reply) : fReply(std::move(reply)), fQuery(QueryOf(fReply.Request())) {}

bool TSignatureHelpAnswer::answer(const QList<TSignatureInfo>& signatures, int activeSignature, int activeParameter) {
    Kestroeditor::TSignatureHelp help;
    help.Signatures.reserve(static_cast<std::size_t>(signatures.size()));
    for (const TSignatureInfo& signature : signatures) {
        Kestroeditor::TSignature& entry = help.Signatures.emplace_back();
        entry.Label = ToU16String(signature.label);
        entry.Documentation = ToU16String(signature.documentation);
        entry.ActiveParameter = signature.activeParameter;
        entry.Parameters.reserve(static_cast<std::size_t>(signature.parameters.size()));
        for (const TSignatureParameterInfo& parameter : signature.parameters) {
            Kestroeditor::TSignatureParameter& converted = entry.Parameters.emplace_back(ToU16String(parameter.label), ToU16String(parameter.documentation));
            converted.Start = parameter.start;
            converted.End = parameter.end;
        }
    }
    // A negative index becomes 0 before the cast; -1 cast directly would turn into 4294967295.
    help.ActiveSignature = static_cast<std::uint32_t>(std::max(0, activeSignature));
    help.ActiveParameter = static_cast<std::uint32_t>(std::max(0, activeParameter));
    bool sent = false;
    // True needs both a call without EAnnotationError and a reply that itself returned true. The
    // && reads sent after the call has run; exceptions of other types pass through to the caller.
    return RefusingWithWarning<Kestroeditor::EAnnotationError>("a signature help answer", [&] { sent = fReply.Answer(help); }) && sent;
}

// The query is read from the member because the parameter has been moved from by then. Members are
// initialised in declaration order, so fReply has to be declared before fQuery.
TCompletionDetailsAnswer::TCompletionDetailsAnswer(Kestroeditor::TCompletionResolveReply reply)
    : fReply(std::move(reply)), fQuery(QueryOf(fReply.Request())) {}

bool TCompletionDetailsAnswer::answer(const QString& detail, const QString& documentation) {
    bool sent = false;
    return RefusingWithWarning<Kestroeditor::EAnnotationError>("a completion details answer", [&] {
               sent = fReply.Answer({ToU16String(detail), ToU16String(documentation)});
           }) && sent;
}

bool TKestroEditorWidget::setSignatureHelpSource(const QString& language, TSignatureHelpSource source, const QString& triggerCharacters,
                                                 const QString& retriggerCharacters) {
    Kestroeditor::TSignatureHelpHandler handler;
    // An empty source is not wrapped: the handler stays empty and is still passed to the component
    // below.
    if (source)
        handler = [source = std::move(source)](Kestro::TObject&, const Kestroeditor::TAssistRequest&, Kestroeditor::TSignatureHelpReply reply) {
            TSignatureHelpAnswer answer(std::move(reply));
            source(answer.query(), answer);
        };
    return Refusing<std::exception>("setSignatureHelpSource", [&] {
        editor().Assist().SetSignatureHelpHandler(ToU16String(language), std::move(handler), ToU16String(triggerCharacters),
                                                  ToU16String(retriggerCharacters));
    });
}

bool TKestroEditorWidget::setCompletionDetailsSource(const QString& language, TCompletionDetailsSource source) {
    Kestroeditor::TCompletionResolveHandler handler;
    if (source)
        handler = [source = std::move(source)](Kestro::TObject&, const Kestroeditor::TAssistRequest&, Kestroeditor::TCompletionResolveReply reply) {
            TCompletionDetailsAnswer answer(std::move(reply));
            source(answer.query(), answer);
        };
    // The handler is moved into the component inside the call, so the lambda can run only once
    // with a usable handler.
    return Refusing<std::exception>("setCompletionDetailsSource",
                                    [&] { editor().Assist().SetCompletionResolveHandler(ToU16String(language), std::move(handler)); });
}

}  // namespace KestroQt
