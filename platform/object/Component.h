// Components with an owner, and the one way to create them.
#pragma once

#include "package/KestroEditorPackExport.h"

#include "platform/object/Object.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kestro {

// ---- The palette ------------------------------------------------------------
// The designer's palette: which component classes are offered on which page.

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

/// A component may have an owner; an owner destroys the components it owns, newest
/// first, when it is destroyed itself. A component that is destroyed before its owner
/// leaves the owner's list.
class KESTROEDITOR_EXPORT TComponent : public TObject {
public:
    /// Joins `aOwner`'s components when `aOwner` is not null.
    explicit TComponent(TComponent* aOwner);
    ~TComponent() override;

    /// The owner given at construction, or null.
    [[nodiscard]] TComponent* Owner() const noexcept { return fOwner; }
    /// Number of components this one owns.
    [[nodiscard]] std::size_t ComponentCount() const noexcept { return fComponents.size(); }
    /// The owned component at `index` (0-based, in order of creation).
    [[nodiscard]] TComponent& Components(std::size_t index) const { return *fComponents.at(index); }

private:
    void Remove(TComponent* component) noexcept;

    TComponent* fOwner;
    std::vector<TComponent*> fComponents;  // owned: destroyed by this component
};

namespace detail {
template <class T>
void RunAfterConstruction(T& component) {
    static_assert(std::is_base_of_v<TComponent, T>, "CreateComponent makes components");
    component.AfterConstruction();
}
}  // namespace detail

/// Creates a `T` owned by `aOwner`: constructs `T(&aOwner, args...)`, then calls
/// `AfterConstruction`. `aOwner` destroys it. If the constructor or `AfterConstruction`
/// throws, the partly built component is destroyed and the exception passes on.
template <class T, class... Args>
T& CreateComponent(TComponent& aOwner, Args&&... args) {
    // The owner takes the component in TComponent's constructor; until
    // AfterConstruction has succeeded, this guard gives it back on failure.
    std::unique_ptr<T> guard(new T(&aOwner, std::forward<Args>(args)...));
    detail::RunAfterConstruction(*guard);
    return *guard.release();
}

/// Creates a `T` without an owner: constructs `T(nullptr, args...)`, then calls
/// `AfterConstruction`. The caller owns the result. Exceptions as above.
template <class T, class... Args>
std::unique_ptr<T> CreateComponent(std::nullptr_t, Args&&... args) {
    std::unique_ptr<T> component(new T(nullptr, std::forward<Args>(args)...));
    detail::RunAfterConstruction(*component);
    return component;
}

}  // namespace Kestro
