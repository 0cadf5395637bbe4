#include "platform/object/Component.h"

#include <algorithm>

namespace Kestro {

TComponent::TComponent(TComponent* aOwner) : fOwner(aOwner) {
    if (fOwner != nullptr) fOwner->fComponents.push_back(this);
}

TComponent::~TComponent() {
    // Newest first; each owned component removes itself from the list as it goes.
    while (!fComponents.empty()) delete fComponents.back();
    if (fOwner != nullptr) fOwner->Remove(this);
}

void TComponent::Remove(TComponent* component) noexcept {
    auto it = std::find(fComponents.rbegin(), fComponents.rend(), component);
    if (it != fComponents.rend()) fComponents.erase(std::next(it).base());
}

}  // namespace Kestro
