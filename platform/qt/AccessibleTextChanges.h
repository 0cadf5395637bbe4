// The text typed into and deleted from Chromium's text fields, told to assistive
// technologies.
//
// Qt WebEngine 6.4 tells Qt's accessibility that the text of a page's text field changed,
// but not where nor what (a text update at position -1 with no texts): Qt's AT-SPI bridge
// then sends no text-changed event at all, and a screen reader cannot echo what the user
// types or deletes. While a TAccessibleTextChanges lives, such an update is replaced by one
// with the position, the removed and the inserted text: the difference between the field's
// text now and as it was at the field's last event (its focus, a caret move, a change).
//
// Process-wide: the first one installs Qt's accessibility update handler (chaining to one
// installed before), the last one to go removes it. Costs nothing while no assistive
// technology is active (Qt sends no events then); while one is, one read of the focused
// field's text (Monaco's field: the page of lines around the cursor) per event of it.
// Fields of the application's own widgets, and fields longer than a million units, are
// left as they are. GUI thread only.
#pragma once

#include <QString>

#include <utility>

namespace KestroQt {

/// What changed from `before` to `after`: the position of the first unit that differs,
/// the units removed from `before` there and those inserted. Both empty when equal.
struct TTextDifference {
    int Position = 0;
    QString Removed;
    QString Inserted;
};
[[nodiscard]] TTextDifference DifferenceOf(const QString& before, const QString& after);

class TAccessibleTextChanges {
public:
    TAccessibleTextChanges();
    ~TAccessibleTextChanges();
    TAccessibleTextChanges(const TAccessibleTextChanges&) = delete;
    TAccessibleTextChanges& operator=(const TAccessibleTextChanges&) = delete;
};

}  // namespace KestroQt
