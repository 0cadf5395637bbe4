// Waiting on the user-interface thread while Qt keeps delivering events.
#pragma once

#include <chrono>
#include <functional>

namespace KestroBench {

/// Runs the event loop until `done()` gives true (checked after every event and at
/// least every millisecond) or `timeout` has passed; gives `done()`'s last value.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

/// Runs the event loop for `duration`.
void Settle(std::chrono::milliseconds duration);

}  // namespace KestroBench
