// One language server process and the JSON-RPC conversation with it: requests with their
// answers, notifications both ways, the server's own requests, and the process's life.
//
//     TLanguageServer server({"clangd"}, projectFolder);
//     connect(&server, &TLanguageServer::initialized, [&] { ... didOpen every document ... });
//     server.start();
//     const int id = server.request("textDocument/hover", params, [](const TLanguageServer::TAnswer& answer) { ... });
//     server.cancel(id);   // $/cancelRequest; a late answer is dropped
//
// States (one enum, every transition in SetState): NotStarted -> Starting (process started,
// `initialize` sent) -> Ready (the answer came, `initialized` sent; Indexing while the
// server reports work in progress) -> Stopped (shutdown). A process that cannot start gives
// NotInstalled (the program is missing) or Failed, with one warning, and stays so. A
// process that dies while Ready or Starting is started again after a back-off (0.5 s, then
// doubled up to 8 s); five deaths within a minute give Failed. Requests made while the
// server is not Ready are answered at once with an error answer (`error` set), so that a
// caller never waits on a server that is not there.
//
// Everything runs on the GUI thread. The server's output is read as it comes and handled
// in slices of at most a few milliseconds per turn of the event loop, so that a flood
// never stalls the GUI; frames are bounded (JsonRpcFraming.h). Answers to requests no
// longer pending (cancelled, or from a process before a restart) are dropped. The
// server's standard error goes to log() and logLine().
#pragma once

#include "language/KestroLanguageClientExport.h"


#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace KestroQt {

class TFrameReader;

/// A place as the editor counts it: line and column from 1.
struct TLspPlace {
    int line = 1;
    int column = 1;
    friend bool operator==(const TLspPlace&, const TLspPlace&) = default;
    friend bool operator<(const TLspPlace& a, const TLspPlace& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    }
};

/// An edit of a text: from `start` to `end` (the editor's places) becomes `text`.
struct TLspEdit {
    TLspPlace start;
    TLspPlace end;
    QString text;
};

/// A place in a file, as definitions and references give them.
struct TLspLocation {
    QString uri;
    QString path;   ///< the local file, empty for a URI that is not a file
    TLspPlace start;
    TLspPlace end;
};


class KESTROLANGUAGE_EXPORT TLanguageServer : public QObject {
    Q_OBJECT

public:
    enum TState { NotStarted, Starting, Indexing, Ready, NotInstalled, Failed, Stopped };
    Q_ENUM(TState)

    /// The answer of one request: `result` when it succeeded, else `error` (the server's
    /// error object, or one of the client's: the server stopped, was restarted, ...).
    struct TAnswer {
        QJsonValue result;
        QJsonObject error;
        [[nodiscard]] bool ok() const noexcept { return error.isEmpty(); }
    };
    using TAnswerHandler = std::function<void(const TAnswer& answer)>;

    /// `command`: the program and its arguments; `rootFolder`: the workspace folder.
    TLanguageServer(QStringList command, QString rootFolder, QObject* parent = nullptr);
    /// shutdown and exit, as stop().
    ~TLanguageServer() override;

    [[nodiscard]] TState state() const noexcept { return fState; }
    /// The server's capabilities from its `initialize` answer (empty before).
    [[nodiscard]] const QJsonObject& capabilities() const noexcept { return fCapabilities; }
    [[nodiscard]] const QStringList& command() const noexcept { return fCommand; }
    [[nodiscard]] const QString& rootFolder() const noexcept { return fRootFolder; }
    /// Why the server is NotInstalled or Failed; empty otherwise.
    [[nodiscard]] QString problem() const { return fProblem; }
    /// The process id of the running server; 0 when none runs.
    [[nodiscard]] qint64 processId() const;
    /// The last lines the server wrote to standard error (at most MostLogLines).
    [[nodiscard]] QStringList log() const;
    static constexpr int MostLogLines = 2000;
    /// Frames of the server's output skipped as malformed or too large.
    [[nodiscard]] std::size_t skippedFrames() const noexcept;

    /// Starts the process and sends `initialize`; nothing when it runs already.
    void start();
    /// Sends shutdown, waits for its answer (at most `timeoutMs`), sends exit and ends the
    /// process (killed when it does not end by itself). State Stopped; no restart.
    void stop(int timeoutMs = 2000);

    /// Sends a request; `handler` runs once with its answer (or at once with an error when
    /// the server is not Ready). Gives the request's id (0: refused at once).
    int request(const QString& method, const QJsonValue& params, TAnswerHandler handler);
    /// Cancels request `id`: $/cancelRequest, and its answer is dropped (its handler runs
    /// never). Nothing for an id no longer pending.
    void cancel(int id);
    /// Sends a notification; dropped when the server is not Ready.
    void notify(const QString& method, const QJsonValue& params);

signals:
    void stateChanged(KestroQt::TLanguageServer::TState state);
    /// The server is Ready (again, after a restart): documents are to be opened anew.
    void initialized();
    /// The server ended unexpectedly (it will be started again unless it failed too often).
    void crashed();
    /// A notification of the server's.
    void notification(const QString& method, const QJsonValue& params);
    /// A line the server wrote to standard error.
    void logLine(const QString& line);

private:
    struct TPending {
        TAnswerHandler handler;
    };

    void SetState(TState state);
    void Initialize();
    void ReadOutput();
    void HandleSlice();
    void Handle(const QJsonObject& message);
    void AnswerServerRequest(const QJsonObject& message);
    void ReadErrors();
    void ProcessEnded();
    void ProcessFailed(QProcess::ProcessError error);
    void FailPending(const QString& why);
    void Write(const QJsonObject& message);
    void ScheduleRestart();

    QStringList fCommand;
    QString fRootFolder;
    std::unique_ptr<QProcess> fProcess;
    // The frames read so far (JsonRpcFraming.h, internal); fReader names the object.
    const std::unique_ptr<TFrameReader> fFrames;
    TFrameReader& fReader;
    std::deque<QByteArray> fBodies;   // frames read, waiting for their slice
    QTimer fSlice;                     // handles fBodies a few milliseconds at a time
    QTimer fRestart;
    QList<qint64> fDeaths;             // when the process died, ms since fClock started
    QElapsedTimer fClock;
    int fBackoffMs = 500;
    TState fState = NotStarted;
    QString fProblem;
    QJsonObject fCapabilities;
    QHash<int, TPending> fPending;
    int fNextId = 1;
    int fInitializeId = 0;
    int fProgressActive = 0;
    QByteArray fErrorTail;
    QStringList fLog;
    bool fStopping = false;
};

}  // namespace KestroQt
