// Differences in compare mode: how many the diff editor found, which one the cursor of
// the modified side is in, and the way from one to the next.
//
//     editor->SetOnEditorDifferencesChange([](TObject&, std::int32_t count, std::int32_t current) {
//         status->setText(QString("difference %1 of %2").arg(current).arg(count));
//     });
//     editor->NextDifference();       // F7: the cursor goes to the next change, and the view shows it
//
// The diff editor computes the differences asynchronously after each change of either
// text; the page reports the count and the current difference whenever either changes,
// only while the event is set (the component tells the page when it is set, and again
// for each compare view it creates). A difference is a block of changed lines; one of
// deleted lines sits at the line before which they were.
#pragma once

#include "platform/object/Object.h"

#include <cstdint>
#include <functional>

namespace Kestroeditor {

/// The differences as the page last reported them: `Count` of them, the cursor in the
/// `Current`th (from 1; 0 when it is in none).
using TEditorDifferencesChangeEvent = std::function<void(Kestro::TObject& Sender, std::int32_t Count, std::int32_t Current)>;

}  // namespace Kestroeditor
