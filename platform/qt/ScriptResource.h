// The scripts the engine puts into the page are files of their own in scripts/, compiled
// into the library as Qt resources (scripts/scripts.qrc) and read from there.
#pragma once

#include <QString>

namespace KestroQt {

/// The text of the script `name` of scripts/ (for example "host-messaging.js"), read
/// once and kept. A script missing from the resources is a fault of the build: it is
/// said on Qt's log, and the text is empty.
[[nodiscard]] QString ScriptResource(const QString& name);

}  // namespace KestroQt
