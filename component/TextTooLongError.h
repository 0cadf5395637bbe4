// The error for a text that the editor page cannot take.
#pragma once

#include "package/KestroEditorPackExport.h"

#include <stdexcept>

namespace Kestroeditor {

/// A text too long for the page: its transfer would be a script longer than the
/// browser engine can run (TBrowserEngine::LongestScript; in a Chromium page about
/// 536 million UTF-16 units, reached by about 89 million units of NUL characters,
/// which the transfer escapes into six units each). Thrown by the content writer
/// before anything is stored or sent; the file commands answer false instead.
class KESTROEDITOR_EXPORT ETextTooLongError : public std::length_error {
public:
    using std::length_error::length_error;
};

}  // namespace Kestroeditor
