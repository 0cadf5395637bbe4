/*
 * Runs a language server as a child process and exchanges framed JSON-RPC messages with it over
 * its standard streams. start launches the process and sends initialize; requests and
 * notifications go out only once the answer has moved the state to Ready, or while it is Indexing.
 * Output travels from ReadOutput through the queue fBodies to HandleSlice, which parses it in
 * short turns and lets Handle match answers to the handlers kept in fPending. An unexpected end
 * fails the waiting handlers and schedules a restart with growing delays, until too many deaths
 * within a minute lead to Failed. NotInstalled and Failed are end states: start returns at once in
 * them and stop leaves them as they are.
 */
#include "language/LanguageServer.h"

#include "language/JsonRpcFraming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace KestroQt {

namespace {

constexpr int SliceMs = 8;            // the most the GUI thread spends on the server's output per turn
constexpr int LongestBackoffMs = 8000;
// The death that reaches this count is not followed by a restart: four deaths within a minute are
// retried, the fifth ends in Failed.
constexpr int MostDeathsPerMinute = 5;

// Builds an error of the same shape as one sent by the server, so a handler checks a single place
// whether the failure arose here or on the other side.
QJsonObject ClientError(const QString& message) {
    return QJsonObject{{QStringLiteral("code"), -32803}, {QStringLiteral("message"), message}};
}

// What is announced here decides which messages the server may send, so it has to agree with the
// handling below. For example, applyEdit is false, and AnswerServerRequest would refuse such a
// request with an error. workDoneProgress is true, and Handle turns the resulting progress
// messages into the Indexing state.
QJsonObject ClientCapabilities() {
    const QJsonArray markdown{QStringLiteral("markdown"), QStringLiteral("plaintext")};
    QJsonObject textDocument{
        {QStringLiteral("synchronization"),
         QJsonObject{{QStringLiteral("didSave"), true}, {QStringLiteral("dynamicRegistration"), false}}},
        {QStringLiteral("publishDiagnostics"), QJsonObject{{QStringLiteral("relatedInformation"), false},
                                                           {QStringLiteral("versionSupport"), true}}},
        {QStringLiteral("completion"),
         QJsonObject{{QStringLiteral("completionItem"),
                      QJsonObject{{QStringLiteral("snippetSupport"), true},
                                  {QStringLiteral("documentationFormat"), markdown},
                                  {QStringLiteral("resolveSupport"),
                                   QJsonObject{{QStringLiteral("properties"),
                                                QJsonArray{QStringLiteral("documentation"), QStringLiteral("detail")}}}}}},
                     {QStringLiteral("contextSupport"), true}}},
        {QStringLiteral("hover"), QJsonObject{{QStringLiteral("contentFormat"), markdown}}},
        {QStringLiteral("signatureHelp"),
         QJsonObject{{QStringLiteral("signatureInformation"), QJsonObject{{QStringLiteral("documentationFormat"), markdown}}}}},
        {QStringLiteral("definition"), QJsonObject{{QStringLiteral("linkSupport"), false}}},
        {QStringLiteral("declaration"), QJsonObject{{QStringLiteral("linkSupport"), false}}},
        {QStringLiteral("references"), QJsonObject{}},
        {QStringLiteral("rename"), QJsonObject{{QStringLiteral("prepareSupport"), false}}},
        {QStringLiteral("formatting"), QJsonObject{}},
        {QStringLiteral("rangeFormatting"), QJsonObject{}},
        {QStringLiteral("documentSymbol"), QJsonObject{{QStringLiteral("hierarchicalDocumentSymbolSupport"), true}}},
    };
    // Offering utf-16 alone means that columns in positions count UTF-16 code units, which is also
    // how QString counts its characters.
    return QJsonObject{
        {QStringLiteral("textDocument"), textDocument},
        {QStringLiteral("workspace"),
         QJsonObject{{QStringLiteral("workspaceEdit"), QJsonObject{{QStringLiteral("documentChanges"), true}}},
                     {QStringLiteral("workspaceFolders"), true},
                     {QStringLiteral("applyEdit"), false}}},
        {QStringLiteral("window"), QJsonObject{{QStringLiteral("workDoneProgress"), true}}},
        {QStringLiteral("general"), QJsonObject{{QStringLiteral("positionEncodings"), QJsonArray{QStringLiteral("utf-16")}}}},
    };
}

}  // namespace

std::size_t TLanguageServer::skippedFrames() const noexcept { return fReader.Skipped(); }

TLanguageServer::TLanguageServer(QStringList command, QString rootFolder, QObject* parent)
    : QObject(parent), fCommand(std::move(command)), fRootFolder(std::move(rootFolder)),
      fFrames(std::make_unique<TFrameReader>()), fReader(*fFrames) {
    fSlice.setSingleShot(true);
    // A zero interval fires when the event loop next comes round, so waiting input and paint
    // events get their turn between two slices.
    fSlice.setInterval(0);
    connect(&fSlice, &QTimer::timeout, this, &TLanguageServer::HandleSlice);
    fRestart.setSingleShot(true);
    // The state is checked again because it may have changed during the delay. start accepts
    // Starting here, since no process exists while a restart is pending.
    connect(&fRestart, &QTimer::timeout, this, [this] {
        if (fState == Starting) start();
    });
    // Time base for the entries in fDeaths; it runs on across restarts so that deaths of
    // successive processes can be compared.
    fClock.start();
}

// Blocks while the server shuts down. With 500 ms this is up to 500 for the shutdown answer, 250
// for the exit and, after a kill, 1000 more.
TLanguageServer::~TLanguageServer() { stop(500); }

qint64 TLanguageServer::processId() const {
    return fProcess && fProcess->state() == QProcess::Running ? fProcess->processId() : 0;
}

QStringList TLanguageServer::log() const { return fLog; }

// Signals real changes only, so a run of progress messages that leaves the state at Indexing emits
// nothing. The field is set before the signal, so a slot that asks for the state sees the new one.
void TLanguageServer::SetState(TState state) {
    if (state == fState) return;
    fState = state;
    emit stateChanged(state);
}

void TLanguageServer::start() {
    // A second call while a process exists does nothing, which makes repeated calls harmless.
    if (fProcess || fState == NotInstalled || fState == Failed) return;
    fStopping = false;
    // A bare name is searched for on the PATH; the second test also accepts a command that names
    // an executable file directly.
    if (fCommand.isEmpty() ||
        (QStandardPaths::findExecutable(fCommand.first()).isEmpty() && !QFileInfo(fCommand.first()).isExecutable())) {
        fProblem = fCommand.isEmpty() ? QStringLiteral("No language server command given")
                                      : QStringLiteral("The language server %1 is not installed").arg(fCommand.first());
        qWarning("%s", qPrintable(fProblem));
        SetState(NotInstalled);
        return;
    }
    // A half-received frame, queued bodies or open progress of the previous process must not mix
    // with the stream of the new one.
    fReader.Reset();
    fBodies.clear();
    fProgressActive = 0;
    fProcess = std::make_unique<QProcess>();
    fProcess->setProgram(fCommand.first());
    fProcess->setArguments(fCommand.mid(1));
    // A working directory that does not exist would make the launch itself fail, so it is set only
    // when the folder is there.
    if (QFileInfo(fRootFolder).isDir()) fProcess->setWorkingDirectory(fRootFolder);
    // The plain pointer serves two ends. The lambdas compare it with fProcess to ignore signals of
    // a process that has been replaced or given up, and it stays usable below after ProcessFailed
    // has released fProcess, because deleteLater destroys the object only later.
    QProcess* process = fProcess.get();
    connect(process, &QProcess::readyReadStandardOutput, this, &TLanguageServer::ReadOutput);
    connect(process, &QProcess::readyReadStandardError, this, &TLanguageServer::ReadErrors);
    connect(process, &QProcess::finished, this, [this, process] {
        if (fProcess.get() == process) ProcessEnded();
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (fProcess.get() == process) ProcessFailed(error);
    });
    // Set before the launch, so that a failed launch can move the state on to Failed without being
    // overwritten here.
    SetState(Starting);
    process->start();
    if (!process->waitForStarted(5000)) {
        // errorOccurred has said why (ProcessFailed).
        return;
    }
    Initialize();
}

void TLanguageServer::Initialize() {
    const QString rootUri = QUrl::fromLocalFile(fRootFolder).toString();
    const QJsonObject params{
        {QStringLiteral("processId"), QCoreApplication::applicationPid()},
        {QStringLiteral("clientInfo"), QJsonObject{{QStringLiteral("name"), QStringLiteral("KestroEditor")}}},
        {QStringLiteral("rootUri"), rootUri},
        {QStringLiteral("rootPath"), fRootFolder},
        {QStringLiteral("capabilities"), ClientCapabilities()},
        {QStringLiteral("workspaceFolders"),
         QJsonArray{QJsonObject{{QStringLiteral("uri"), rootUri}, {QStringLiteral("name"), QFileInfo(fRootFolder).fileName()}}}},
    };
    fInitializeId = fNextId++;
    // The initialize exchange bypasses request and notify, since both refuse to send while the
    // state is still Starting. The handler is registered before the message is written, so the
    // answer will find it.
    fPending.insert(fInitializeId, TPending{[this](const TAnswer& answer) {
                        if (!answer.ok()) {
                            fProblem = QStringLiteral("The language server %1 refused to start: %2")
                                           .arg(fCommand.first(), answer.error.value(QStringLiteral("message")).toString());
                            qWarning("%s", qPrintable(fProblem));
                            return;
                        }
                        // Stored before the state changes and the signal goes out, so that
                        // listeners can already read the capabilities.
                        fCapabilities = answer.result.toObject().value(QStringLiteral("capabilities")).toObject();
                        Write(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                          {QStringLiteral("method"), QStringLiteral("initialized")},
                                          {QStringLiteral("params"), QJsonObject{}}});
                        // Only a successful handshake resets the delay. A server that keeps dying
                        // before it gets this far meets ever longer pauses.
                        fBackoffMs = 500;
                        SetState(Ready);
                        emit initialized();
                    }});
    Write(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                      {QStringLiteral("id"), fInitializeId},
                      {QStringLiteral("method"), QStringLiteral("initialize")},
                      {QStringLiteral("params"), params}});
}

// Ends the server in steps: shutdown request, exit notification, then kill if it is still running.
// A server that has not finished its handshake is sent neither message. The call blocks, and
// handlers still waiting receive an error before the state becomes Stopped.
void TLanguageServer::stop(int timeoutMs) {
    // Without this, a restart already scheduled could bring the server back after the stop.
    fRestart.stop();
    if (!fProcess) {
        if (fState != NotInstalled && fState != Failed) SetState(Stopped);
        return;
    }
    fStopping = true;
    // From here on the process belongs to this function: Write and the read slots find fProcess
    // empty, and the disconnect keeps its end from being taken for a crash.
    std::unique_ptr<QProcess> process = std::move(fProcess);
    process->disconnect(this);
    if (fState == Ready || fState == Indexing) {
        const int id = fNextId++;
        const QByteArray shutdown = Frame(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                                      {QStringLiteral("id"), id},
                                                      {QStringLiteral("method"), QStringLiteral("shutdown")}});
        process->write(shutdown);
        // The answer to shutdown is the only thing waited for; everything else the server
        // writes meanwhile is dropped.
        TFrameReader reader;
        QElapsedTimer waited;
        waited.start();
        bool answered = false;
        while (!answered && waited.elapsed() < timeoutMs && process->waitForReadyRead(timeoutMs - int(waited.elapsed()))) {
            reader.Append(process->readAllStandardOutput());
            while (auto body = reader.Next()) {
                if (auto message = ParseMessage(*body); message && message->value(QStringLiteral("id")).toInt() == id) answered = true;
            }
        }
        process->write(Frame(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                         {QStringLiteral("method"), QStringLiteral("exit")}}));
        process->closeWriteChannel();
    }
    // At least 100 ms are granted even for a tiny timeout; a timeout of 500 gives 250.
    if (!process->waitForFinished(std::max(100, timeoutMs / 2))) {
        process->kill();
        process->waitForFinished(1000);
    }
    FailPending(QStringLiteral("The language server stopped"));
    SetState(Stopped);
}

// Returns the id that cancel takes, or 0 when nothing was sent. In that case the handler has
// already run, before this function returns, so callers must be ready for an immediate answer.
int TLanguageServer::request(const QString& method, const QJsonValue& params, TAnswerHandler handler) {
    if (fState != Ready && fState != Indexing) {
        if (handler) handler(TAnswer{QJsonValue(), ClientError(QStringLiteral("The language server is not ready"))});
        return 0;
    }
    const int id = fNextId++;
    fPending.insert(id, TPending{std::move(handler)});
    Write(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                      {QStringLiteral("id"), id},
                      {QStringLiteral("method"), method},
                      {QStringLiteral("params"), params}});
    return id;
}

// The entry is removed without calling its handler, so a cancelled request never reports back. An
// answer that still arrives finds no entry and is ignored by Handle.
void TLanguageServer::cancel(int id) {
    if (!fPending.remove(id)) return;
    notify(QStringLiteral("$/cancelRequest"), QJsonObject{{QStringLiteral("id"), id}});
}

// Outside Ready and Indexing the message is dropped, not queued for later.
void TLanguageServer::notify(const QString& method, const QJsonValue& params) {
    if (fState != Ready && fState != Indexing) return;
    Write(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                      {QStringLiteral("method"), method},
                      {QStringLiteral("params"), params}});
}

void TLanguageServer::Write(const QJsonObject& message) {
    if (fProcess) fProcess->write(Frame(message));
}

// Splits the bytes into message bodies but leaves parsing to HandleSlice, so a burst of output is
// not worked off in one go. The timer is started only when idle, as starting it again would put
// off a pending slice.
void TLanguageServer::ReadOutput() {
    if (!fProcess) return;
    fReader.Append(fProcess->readAllStandardOutput());
    while (auto body = fReader.Next()) fBodies.push_back(std::move(*body));
    if (!fBodies.empty() && !fSlice.isActive()) fSlice.start();
}

void TLanguageServer::HandleSlice() {
    QElapsedTimer slice;
    slice.start();
    // The clock is looked at between messages, so one long message may exceed the limit; it is
    // never broken off halfway.
    while (!fBodies.empty() && slice.elapsed() < SliceMs) {
        const QByteArray body = std::move(fBodies.front());
        fBodies.pop_front();
        if (auto message = ParseMessage(body)) Handle(*message);
    }
    if (!fBodies.empty()) fSlice.start();
}

// Sorts messages by two fields: a method without id is a notification, a method with id is a
// request from the server, and an id without method answers one of our requests.
void TLanguageServer::Handle(const QJsonObject& message) {
    const QJsonValue id = message.value(QStringLiteral("id"));
    const QString method = message.value(QStringLiteral("method")).toString();
    if (!method.isEmpty()) {
        if (id.isUndefined() || id.isNull()) {
            if (method == QStringLiteral("$/progress")) {
                const QString kind = message.value(QStringLiteral("params")).toObject().value(QStringLiteral("value")).toObject()
                                         .value(QStringLiteral("kind")).toString();
                // Several tasks may overlap, hence a count: after two begins and one end it is 1
                // and the state stays Indexing. The lower bound of 0 absorbs an end whose begin
                // was not counted.
                if (kind == QStringLiteral("begin")) ++fProgressActive;
                if (kind == QStringLiteral("end")) fProgressActive = std::max(0, fProgressActive - 1);
                if (fState == Ready || fState == Indexing) SetState(fProgressActive > 0 ? Indexing : Ready);
            }
            emit notification(method, message.value(QStringLiteral("params")));
        } else {
            AnswerServerRequest(message);
        }
        return;
    }
    // Our own ids are integers, so an answer with a text or missing id cannot belong to a pending
    // request.
    if (!id.isDouble()) return;
    const auto found = fPending.find(id.toInt());
    if (found == fPending.end()) return;   // cancelled, or not ours
    // The handler is taken out and its entry erased before the call, because it may itself call
    // request or cancel and so change fPending, which would invalidate the iterator.
    TAnswerHandler handler = std::move(found->handler);
    fPending.erase(found);
    if (handler) handler(TAnswer{message.value(QStringLiteral("result")), message.value(QStringLiteral("error")).toObject()});
}

// A request from the server gets a reply even when it is not supported, since the server may be
// waiting for one.
void TLanguageServer::AnswerServerRequest(const QJsonObject& message) {
    const QString method = message.value(QStringLiteral("method")).toString();
    QJsonObject answer{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), message.value(QStringLiteral("id"))}};
    if (method == QStringLiteral("window/workDoneProgress/create") || method == QStringLiteral("client/registerCapability") ||
        method == QStringLiteral("client/unregisterCapability")) {
        answer.insert(QStringLiteral("result"), QJsonValue::Null);
    } else if (method == QStringLiteral("workspace/configuration")) {
        // The reply must hold one value per requested item, in order; null says there is no
        // setting. Three items give an array of three nulls.
        QJsonArray nulls;
        const auto items = message.value(QStringLiteral("params")).toObject().value(QStringLiteral("items")).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) nulls.append(QJsonValue::Null);
        answer.insert(QStringLiteral("result"), nulls);
    } else if (method == QStringLiteral("workspace/workspaceFolders")) {
        const QString rootUri = QUrl::fromLocalFile(fRootFolder).toString();
        answer.insert(QStringLiteral("result"), QJsonArray{QJsonObject{{QStringLiteral("uri"), rootUri},
                                                                       {QStringLiteral("name"), QFileInfo(fRootFolder).fileName()}}});
    } else {
        // The code -32601 is JSON-RPC's "method not found".
        answer.insert(QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), -32601},
                                                           {QStringLiteral("message"), QStringLiteral("Not supported: ") + method}});
    }
    Write(answer);
}

// Splits the error output into lines and keeps an unfinished rest in fErrorTail for the next read.
// With "ab\ncd\nef" the loop logs "ab" and "cd", start ends at 6, and "ef" remains. Decoding whole
// lines keeps a UTF-8 character that is split between two reads intact.
void TLanguageServer::ReadErrors() {
    if (!fProcess) return;
    fErrorTail += fProcess->readAllStandardError();
    qsizetype start = 0;
    for (qsizetype end = fErrorTail.indexOf('\n'); end >= 0; end = fErrorTail.indexOf('\n', start)) {
        const QString line = QString::fromUtf8(fErrorTail.mid(start, std::min<qsizetype>(end - start, 4096))).trimmed();
        start = end + 1;
        fLog.append(line);
        emit logLine(line);
    }
    fErrorTail.remove(0, start);
    if (fErrorTail.size() > 4096) fErrorTail.clear();   // a line without end is cut, not kept growing
    // The oldest lines go first, so the log keeps the latest MostLogLines.
    if (fLog.size() > MostLogLines) fLog.remove(0, fLog.size() - MostLogLines);
}

void TLanguageServer::FailPending(const QString& why) {
    // The table is moved away first: a handler may call request or cancel, and that must not alter
    // the container being walked.
    auto pending = std::move(fPending);
    fPending.clear();
    for (auto& entry : pending) {
        if (entry.handler) entry.handler(TAnswer{QJsonValue(), ClientError(why)});
    }
}

void TLanguageServer::ProcessFailed(QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;   // a crash ends in ProcessEnded
    fProblem = QStringLiteral("The language server %1 could not be started: %2").arg(fCommand.first(), fProcess->errorString());
    qWarning("%s", qPrintable(fProblem));
    // This runs inside a signal of the process object, so it must not be deleted on the spot;
    // deleteLater waits until control is back in the event loop.
    fProcess.release()->deleteLater();
    SetState(Failed);
}

void TLanguageServer::ProcessEnded() {
    if (fStopping) return;
    // Fetches the last error output, often the reason for the end, while fProcess still exists.
    ReadErrors();
    fProcess.release()->deleteLater();
    fBodies.clear();
    // Removed without being called, because its handler would report a refusal to start where the
    // server in fact ended.
    fPending.remove(fInitializeId);
    FailPending(QStringLiteral("The language server ended"));
    emit crashed();
    ScheduleRestart();
}

void TLanguageServer::ScheduleRestart() {
    const qint64 now = fClock.elapsed();
    // Entries older than a minute are dropped from the front, which works because times are
    // appended in rising order. At 70000, a death at 5000 is 65000 ms old and goes, while one at
    // 30000 stays.
    fDeaths.append(now);
    while (!fDeaths.isEmpty() && now - fDeaths.first() > 60000) fDeaths.removeFirst();
    if (fDeaths.size() >= MostDeathsPerMinute) {
        fProblem = QStringLiteral("The language server %1 ended %2 times within a minute; it is not started again")
                       .arg(fCommand.first())
                       .arg(fDeaths.size());
        qWarning("%s", qPrintable(fProblem));
        SetState(Failed);
        return;
    }
    // Must be Starting by the time the timer fires, or its handler would not call start.
    SetState(Starting);
    fRestart.start(fBackoffMs);
    // The delay doubles after use: following a successful handshake the waits are 500, 1000, 2000
    // ms and so on, capped at LongestBackoffMs.
    fBackoffMs = std::min(fBackoffMs * 2, LongestBackoffMs);
}

}  // namespace KestroQt
