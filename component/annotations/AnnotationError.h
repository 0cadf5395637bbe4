// The error of the annotation writers (diagnostics, gutter marks, highlights and their
// kinds): what the application handed over cannot be shown, and nothing was stored or
// sent. The message says what is wrong and where, for example
//     diagnostic 3 of owner "lint": the range ends at line 12, and the document has 10 lines
#pragma once

#include <stdexcept>

namespace Kestroeditor {

class EAnnotationError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace Kestroeditor
