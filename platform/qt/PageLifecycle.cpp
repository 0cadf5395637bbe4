#include "platform/qt/PageLifecycle.h"

namespace KestroQt {

TPageLifecycle::TStep TPageLifecycle::On(TEvent event, const QString& detail, TPageLossBackOff::TClock::time_point now) {
    TStep step{fState, fState};
    const auto to = [&](TState next) {
        fState = next;
        step.To = next;
        if (next != TState::Failed && next != TState::Abandoned && next != TState::Missing) fProblem.clear();
    };
    switch (event) {
        case TEvent::Navigated:
            // A new page: nothing to restore, and its losses count afresh.
            fBackOff.Reset();
            to(TState::Loading);
            break;
        case TEvent::NoFile:
            fProblem = detail;
            to(TState::Missing);
            break;
        case TEvent::EditorReady:
            if (fState == TState::Idle || FailsScripts()) break;
            // A page that was late, or that failed before, but came; the browser's error
            // page stays what it is.
            to(fState == TState::ErrorPage ? TState::ErrorPage : TState::Showing);
            step.Ready = true;
            break;
        case TEvent::CannotRun:
            if (fState == TState::Idle || FailsScripts()) break;
            // Scripts do not wait for a page that cannot run them: they fail there.
            fProblem = detail;
            to(TState::Failed);
            step.Ready = true;
            break;
        case TEvent::LoadFailed:
            // A page that failed to load runs the waiting scripts anyway, as a browser
            // control does: they fail there, each by itself. A load that fails before the
            // page showed itself leaves the browser's error page; one that fails later is
            // a reload or navigation the view refused, and changes nothing.
            if (fState == TState::Loading || fState == TState::Reloading) to(TState::ErrorPage);
            // The load that a lost page was in the middle of ends so; the reload follows.
            step.Ready = ShowsDocument();
            break;
        case TEvent::LoadSucceeded:
            if (fState == TState::ErrorPage) to(TState::Showing);
            break;
        case TEvent::RendererEnded:
            if (fState == TState::Idle || FailsScripts()) break;
            Lose(step, TState::Lost, detail, now);
            break;
        case TEvent::LoadedAgain:
            // Loaded again from outside the engine, the page has lost what it showed; the
            // browser's error page (or a page not shown yet) has nothing to lose.
            if (fState != TState::Showing && fState != TState::Failed) break;
            Lose(step, TState::Reloading, detail, now);
            break;
        case TEvent::ReloadStarted:
            if (IsLost()) to(TState::Reloading);
            break;
    }
    return step;
}

void TPageLifecycle::Lose(TStep& step, TState next, const QString& why, TPageLossBackOff::TClock::time_point now) {
    step.Loss = true;
    if (fBackOff.MayReload(now)) {
        fState = step.To = next;
        fProblem.clear();
        return;
    }
    fProblem = QStringLiteral("The editor page was lost %1 times within a minute and is not loaded again. Last: %2")
                   .arg(TPageLossBackOff::Limit)
                   .arg(why);
    fState = step.To = TState::Abandoned;
}

}  // namespace KestroQt
