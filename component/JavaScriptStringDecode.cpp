#include "component/JavaScriptString.h"

namespace Kestroeditor {

std::u16string JavaScriptStringDecode(std::u16string_view s) {
    return std::u16string(s);  // TODO(messages): the inverse of the escape table
}

}  // namespace Kestroeditor
