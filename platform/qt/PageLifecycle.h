// The page's lifecycle: one state, and every way it changes in one function, On().
//
//   Idle ─Navigated─▶ Loading ─EditorReady─▶ Showing
//                       ├─LoadFailed──▶ ErrorPage   (the browser's error page)
//                       └─CannotRun───▶ Failed      (no editor: Problem() says why)
//   Navigated to no file ─NoFile─▶ Missing          (nothing loads)
//   Loading, Showing, ErrorPage, Failed, Lost, Reloading ─RendererEnded─▶ Lost ─ReloadStarted─▶ Reloading
//   Showing, Failed ─LoadedAgain─▶ Reloading        (a new document of the page from outside the engine)
//   Lost, Reloading ─EditorReady / LoadFailed / CannotRun─▶ Showing / ErrorPage / Failed: restored
//   a loss beyond the back-off (TPageLossBackOff) ─▶ Abandoned, until the next Navigated
//
// Invariant: Problem() is empty exactly outside Failed, Abandoned and Missing. Scripts
// wait while the page does (Idle, Loading, Lost, Reloading), go to the page while it
// shows a document (Showing, ErrorPage, Failed: there they succeed or fail by
// themselves), and fail at once in Abandoned and Missing. The class decides; the engine
// acts on what a step says (TStep). Standard C++ and QString only: no page, no view.
#pragma once

#include "platform/qt/PageLossBackOff.h"

#include <QString>

#include <cstdint>

namespace KestroQt {

enum class TLifecycleState : std::uint8_t {
    Idle,       ///< nothing asked for yet
    Loading,    ///< navigated; the page has not shown itself yet
    Showing,    ///< the page shows its editor
    ErrorPage,  ///< the load failed: the browser's error page is the document
    Failed,     ///< the page cannot show its editor (Problem())
    Lost,       ///< the page is gone; the engine is to load it again
    Reloading,  ///< the page is gone; the load that brings it back is under way
    Abandoned,  ///< lost too often: stays lost until the next Navigated (Problem())
    Missing,    ///< the page asked for is no file: nothing loads (Problem())
};

enum class TLifecycleEvent : std::uint8_t {
    Navigated,      ///< a new page was asked for: its losses count afresh
    NoFile,         ///< the page asked for is no file (detail: why)
    EditorReady,    ///< the page said that its editor is ready for scripts
    CannotRun,      ///< the page cannot show its editor (detail: what is missing)
    LoadSucceeded,  ///< a load of the page ended well
    LoadFailed,     ///< a load of the page ended in failure
    RendererEnded,  ///< the renderer process ended (detail: how): the engine reloads
    LoadedAgain,    ///< a new document of the shown page started (detail: why): its load is under way
    ReloadStarted,  ///< the engine started the load of a lost page
};

/// What one event did: the engine acts on it.
struct TLifecycleStep {
    TLifecycleState From = TLifecycleState::Idle;
    TLifecycleState To = TLifecycleState::Idle;
    /// The page was lost: the control is told, and scripts and syncs under way fail.
    bool Loss = false;
    /// The page takes scripts now (again): those that waited go to it.
    bool Ready = false;
    /// A lost page takes scripts again: the control restores it before they go.
    [[nodiscard]] bool Restores() const noexcept {
        return Ready && (From == TLifecycleState::Lost || From == TLifecycleState::Reloading);
    }
};

class TPageLifecycle {
public:
    // The page's states and events, and what one event did (above: declared outside the
    // class so that the engine's public header can name them).
    using TState = TLifecycleState;
    using TEvent = TLifecycleEvent;
    using TStep = TLifecycleStep;

    /// Takes `event`, with its detail text, at `now` (losses count against the back-off).
    TStep On(TEvent event, const QString& detail = QString(), TPageLossBackOff::TClock::time_point now = TPageLossBackOff::TClock::now());

    [[nodiscard]] TState State() const noexcept { return fState; }
    /// Why the page cannot show its editor, stays lost, or is missing; empty otherwise.
    [[nodiscard]] const QString& Problem() const noexcept { return fProblem; }

    /// Showing or ErrorPage: the page runs scripts and has no problem to report.
    [[nodiscard]] bool IsReady() const noexcept { return fState == TState::Showing || fState == TState::ErrorPage; }
    /// The navigated page has shown a document since it was asked for (or since it came back).
    [[nodiscard]] bool ShowsDocument() const noexcept { return IsReady() || fState == TState::Failed; }
    /// Scripts wait: there is no page to run them yet.
    [[nodiscard]] bool Waits() const noexcept {
        return fState == TState::Idle || fState == TState::Loading || IsLost();
    }
    /// Lost or Reloading.
    [[nodiscard]] bool IsLost() const noexcept { return fState == TState::Lost || fState == TState::Reloading; }
    /// Abandoned or Missing: nothing will run a script.
    [[nodiscard]] bool FailsScripts() const noexcept { return fState == TState::Abandoned || fState == TState::Missing; }

private:
    void Lose(TStep& step, TState next, const QString& why, TPageLossBackOff::TClock::time_point now);

    TState fState = TState::Idle;
    QString fProblem;
    TPageLossBackOff fBackOff;
};

}  // namespace KestroQt
