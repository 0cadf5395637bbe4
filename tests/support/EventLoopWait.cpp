/*
 * Runs a local event loop that either a polling timer or a deadline timer ends.
 */
#include "tests/support/EventLoopWait.h"

#include <QEventLoop>
#include <QTimer>

namespace KestroTest {

bool WaitWithEventLoop(const std::function<bool()>& done, int seconds) {
    if (done()) return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    poll.start(10);
    loop.exec();
    // Asked again, since the deadline may have ended the loop.
    return done();
}

}  // namespace KestroTest
