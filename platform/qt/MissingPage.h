// A navigation target that is no file: the engine loads nothing (no browser error page,
// no scripts run against it), says so once on standard error, and fails the scripts it
// is handed at once.
#pragma once

#include <QString>
#include <QUrl>

#include <string_view>

namespace KestroQt {

/// The result text (JSON) of a script that failed because the page does not exist.
inline constexpr std::u16string_view MissingPageResult = u"\"the page does not exist\"";

/// Why `target` cannot be shown when it is a local file that does not exist (or is no
/// regular file; links are followed): "The editor page <path> does not exist."; empty
/// for a file that exists and for a target that is no local file.
[[nodiscard]] QString MissingPageProblem(const QUrl& target);

}  // namespace KestroQt
