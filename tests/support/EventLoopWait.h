// Waiting in a test for something the browser does, with a real event loop.
#pragma once

#include <functional>

namespace KestroTest {

/// Runs the event loop until `done` gives true (asked every 10 ms) or `seconds` have
/// passed; gives `done()`. A real event loop, not QTest::qWaitFor, which sleeps between
/// its rounds: the browser's many small exchanges with the GUI thread (each request a
/// page makes passes through it) would each wait out a sleep.
bool WaitWithEventLoop(const std::function<bool()>& done, int seconds);

}  // namespace KestroTest
