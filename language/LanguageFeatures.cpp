// TLanguageClient: diagnostics, completion, hover, navigation and formatting.
#include "language/LanguageClient.h"

#include "language/LanguageClientPrivate.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace KestroQt {

namespace {

// AddActions registers the actions under these ids and ActionNow compares the triggered id with
// them, so both must use the same constants. The action table in AddActions holds references to
// them, which works because they live as long as the program.
const QString GoToDefinitionId = QStringLiteral("language.goToDefinition");
const QString GoToDeclarationId = QStringLiteral("language.goToDeclaration");
const QString FindReferencesId = QStringLiteral("language.findReferences");
const QString RenameId = QStringLiteral("language.rename");
const QString FormatId = QStringLiteral("language.formatDocument");

// The protocol counts from 1 (error) to 4 (hint). Error is the fallback: a severity of 1, of 0 or
// of 7 all give dsError, so an unknown value is shown rather than lost.
TDiagnosticSeverity SeverityOf(int severity) {
    switch (severity) {
    case 2: return Kestroeditor::dsWarning;
    case 3: return Kestroeditor::dsInformation;
    case 4: return Kestroeditor::dsHint;
    default: return Kestroeditor::dsError;
    }
}

/// The protocol's CompletionItemKind (1 to 25) as the editor's.
TCompletionItemKind KindOf(int kind) {
    using K = TCompletionItemKind;
    // The order is the protocol's numbering and must stay so: the entry at index i is kind i + 1.
    // Kind 3 reads kinds[2], a function; an entry put in the middle would shift every kind after
    // it.
    static constexpr K kinds[] = {K::ckText,     K::ckMethod,   K::ckFunction,  K::ckConstructor, K::ckField,
                                  K::ckVariable, K::ckClass,    K::ckInterface, K::ckModule,      K::ckProperty,
                                  K::ckUnit,     K::ckValue,    K::ckEnum,      K::ckKeyword,     K::ckSnippet,
                                  K::ckColor,    K::ckFile,     K::ckReference, K::ckFolder,      K::ckEnumMember,
                                  K::ckConstant, K::ckStruct,   K::ckEvent,     K::ckOperator,    K::ckTypeParameter};
    // The range is tested before the table is read. An item without a kind arrives here as 0 and
    // becomes plain text.
    return kind >= 1 && kind <= 25 ? kinds[kind - 1] : K::ckText;
}


// The protocol's document identifier, which the requests below put under "textDocument".
QJsonObject TextDocument(const QString& uri) {
    return QJsonObject{{QStringLiteral("uri"), uri}};
}

// Takes both shapes a server may answer documentSymbol with: the nested one, with a range and
// children of its own, and the flat one, whose range sits inside a location. A flat symbol has no
// children, so the recursion ends at once.
TLspSymbol SymbolOf(const QJsonObject& object) {
    TLspSymbol symbol;
    symbol.name = object.value(QStringLiteral("name")).toString();
    symbol.detail = object.value(QStringLiteral("detail")).toString();
    symbol.kind = object.value(QStringLiteral("kind")).toInt();
    // The presence of "location" tells the shapes apart. A missing range gives an empty object,
    // and PlaceOf is then handed undefined values.
    const QJsonObject range = object.contains(QStringLiteral("location"))
                                  ? object.value(QStringLiteral("location")).toObject().value(QStringLiteral("range")).toObject()
                                  : object.value(QStringLiteral("range")).toObject();
    symbol.start = PlaceOf(range.value(QStringLiteral("start")));
    symbol.end = PlaceOf(range.value(QStringLiteral("end")));
    for (const QJsonValue& child : object.value(QStringLiteral("children")).toArray()) symbol.children.append(SymbolOf(child.toObject()));
    return symbol;
}

}  // namespace

QString DocumentationOf(const QJsonValue& documentation) {
    // A plain string is passed on unchanged; only markup goes through MarkdownOf, whose pieces are
    // joined by a blank line so that each stays a markdown paragraph of its own.
    if (documentation.isString()) return documentation.toString();
    return MarkdownOf(documentation).join(QStringLiteral("\n\n"));
}

// An item without a label gives an entry with an empty label instead of a failure;
// RequestCompletion leaves such entries out.
TCompletionEntry EntryOf(const QJsonObject& item) {
    TCompletionEntry entry;
    entry.label = item.value(QStringLiteral("label")).toString().trimmed();
    entry.kind = KindOf(item.value(QStringLiteral("kind")).toInt());
    const QJsonObject textEdit = item.value(QStringLiteral("textEdit")).toObject();
    // The text of a textEdit wins over insertText, as the protocol asks. Only its text is taken,
    // not its range. With neither present insertText stays empty.
    entry.insertText = textEdit.contains(QStringLiteral("newText")) ? textEdit.value(QStringLiteral("newText")).toString()
                                                                     : item.value(QStringLiteral("insertText")).toString();
    // 2 is the protocol's snippet format; a missing format reads as 0 and so as plain text.
    entry.snippet = item.value(QStringLiteral("insertTextFormat")).toInt() == 2;
    entry.detail = item.value(QStringLiteral("detail")).toString().trimmed();
    // A detail of snippet syntax (some servers put the insert text there) reads as text.
    if (entry.detail.contains(QStringLiteral("${")) || entry.detail.contains(QLatin1Char('$'))) {
        entry.detail = PlainTextOfSnippet(entry.detail);
    }
    // A snippet the server gave no detail for shows its own text without the snippet syntax, so
    // the list still tells what would be inserted.
    if (entry.detail.isEmpty() && entry.snippet) entry.detail = PlainTextOfSnippet(entry.insertText);
    entry.documentation = DocumentationOf(item.value(QStringLiteral("documentation")));
    return entry;
}

void TLanguageClient::AfterSync(TEditor& attached, std::function<void(TEditor&)> then) {
    // A weak pointer is kept instead of the reference: the entry or the widget may be gone before
    // the timer fires. The timer has the client as its context, so nothing runs once the client is
    // destroyed.
    QPointer<TKestroEditorWidget> editor = attached.editor;
    if (!editor) return;
    QTimer::singleShot(0, this, [this, editor, then = std::move(then)] {
        if (!editor) return;
        // Waits for the page, with a limit of 1000, so the code after it cannot count on the
        // widget still being there and tests the pointer again.
        editor->sync(1000);
        if (!editor) return;
        // The entry is looked up anew, since the editor may have been detached in the meantime;
        // `then` is dropped in that case, so a caller that owes an answer cannot rely on it
        // running.
        if (TEditor* attached = Find(*editor)) then(*attached);
    });
}

// The pointer leads into the editor's hash of documents and holds only until that hash changes.
// Callbacks therefore keep the widget and the document number, and ask here each time an answer
// arrives.
TLanguageClient::TDocument* TLanguageClient::DocumentOf(const QPointer<TKestroEditorWidget>& editor, qulonglong document) const {
    TEditor* attached = editor ? Find(*editor) : nullptr;
    if (!attached) return nullptr;
    const auto found = attached->documents.find(document);
    return found == attached->documents.end() ? nullptr : &*found;
}

// Gives false so that callers can return it directly, or write `id != 0 || Refuse(...)`, where the
// error is set only if no request went.
bool TLanguageClient::Refuse(const QString& why) {
    fLastError = why;
    return false;
}

// Each notification replaces the whole list of its URI, so an empty array clears the document's
// diagnostics. The list is stored first and then pushed only to editors that have the document on
// show; elsewhere it waits until ShowDiagnostics is called for it.
void TLanguageClient::PublishDiagnostics(const QJsonObject& params) {
    const QString uri = params.value(QStringLiteral("uri")).toString();
    const QJsonArray diagnostics = params.value(QStringLiteral("diagnostics")).toArray();
    QList<TDiagnosticItem> items;
    const auto most = std::min<qsizetype>(diagnostics.size(), qsizetype(Kestroeditor::MostDiagnosticsPerOwner));
    items.reserve(most);
    qsizetype textLength = 0;
    for (qsizetype i = 0; i < most; ++i) {
        const QJsonObject object = diagnostics[i].toObject();
        const QJsonObject range = object.value(QStringLiteral("range")).toObject();
        const TLspPlace start = PlaceOf(range.value(QStringLiteral("start")));
        const TLspPlace end = PlaceOf(range.value(QStringLiteral("end")));
        TDiagnosticItem item;
        // The default of 1 makes a diagnostic without a severity an error, the same outcome
        // SeverityOf gives unknown values.
        item.severity = SeverityOf(object.value(QStringLiteral("severity")).toInt(1));
        item.range = TTextRange{start.line, start.column, end.line, end.column};
        item.message = object.value(QStringLiteral("message")).toString().left(qsizetype(Kestroeditor::LongestDiagnosticText) / 2);
        // A diagnostic that names no source is shown under the server's own name.
        item.source = object.value(QStringLiteral("source")).toString(fOwner).left(256);
        // The protocol allows a number or a string here: 42 becomes "42", and an absent code an
        // empty string.
        const QJsonValue code = object.value(QStringLiteral("code"));
        item.code = (code.isDouble() ? QString::number(code.toInt()) : code.toString()).left(256);
        // The editor takes a bounded total of text per owner: a flood is cut, not refused.
        textLength += item.message.size() + item.source.size() + item.code.size();
        // The item that crosses the total is left out together with those after it; the ones
        // gathered before it are still shown.
        if (textLength > qsizetype(Kestroeditor::LongestDiagnosticsText) / 2) break;
        items.append(std::move(item));
    }
    // The places are stored as the server gave them and fitted to the text only when shown,
    // because the text may differ by then.
    fDiagnostics.insert(uri, items);
    for (auto& attached : fEditors) {
        for (auto document = attached->documents.begin(); document != attached->documents.end(); ++document) {
            if (document->uri == uri && document.key() == attached->shown) ShowDiagnostics(*attached, document.key());
        }
    }
}

void TLanguageClient::ShowDiagnostics(TEditor& attached, qulonglong document) {
    // The line count and line texts read below belong to the document on show, so for another
    // document the places would be fitted to the wrong text.
    if (!attached.editor || attached.editor->shownDocument() != document) return;
    const auto found = attached.documents.find(document);
    // A document that is no longer served gets an empty list, which takes its old diagnostics off
    // the editor. The list is a copy, so the fitting below leaves fDiagnostics as it was.
    QList<TDiagnosticItem> items = found == attached.documents.end() ? QList<TDiagnosticItem>() : fDiagnostics.value(found->uri);
    // The server's places are in the text it was last told of, and some servers end a
    // range past its line: each is kept within the editor's text, which refuses a list
    // with a place outside it.
    TKestroEditorWidget& editor = *attached.editor;
    const int lineCount = editor.lineCount();
    // Remembers the last column of each line already looked at, so that many diagnostics on one
    // line fetch its text once.
    QHash<int, int> lineEnds;
    // Lines and columns count from 1, and the column just behind the last character is allowed: on
    // a line of 5 characters, column 9 becomes 6 and column 0 becomes 1.
    const auto clamp = [&](std::int32_t& line, std::int32_t& column) {
        line = std::clamp<std::int32_t>(line, 1, lineCount);
        auto end = lineEnds.find(line);
        if (end == lineEnds.end()) end = lineEnds.insert(line, int(editor.line(line).size()) + 1);
        column = std::clamp<std::int32_t>(column, 1, *end);
    };
    for (TDiagnosticItem& item : items) {
        clamp(item.range.StartLine, item.range.StartColumn);
        clamp(item.range.EndLine, item.range.EndColumn);
        // A range whose end lies before its start shrinks to an empty one at the start: 8:5 to 7:9
        // becomes 8:5 to 8:5.
        if (item.range.EndLine < item.range.StartLine ||
            (item.range.EndLine == item.range.StartLine && item.range.EndColumn < item.range.StartColumn)) {
            item.range.EndLine = item.range.StartLine;
            item.range.EndColumn = item.range.StartColumn;
        }
    }
    if (!editor.setDiagnostics(fOwner, items)) qWarning("%s: diagnostics refused: %s", qPrintable(fOwner), qPrintable(editor.lastError()));
}

// Reads the server's capabilities, so it has to run once they are known; before that the only
// completion trigger would be the dot.
void TLanguageClient::SetSources(TEditor& attached) {
    if (!attached.editor) return;
    QString triggers = QStringLiteral(".");
    const QJsonArray serverTriggers =
        fServer->capabilities().value(QStringLiteral("completionProvider")).toObject().value(QStringLiteral("triggerCharacters")).toArray();
    for (const QJsonValue& trigger : serverTriggers) {
        const QString text = trigger.toString();
        // The editor takes the triggers as one string of characters, so only single characters are
        // added, each once. A server that lists "." itself changes nothing.
        if (text.size() == 1 && !triggers.contains(text)) triggers += text;
    }
    // The sources keep this plain pointer, so they must be taken from the editor before the entry
    // is destroyed. fEditors holds entries through unique_ptr, so its growth does not move them.
    TEditor* which = &attached;
    for (const QString& language : fLanguages) {
        attached.editor->setCompletionSource(language, [this, which](const TAssistQuery& query, TCompletionAnswer answer) {
            Complete(*which, query, std::move(answer));
        }, triggers);
        attached.editor->setHoverSource(language, [this, which](const TAssistQuery& query, THoverAnswer answer) {
            Hover(*which, query, std::move(answer));
        });
    }
    SetAssistSources(attached, true);
}

void TLanguageClient::Complete(TEditor& attached, const TAssistQuery& query, TCompletionAnswer answer) {
    // The callback has its own copy of `answer`; the copy left here serves for the empty answer
    // and for the cancel handler.
    const int id = AskSynced(attached, query, [answer](const QList<TCompletionEntry>& entries) mutable { answer.answer(entries); });
    // Nothing went to the server, so the callback will not run; the empty answer ends the editor's
    // request.
    if (id == 0) {
        answer.answer({});
        return;
    }
    const qulonglong number = attached.shown;
    const QPointer<TKestroEditorWidget> editor = attached.editor;
    // The editor may give the request up after the client is gone.
    answer.onCancelled([self = QPointer<TLanguageClient>(this), editor, number] {
        if (!self) return;
        TDocument* asked = self->DocumentOf(editor, number);
        if (!asked) return;
        // The id is read from the document, not taken from AskSynced: the sync may have sent the
        // request a second time under a new id, and that one has to be cancelled.
        if (asked->completion) self->fServer->cancel(asked->completion);
        asked->completion = 0;
        ++asked->completionsAsked;   // nothing of it is delivered any more
    });
}

bool TLanguageClient::complete(TKestroEditorWidget& editor, int line, int column, std::function<void(const QList<TCompletionEntry>&)> done) {
    TEditor* attached = Find(editor);
    if (!attached || !Shown(*attached)) return Refuse(QStringLiteral("The document on show is not one of %1's").arg(fOwner));
    // A server still indexing is asked as well; the other states are refused here, before anything
    // is sent.
    if (fServer->state() != TLanguageServer::Ready && fServer->state() != TLanguageServer::Indexing) {
        return Refuse(QStringLiteral("%1 is not running").arg(fOwner));
    }
    TAssistQuery query;
    query.line = line;
    query.column = column;
    return AskSynced(*attached, query, [done = std::move(done)](const QList<TCompletionEntry>& entries) {
               if (done) done(entries);
           }) != 0 ||
           Refuse(QStringLiteral("%1 is not running").arg(fOwner));
}

int TLanguageClient::AskSynced(TEditor& attached, const TAssistQuery& query, std::function<void(const QList<TCompletionEntry>&)> deliver) {
    // The request goes at once, and the sync with the page follows while the server
    // works: when the page had keys that the server had not been told of, the request
    // goes again behind them and the first answer is dropped. Most requests have none.
    struct TState {
        bool synced = false;
        std::optional<QList<TCompletionEntry>> early;   // an answer that came before the sync ended
        unsigned changes = 0;
        unsigned asked = 0;
    };
    // A document that is not served gives 0 before any state is made, and `deliver` does not run.
    TDocument* document = Shown(attached);
    if (!document) return 0;
    auto state = std::make_shared<TState>();
    // Taken before the request goes, so that a change sent after it, during the sync, shows as a
    // difference.
    state->changes = document->changesSent;
    // Shared by the first request and the repeated one: a list that comes before the sync has
    // ended is held in `early`, a later one is delivered at once.
    auto onList = [state, deliver](const QList<TCompletionEntry>& entries) {
        if (state->synced) deliver(entries);
        else state->early = entries;
    };
    const int id = RequestCompletion(attached, query, onList);
    if (id == 0) return 0;
    // Read after RequestCompletion, which raises the counter itself. If it goes from 4 to 5, 5 is
    // noted here; a newer request or a cancel makes it 6, and the check after the sync then gives
    // this one up.
    state->asked = document->completionsAsked;
    const qulonglong number = attached.shown;
    const QPointer<TKestroEditorWidget> editor = attached.editor;
    AfterSync(attached, [this, state, query, deliver, onList, number, editor](TEditor& attached) {
        // Set before the checks, so that a first answer still under way is delivered by onList
        // when it arrives.
        state->synced = true;
        TDocument* document = DocumentOf(editor, number);
        // Superseded meanwhile (a newer request, a cancel, another document on show).
        if (!document || document->completionsAsked != state->asked || attached.shown != number) return;
        // The sync brought keys the server had not seen, for example changesSent went from 7 to 8,
        // so the first list belongs to older text. An answer already held is discarded, and
        // RequestCompletion cancels one still in flight.
        if (document->changesSent != state->changes) {
            state->early.reset();
            RequestCompletion(attached, query, onList);
            return;
        }
        // The list came before the sync ended and is handed over now. With nothing held the
        // request is still running and onList delivers its answer.
        if (state->early) deliver(*std::exchange(state->early, std::nullopt));
    });
    // Names the first request only; a repeated one is found through the document's `completion`.
    return id;
}

int TLanguageClient::RequestCompletion(TEditor& attached, const TAssistQuery& query, std::function<void(const QList<TCompletionEntry>&)> deliver) {
    TDocument* document = Shown(attached);
    if (!document) return 0;
    // The next request supersedes the one in flight.
    if (document->completion) fServer->cancel(document->completion);
    // The protocol's trigger kinds: 1 for a list the user asked for, 2 for one set off by a typed
    // character, which is then sent along.
    QJsonObject context{{QStringLiteral("triggerKind"), query.triggerCharacter.isEmpty() ? 1 : 2}};
    if (!query.triggerCharacter.isEmpty()) context.insert(QStringLiteral("triggerCharacter"), query.triggerCharacter);
    const QJsonObject params{{QStringLiteral("textDocument"), TextDocument(document->uri)},
                             {QStringLiteral("position"), PositionOf({query.line, query.column})},
                             {QStringLiteral("context"), context}};
    const qulonglong number = attached.shown;
    const QPointer<TKestroEditorWidget> editor = attached.editor;
    const int queryId = query.id;
    const int id = fServer->request(QStringLiteral("textDocument/completion"), params, [this, editor, number, deliver, queryId](const TLanguageServer::TAnswer& reply) {
        // The document is looked up again because it may have been closed or its editor detached
        // since the request. The list is still converted and delivered then, but nothing is kept
        // for details.
        TDocument* asked = DocumentOf(editor, number);
        if (asked) asked->completion = 0;
        const QJsonValue result = reply.result;
        // The protocol allows a bare array or an object with "items". Any other result, null
        // included, reads as an empty list and is delivered as such.
        const QJsonArray items = result.isArray() ? result.toArray() : result.toObject().value(QStringLiteral("items")).toArray();
        // The items of the editor's list as the server gave them, in the list's order, for
        // their details later.
        const bool resolving = asked && queryId != 0 &&
                               fServer->capabilities().value(QStringLiteral("completionProvider")).toObject().value(QStringLiteral("resolveProvider")).toBool();
        // A query with id 0 leaves the items kept for the editor's last list alone. For other
        // queries the old items go even when the server resolves nothing, so they cannot be taken
        // for those of the new list.
        if (asked && queryId != 0) {
            asked->completionQuery = resolving ? queryId : 0;
            asked->completionItems.clear();
        }
        QList<TCompletionEntry> entries;
        const auto most = std::min<qsizetype>(items.size(), qsizetype(Kestroeditor::MostCompletionItems));
        entries.reserve(most);
        qsizetype textLength = 0;
        for (qsizetype i = 0; i < most; ++i) {
            TCompletionEntry entry = EntryOf(items[i].toObject());
            // Skipped in both lists: of items A, one without a label, and B, entries and
            // completionItems each hold A and B, so an entry's index also finds the server's item.
            if (entry.label.isEmpty()) continue;
            textLength += entry.label.size() + entry.insertText.size() + entry.detail.size() + entry.documentation.size();
            // Past the total text the list ends: this entry and the rest are left out, and those
            // before it stay.
            if (textLength > qsizetype(Kestroeditor::LongestCompletionText)) break;
            entries.append(std::move(entry));
            // Must follow the append to `entries` and stay behind both checks above, or the two
            // lists would no longer match by index.
            if (resolving) asked->completionItems.append(items[i].toObject());
        }
        if (deliver) deliver(entries);
    });
    // Raised with each request, so an AskSynced still waiting for its sync sees that it has been
    // superseded.
    ++document->completionsAsked;
    if (id != 0) document->completion = id;
    return id;
}

void TLanguageClient::Hover(TEditor& editorEntry, const TAssistQuery& query, THoverAnswer answer) {
    AfterSync(editorEntry, [this, query, answer](TEditor& attached) mutable {
        // The editor may have given the hover up while the sync ran; the server is then not asked.
        if (answer.isPending()) HoverNow(attached, query, std::move(answer));
    });
}

void TLanguageClient::HoverNow(TEditor& attached, const TAssistQuery& query, THoverAnswer answer) {
    TDocument* document = Shown(attached);
    if (!document) {
        // Without a served document there is nothing to ask, so the request is ended with an empty
        // answer.
        answer.answer({});
        return;
    }
    const QJsonObject params{{QStringLiteral("textDocument"), TextDocument(document->uri)},
                             {QStringLiteral("position"), PositionOf({query.line, query.column})}};
    const int id = Positional(attached, QStringLiteral("textDocument/hover"), params, [answer](const TLanguageServer::TAnswer& reply) mutable {
        const QJsonObject hover = reply.result.toObject();
        QStringList markdown = MarkdownOf(hover.value(QStringLiteral("contents")));
        while (markdown.size() > qsizetype(Kestroeditor::MostHoverParagraphs)) markdown.removeLast();
        // The permitted length is shared out evenly: with a limit of 8000, four paragraphs would
        // get 2000 each. An empty list skips the loop, so the division never sees 0.
        for (QString& paragraph : markdown) paragraph.truncate(qsizetype(Kestroeditor::LongestHoverText) / markdown.size());
        // Stays empty when the server names no range, which the protocol leaves optional.
        std::optional<TTextRange> range;
        if (hover.contains(QStringLiteral("range"))) {
            const QJsonObject r = hover.value(QStringLiteral("range")).toObject();
            const TLspPlace start = PlaceOf(r.value(QStringLiteral("start")));
            const TLspPlace end = PlaceOf(r.value(QStringLiteral("end")));
            range = TTextRange{start.line, start.column, end.line, end.column};
        }
        answer.answer(markdown, range);
    });
    if (id != 0) {
        answer.onCancelled([self = QPointer<TLanguageClient>(this), id] {
            if (self) self->fServer->cancel(id);
        });
    }
}

// Sends a request and notes its id in the document's `positional` set, from which CancelPositional
// takes what typing has made stale. Gives 0 when the document is not served or no request went.
int TLanguageClient::Positional(TEditor& attached, const QString& method, QJsonObject params, TLanguageServer::TAnswerHandler handler) {
    TDocument* document = Shown(attached);
    if (!document) return 0;
    const qulonglong number = attached.shown;
    const QPointer<TKestroEditorWidget> editor = attached.editor;
    // The handler needs its own id, which is known only after request() has returned; the shared
    // int is filled in by then.
    auto id = std::make_shared<int>(0);
    *id = fServer->request(method, params, [this, editor, number, id, handler = std::move(handler)](const TLanguageServer::TAnswer& reply) {
        // Taken out before the handler runs, so that edits the handler makes cannot lead to
        // cancelling a request already answered. The handler runs even if the document is gone and
        // has to check its own target.
        if (TDocument* asked = DocumentOf(editor, number)) asked->positional.remove(*id);
        if (handler) handler(reply);
    });
    if (*id != 0) document->positional.insert(*id);
    return *id;
}

// A cancelled request's handler does not run and so cannot remove its id; the set is cleared here
// instead.
void TLanguageClient::CancelPositional(TDocument& document) {
    for (const int id : std::as_const(document.positional)) fServer->cancel(id);
    document.positional.clear();
}

bool TLanguageClient::goToDefinition(TKestroEditorWidget& editor, std::function<void(bool)> done, bool declaration) {
    TEditor* attached = Find(editor);
    TDocument* document = attached ? Shown(*attached) : nullptr;
    if (!document) return Refuse(QStringLiteral("The document on show is not one of %1's").arg(fOwner));
    if (fServer->state() != TLanguageServer::Ready && fServer->state() != TLanguageServer::Indexing) {
        return Refuse(QStringLiteral("%1 is not running").arg(fOwner));
    }
    // The cursor is read at the moment of the call. ActionRan syncs with the page first; a direct
    // caller gets the position the editor knows at that time.
    const QJsonObject params{{QStringLiteral("textDocument"), TextDocument(document->uri)},
                             {QStringLiteral("position"), PositionOf({editor.cursorLine(), editor.cursorColumn()})}};
    QPointer<TKestroEditorWidget> target = &editor;
    // True is returned below once the question has been put; whether anything was found comes
    // through `done`.
    Positional(*attached, declaration ? QStringLiteral("textDocument/declaration") : QStringLiteral("textDocument/definition"), params,
               [this, target, done](const TLanguageServer::TAnswer& reply) {
                   const QList<TLspLocation> locations = LocationsOf(reply.result);
                   const bool found = target && !locations.isEmpty();
                   // Of several locations only the first is shown.
                   if (found) Reveal(*target, locations.first());
                   else fLastError = QStringLiteral("No definition found");
                   if (done) done(found);
               });
    return true;
}

// Looks for the file in three steps: among this editor's documents, then in the other attached
// editors, and last by opening it here. An open document is thus preferred to a second copy of the
// file.
void TLanguageClient::Reveal(TKestroEditorWidget& editor, const TLspLocation& location) {
    const auto select = [&location](TKestroEditorWidget& shownIn) {
        // Both ends are the start of the location, so the cursor is placed there with nothing
        // highlighted.
        shownIn.setSelection(location.start.line, location.start.column, location.start.line, location.start.column);
        shownIn.revealLine(location.start.line, true);
    };
    // Gives 0 when no open document has the file. Paths are compared in absolute form, and
    // documents without a file name are passed over.
    const auto documentOf = [&location](const TKestroEditorWidget& in) -> qulonglong {
        for (const qulonglong document : in.documents()) {
            const QString path = in.documentFileName(document);
            if (!path.isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(location.path).absoluteFilePath()) return document;
        }
        return 0;
    };
    if (const qulonglong document = documentOf(editor)) {
        editor.showDocument(document);
        select(editor);
        return;
    }
    for (const auto& other : fEditors) {
        // Skips widgets already deleted and the editor searched just above.
        if (!other->editor || other->editor == &editor) continue;
        if (const qulonglong document = documentOf(*other->editor)) {
            // The document has to be on show before `select`, which acts on whatever the editor
            // shows.
            other->editor->showDocument(document);
            select(*other->editor);
            emit locationInOtherEditor(other->editor, document, location.start.line, location.start.column);
            return;
        }
    }
    // A location without a local path cannot be opened; the error names its URI because the path
    // may be empty.
    if (location.path.isEmpty() || editor.openDocument(location.path) == 0) {
        fLastError = QStringLiteral("Cannot open %1").arg(location.uri);
        return;
    }
    select(editor);
}

bool TLanguageClient::findReferences(TKestroEditorWidget& editor, std::function<void(const QList<TLspLocation>&)> done) {
    TEditor* attached = Find(editor);
    TDocument* document = attached ? Shown(*attached) : nullptr;
    if (!document) return Refuse(QStringLiteral("The document on show is not one of %1's").arg(fOwner));
    const QJsonObject params{{QStringLiteral("textDocument"), TextDocument(document->uri)},
                             {QStringLiteral("position"), PositionOf({editor.cursorLine(), editor.cursorColumn()})},
                             {QStringLiteral("context"), QJsonObject{{QStringLiteral("includeDeclaration"), true}}}};
    QPointer<TKestroEditorWidget> target = &editor;
    return Positional(*attached, QStringLiteral("textDocument/references"), params, [this, target, done](const TLanguageServer::TAnswer& reply) {
        QList<TLspLocation> locations = LocationsOf(reply.result);
        // Bounds what `done` and the signal's receivers are handed when a server finds a symbol in
        // a huge number of places.
        if (locations.size() > 100000) locations.resize(100000);
        if (done) done(locations);
        // The pointer is tested after `done`, which may itself have deleted the editor.
        if (target) emit referencesFound(target, locations);
    }) != 0 || Refuse(QStringLiteral("%1 is not running").arg(fOwner));
}

bool TLanguageClient::formatDocument(TKestroEditorWidget& editor, std::function<void(bool)> done) {
    return formatRange(editor, {0, 0}, {0, 0}, std::move(done));
}

bool TLanguageClient::formatRange(TKestroEditorWidget& editor, TLspPlace from, TLspPlace to, std::function<void(bool)> done) {
    TEditor* attached = Find(editor);
    TDocument* document = attached ? Shown(*attached) : nullptr;
    if (!document) return Refuse(QStringLiteral("The document on show is not one of %1's").arg(fOwner));
    const bool whole = from.line == 0;
    // The same indentation, four spaces, is asked for whatever the editor uses; a server may
    // follow its own configuration instead.
    QJsonObject params{{QStringLiteral("textDocument"), TextDocument(document->uri)},
                       {QStringLiteral("options"), QJsonObject{{QStringLiteral("tabSize"), 4}, {QStringLiteral("insertSpaces"), true}}}};
    if (!whole) params.insert(QStringLiteral("range"), RangeOf(from, to));
    const qulonglong number = attached->shown;
    const QPointer<TKestroEditorWidget> target = &editor;
    return Positional(*attached, whole ? QStringLiteral("textDocument/formatting") : QStringLiteral("textDocument/rangeFormatting"), params,
                      [this, target, number, done](const TLanguageServer::TAnswer& reply) {
                          const QList<TLspEdit> edits = EditsOf(reply.result);
                          // Looked up again, since the editor may have been deleted or detached
                          // while the server worked.
                          TEditor* attached = target ? Find(*target) : nullptr;
                          // The edits go to the document the request was about, by its number,
                          // even if another one is on show by now. A failed reply applies nothing.
                          const bool applied = reply.ok() && attached && ApplyToDocument(*attached, number, edits);
                          HostEditsMade();
                          if (!reply.ok()) fLastError = reply.error.value(QStringLiteral("message")).toString();
                          if (done) done(applied);
                      }) != 0 ||
           Refuse(QStringLiteral("%1 is not running").arg(fOwner));
}

bool TLanguageClient::documentSymbols(TKestroEditorWidget& editor, std::function<void(const QList<TLspSymbol>&)> done) {
    TEditor* attached = Find(editor);
    TDocument* document = attached ? Shown(*attached) : nullptr;
    if (!document) return Refuse(QStringLiteral("The document on show is not one of %1's").arg(fOwner));
    const QJsonObject params{{QStringLiteral("textDocument"), TextDocument(document->uri)}};
    // Sent without Positional, so typing does not cancel it and the outline may describe slightly
    // older text. A reply that is not an array gives an empty list, and `done` still runs.
    return fServer->request(QStringLiteral("textDocument/documentSymbol"), params, [done](const TLanguageServer::TAnswer& reply) {
        QList<TLspSymbol> symbols;
        for (const QJsonValue& symbol : reply.result.toArray()) symbols.append(SymbolOf(symbol.toObject()));
        if (done) done(symbols);
    }) != 0 || Refuse(QStringLiteral("%1 is not running").arg(fOwner));
}

void TLanguageClient::AddActions(TEditor& attached) {
    TKestroEditorWidget& editor = *attached.editor;
    // An empty chord registers an action without a shortcut of its own.
    const struct {
        const QString& id;
        const char* label;
        const char* chord;
    } actions[] = {{GoToDefinitionId, "Go to Definition", "F12"},
                   {GoToDeclarationId, "Go to Declaration", ""},
                   {FindReferencesId, "Find References", "Shift+F12"},
                   {RenameId, "Rename Symbol", "F2"},
                   {FormatId, "Format Document with the Language Server", ""}};
    for (const auto& action : actions) {
        if (editor.addEditorAction(action.id, QString::fromLatin1(action.label), QString::fromLatin1(action.chord), true)) {
            // Only the actions the editor accepted are noted, so the list names what was really
            // added.
            attached.actionIds.append(action.id);
        }
    }
    // The connections below capture this pointer, so they are kept in `connections` and have to be
    // cut before the entry is destroyed.
    TEditor* which = &attached;
    attached.connections.append(connect(&editor, &TKestroEditorWidget::actionTriggered, this, [this, which](const QString& id) { ActionRan(*which, id); }));
    // Ctrl+click: the click has put the cursor on the symbol by the time the page reports it.
    attached.connections.append(connect(&editor, &TKestroEditorWidget::mouseUp, this,
                                        [this, which](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int, int) {
                                            if (button != Qt::LeftButton || !(modifiers & Qt::ControlModifier) || !which->editor) return;
                                            QPointer<TKestroEditorWidget> editor = which->editor;
                                            // goToDefinition reads the cursor from the editor, so
                                            // the call waits 50 ms for the new position to arrive.
                                            // The editor may be deleted or detached in that time,
                                            // hence the check in the timer.
                                            QTimer::singleShot(50, this, [this, editor] {
                                                if (editor && Find(*editor)) goToDefinition(*editor);
                                            });
                                        }));
}

void TLanguageClient::ActionRan(TEditor& editorEntry, const QString& id) {
    // An action on a document the client does not serve is dropped here, without a sync.
    if (!editorEntry.editor || !Shown(editorEntry)) return;
    AfterSync(editorEntry, [this, id](TEditor& attached) { ActionNow(attached, id); });
}

void TLanguageClient::ActionNow(TEditor& attached, const QString& id) {
    // Asked again because another document may have come on show during the sync.
    if (!Shown(attached)) return;
    TKestroEditorWidget& editor = *attached.editor;
    if (id == GoToDefinitionId) goToDefinition(editor);
    else if (id == GoToDeclarationId) goToDefinition(editor, {}, true);
    else if (id == FindReferencesId) findReferences(editor);
    else if (id == FormatId) formatDocument(editor);
    else if (id == RenameId) {
        // The word at the cursor, for the application's question.
        const QString text = editor.line(editor.cursorLine());
        // Turns the column, counted from 1, into an index, kept within the line. In "int foo = 1;"
        // column 6 gives index 5; the search goes back to 4 and forward to 7, and mid(4, 3) is
        // "foo". A cursor just behind the word, at column 8, finds it too.
        qsizetype start = std::min<qsizetype>(editor.cursorColumn() - 1, text.size());
        qsizetype end = start;
        const auto isWord = [&text](qsizetype i) { return text[i].isLetterOrNumber() || text[i] == u'_'; };
        while (start > 0 && isWord(start - 1)) --start;
        while (end < text.size() && isWord(end)) ++end;
        // Away from any word start equals end, and the signal carries an empty string.
        emit renameRequested(&editor, text.mid(start, end - start));
    }
}

}  // namespace KestroQt
