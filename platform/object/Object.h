// The root of the component hierarchy, and the basic value types.
#pragma once

#include "package/KestroEditorPackExport.h"

#include <cstdint>
#include <initializer_list>

namespace Kestro {

// ---- Basic types ------------------------------------------------------------
// Small value types shared by the component and its platform: sets of enumeration
// members, the mouse button, the modifier-key state, the 16-bit key code and the
// result code of a script.

/// Unsigned 16-bit number, as used for key codes.
using Word = std::uint16_t;

/// Result code of a browser operation; 0 means success.
using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;

/// A set of up to 32 members of the enumeration E, whose values are the bit numbers.
template <class E>
class TSet {
public:
    constexpr TSet() noexcept = default;
    constexpr TSet(std::initializer_list<E> members) noexcept {
        for (E member : members) Include(member);
    }

    /// True when `member` is in the set.
    [[nodiscard]] constexpr bool Contains(E member) const noexcept { return (fBits & Bit(member)) != 0; }
    /// Adds `member`; returns the set for chaining.
    constexpr TSet& Include(E member) noexcept { fBits |= Bit(member); return *this; }
    /// Removes `member`; returns the set for chaining.
    constexpr TSet& Exclude(E member) noexcept { fBits &= ~Bit(member); return *this; }
    /// True when the set holds no member.
    [[nodiscard]] constexpr bool Empty() const noexcept { return fBits == 0; }
    /// The members as bits: bit n stands for the member with value n.
    [[nodiscard]] constexpr std::uint32_t Bits() const noexcept { return fBits; }

    friend constexpr bool operator==(TSet, TSet) noexcept = default;

private:
    static constexpr std::uint32_t Bit(E member) noexcept {
        return std::uint32_t{1} << static_cast<unsigned>(member);
    }
    std::uint32_t fBits = 0;
};

/// The mouse button of a mouse event.
enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

/// Members of the modifier-key and mouse-button state.
enum TShiftStateItem : std::uint8_t {
    ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssTouch, ssPen, ssCommand, ssHorizontal
};

/// The set of modifier keys (and buttons) held during an event.
using TShiftState = TSet<TShiftStateItem>;

/// Base of every platform object. Objects are not copied: they have identity.
/// `AfterConstruction` is called once the outermost constructor has finished, when the
/// object is made through `CreateComponent` (see Component.h).
class KESTROEDITOR_EXPORT TObject {
public:
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    /// Runs after the outermost constructor, before the creator gets the object.
    virtual void AfterConstruction() {}

protected:
    TObject() = default;
};

}  // namespace Kestro
