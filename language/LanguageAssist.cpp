// TLanguageClient: signature help (textDocument/signatureHelp) and the details of the
// selected completion item (completionItem/resolve), for servers that offer them.
#include "language/LanguageClient.h"

#include "language/LanguageClientPrivate.h"

#include <QJsonArray>

#include <algorithm>

namespace KestroQt {

namespace {

/// The single characters of a capability's list, or `fallback` when it has none.
QString CharactersOf(const QJsonValue& list, const QString& fallback) {
    // An empty list is taken at its word and gives no characters; the fallback is for a server
    // that sends no list at all.
    if (!list.isArray()) return fallback;
    QString characters;
    for (const QJsonValue& each : list.toArray()) {
        const QString text = each.toString();
        // Entries of several UTF-16 units and repeats are dropped: ["(", ",", "(", "::"] gives
        // "(,".
        if (text.size() == 1 && !characters.contains(text)) characters += text;
    }
    return characters.left(32);
}

/// The server's signature help, cut to what the editor takes (Kestroeditor::MostSignatures,
/// MostSignatureParameters, LongestSignatureText): documentation goes first, then signatures.
QList<TSignatureInfo> SignaturesOf(const QJsonArray& signatures) {
    QList<TSignatureInfo> infos;
    qsizetype units = 0;
    const qsizetype budget = qsizetype(Kestroeditor::LongestSignatureText);
    for (const QJsonValue& value : signatures) {
        if (infos.size() == qsizetype(Kestroeditor::MostSignatures)) break;
        const QJsonObject object = value.toObject();
        TSignatureInfo info(object.value(QStringLiteral("label")).toString());
        if (info.label.isEmpty()) continue;
        info.documentation = DocumentationOf(object.value(QStringLiteral("documentation")));
        // A field that is there but holds no number, such as null, becomes -1; without the field
        // the default of TSignatureInfo stands.
        if (object.contains(QStringLiteral("activeParameter"))) info.activeParameter = object.value(QStringLiteral("activeParameter")).toInt(-1);
        qsizetype own = info.label.size();
        for (const QJsonValue& parameterValue : object.value(QStringLiteral("parameters")).toArray()) {
            if (info.parameters.size() == qsizetype(Kestroeditor::MostSignatureParameters)) break;
            const QJsonObject parameter = parameterValue.toObject();
            const QJsonValue label = parameter.value(QStringLiteral("label"));
            TSignatureParameterInfo entry;
            if (label.isArray()) {
                // Offsets into the signature's label, in UTF-16 units (the protocol's default).
                entry.start = label.toArray().at(0).toInt();
                entry.end = label.toArray().at(1).toInt();
                // In "f(int a)", which has 8 units, [2, 7] marks "int a". An array that is too
                // short reads as zeros and fails the last test. The entry is emptied but still
                // appended, so the parameters after it keep their positions for activeParameter.
                if (entry.start < 0 || entry.end > info.label.size() || entry.start >= entry.end) entry = {};
            } else {
                entry.label = label.toString();
            }
            entry.documentation = DocumentationOf(parameter.value(QStringLiteral("documentation")));
            own += entry.label.size() + entry.documentation.size();
            info.parameters.append(std::move(entry));
        }
        own += info.documentation.size();
        // Were the budget 1000 with 900 used, a signature of 60 units of labels and 200 of
        // documentation would not fit whole (1160), but would without its documentation (960).
        if (units + own > budget) {
            // Without its documentation, if that fits.
            own -= info.documentation.size();
            info.documentation.clear();
            for (TSignatureParameterInfo& parameter : info.parameters) {
                own -= parameter.documentation.size();
                parameter.documentation.clear();
            }
            // Stops at the first signature whose labels alone are too long, so the result has no
            // signature cut in the middle.
            if (units + own > budget) break;
        }
        units += own;
        infos.append(std::move(info));
    }
    return infos;
}

}  // namespace

void TLanguageClient::SetAssistSources(TEditor& attached, bool on) {
    if (!attached.editor) return;
    TKestroEditorWidget& editor = *attached.editor;
    const QJsonObject capabilities = fServer->capabilities();
    const QJsonValue signatureHelp = capabilities.value(QStringLiteral("signatureHelpProvider"));
    // Turning the sources off and a server without the capability take the same path below: an
    // empty source replaces whatever was set for the language.
    const bool signatures = on && signatureHelp.isObject();
    const bool resolving = on && capabilities.value(QStringLiteral("completionProvider")).toObject().value(QStringLiteral("resolveProvider")).toBool();
    const QString triggers = CharactersOf(signatureHelp.toObject().value(QStringLiteral("triggerCharacters")), QStringLiteral("(,"));
    const QString retriggers = CharactersOf(signatureHelp.toObject().value(QStringLiteral("retriggerCharacters")), QStringLiteral(")"));
    // The sources keep this pointer beyond the call. It stays good while fEditors grows, since the
    // entries are held by unique_ptr; detach and the destructor call this method with `on` false
    // before the entry goes.
    TEditor* which = &attached;
    for (const QString& language : fLanguages) {
        if (signatures) {
            editor.setSignatureHelpSource(language, [this, which](const TAssistQuery& query, TSignatureHelpAnswer answer) {
                SignatureHelp(*which, query, std::move(answer));
            }, triggers, retriggers);
        } else {
            editor.setSignatureHelpSource(language, {});
        }
        if (resolving) {
            editor.setCompletionDetailsSource(language, [this, which](const TAssistQuery& query, TCompletionDetailsAnswer answer) {
                ResolveCompletion(*which, query, std::move(answer));
            });
        } else {
            editor.setCompletionDetailsSource(language, {});
        }
    }
}

void TLanguageClient::SignatureHelp(TEditor& editorEntry, const TAssistQuery& query, TSignatureHelpAnswer answer) {
    // The "(" that asks must have reached the server first.
    AfterSync(editorEntry, [this, query, answer](TEditor& attached) mutable {
        // The answer may have been given up while the change was on its way, and then no request
        // is sent.
        if (answer.isPending()) SignatureHelpNow(attached, query, std::move(answer));
    });
}

void TLanguageClient::SignatureHelpNow(TEditor& attached, const TAssistQuery& query, TSignatureHelpAnswer answer) {
    TDocument* document = Shown(attached);
    if (!document) {
        answer.answer({});
        return;
    }
    // The protocol's kinds: 2 for a typed trigger character, 3 for a change of the content, 1 for
    // a call by the user. The character wins, so a "," typed while help is open sends kind 2 with
    // isRetrigger true.
    const int triggerKind = !query.triggerCharacter.isEmpty() ? 2 : query.retrigger ? 3 : 1;
    QJsonObject context{{QStringLiteral("triggerKind"), triggerKind}, {QStringLiteral("isRetrigger"), query.retrigger}};
    if (!query.triggerCharacter.isEmpty()) context.insert(QStringLiteral("triggerCharacter"), query.triggerCharacter);
    const QJsonObject params{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), document->uri}}},
                             {QStringLiteral("position"), PositionOf({query.line, query.column})},
                             {QStringLiteral("context"), context}};
    const int id = Positional(attached, QStringLiteral("textDocument/signatureHelp"), params, [answer](const TLanguageServer::TAnswer& reply) mutable {
        // A result that is not an object, null for one, reads as an empty object and so gives an
        // empty list of signatures.
        const QJsonObject help = reply.result.toObject();
        const QList<TSignatureInfo> signatures = SignaturesOf(help.value(QStringLiteral("signatures")).toArray());
        answer.answer(signatures, help.value(QStringLiteral("activeSignature")).toInt(), help.value(QStringLiteral("activeParameter")).toInt());
    });
    // No request went out, so no reply will come to complete the answer; it is completed here with
    // nothing.
    if (id == 0) {
        answer.answer({});
        return;
    }
    // The answer can outlive the client, hence the QPointer: a cancellation after the client is
    // gone does nothing.
    answer.onCancelled([self = QPointer<TLanguageClient>(this), id] {
        if (self) self->fServer->cancel(id);
    });
}

void TLanguageClient::ResolveCompletion(TEditor& attached, const TAssistQuery& query, TCompletionDetailsAnswer answer) {
    TDocument* document = Shown(attached);
    // Only an item of the list on show: the list of an older request is gone.
    if (!document || document->completionQuery != query.completionId || query.itemIndex >= document->completionItems.size()) {
        answer.answer({}, {});
        return;
    }
    // The item goes back as the server sent it, because a server may keep data of its own in it to
    // find the details again.
    const QJsonObject item = document->completionItems.at(query.itemIndex);
    const int id = fServer->request(QStringLiteral("completionItem/resolve"), item, [answer](const TLanguageServer::TAnswer& reply) mutable {
        if (!reply.ok()) {
            answer.answer({}, {});
            return;
        }
        const TCompletionEntry entry = EntryOf(reply.result.toObject());
        // Cut to what the editor takes: the detail whole, the documentation after it.
        const qsizetype most = qsizetype(Kestroeditor::LongestCompletionDetails);
        // With a limit of 1000, a detail of 300 units leaves 700 for the documentation, and one of
        // 1200 is cut to 1000 and leaves none. Cutting the detail first keeps the remainder from
        // going below zero, where left() would return the whole text.
        const QString detail = entry.detail.left(most);
        answer.answer(detail, entry.documentation.left(most - detail.size()));
    });
    if (id == 0) {
        answer.answer({}, {});
        return;
    }
    // The selection moved on: the server may stop, and its late answer goes nowhere.
    answer.onCancelled([self = QPointer<TLanguageClient>(this), id] {
        if (self) self->fServer->cancel(id);
    });
}

}  // namespace KestroQt
