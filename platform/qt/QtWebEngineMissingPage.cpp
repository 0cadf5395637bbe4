// The engine on a navigation target that does not exist.
#include "platform/qt/QtWebEngineBrowserEngine.h"

#include "platform/qt/EditorWebPage.h"
#include "platform/qt/MissingPage.h"
#include "platform/qt/QtText.h"

#include <QtGlobal>

namespace KestroQt {

bool TQtWebEngineBrowserEngine::ShowMissingPage() {
    const QString problem = MissingPageProblem(fTarget);
    if (problem.isEmpty()) return false;
    fPageMissing = true;
    fProblem = problem;
    qWarning("KestroEditor: %s The editor stays empty.", qUtf8Printable(problem));
    // Whatever the view showed before goes; a fresh view has nothing to show.
    if (fPage && !fPage->url().isEmpty()) {
        const QUrl blank(QStringLiteral("about:blank"));
        fPage->SetAllowedUrl(blank);
        fPage->load(blank);
    }
    // Told from the event loop, not from inside Navigate, as a page that cannot run is.
    Later([this, target = fTarget] {
        if (!fPageMissing || fTarget != target) return;
        const std::shared_ptr<TLifetime> life = fLifetime;
        {
            TDelivery delivery(life);
            DeliverPageFailed(ToU16String(fProblem));
            if (!life->Alive) return;
        }
        Report(TPageEvent::Failed, fProblem);
    });
    ScheduleRun();  // scripts handed over before the navigation fail too
    return true;
}

}  // namespace KestroQt
