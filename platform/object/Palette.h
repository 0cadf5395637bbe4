// The designer's palette: which component classes are offered on which page.
#pragma once

#include "package/KestroEditorPackExport.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Kestro {

/// A component class as the palette knows it: its class name.
struct TComponentClass {
    std::u16string ClassName;
};

/// The palette entry of a class `T` that has a static `ClassName()`.
template <class T>
TComponentClass ClassOf() {
    return TComponentClass{T::ClassName()};
}

/// One registered class on one palette page.
struct TPaletteEntry {
    std::u16string Page;
    std::u16string ClassName;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

/// Records each class on `page`, in order; a class registered again on the same page
/// is recorded once.
KESTROEDITOR_EXPORT void RegisterComponents(const std::u16string& page, std::initializer_list<TComponentClass> classes);

/// Everything registered so far, in order of registration.
[[nodiscard]] KESTROEDITOR_EXPORT std::vector<TPaletteEntry> RegisteredComponents();

}  // namespace Kestro
