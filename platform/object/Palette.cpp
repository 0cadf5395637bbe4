/*
 * Keeps palette entries in one static list, which registration appends to and queries copy.
 */
#include "platform/object/Component.h"

#include <algorithm>

namespace Kestro {
namespace {

// Built on first call, so even another file's static initializer can register.
std::vector<TPaletteEntry>& Registry() {
    static std::vector<TPaletteEntry> entries;
    return entries;
}

}  // namespace

void RegisterComponents(const std::u16string& page, std::initializer_list<TComponentClass> classes) {
    auto& entries = Registry();
    for (const auto& componentClass : classes) {
        TPaletteEntry entry{page, componentClass.ClassName};
        // Equality compares page and class name, so one class on two pages gives two entries.
        if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(std::move(entry));
    }
}

std::vector<TPaletteEntry> RegisteredComponents() { return Registry(); }

}  // namespace Kestro
