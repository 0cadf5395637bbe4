// What the widget's sources share (not installed): the component's mouse buttons and
// shift states as Qt's, and the run of a component call that may refuse its input.
#pragma once

#include "platform/object/Types.h"

#include <QtGlobal>
#include <Qt>

#include <stdexcept>

namespace KestroQt {

inline Qt::MouseButton ToQtButton(Kestro::TMouseButton button) {
    switch (button) {
        case Kestro::mbRight: return Qt::RightButton;
        case Kestro::mbMiddle: return Qt::MiddleButton;
        case Kestro::mbLeft: break;
    }
    return Qt::LeftButton;
}

inline Qt::KeyboardModifiers ToQtModifiers(Kestro::TShiftState shift) {
    Qt::KeyboardModifiers modifiers;
    if (shift.Contains(Kestro::ssShift)) modifiers |= Qt::ShiftModifier;
    if (shift.Contains(Kestro::ssAlt)) modifiers |= Qt::AltModifier;
    if (shift.Contains(Kestro::ssCtrl)) modifiers |= Qt::ControlModifier;
    return modifiers;
}

// Runs `call`, one of the component's calls; false, with the reason in Qt's log, when it
// refuses what it was given by throwing a TError (the programming calls' refusals are
// all logic errors).
template <class TError = std::logic_error, class TCall>
bool Refusing(const char* what, TCall&& call) {
    try {
        call();
        return true;
    } catch (const TError& error) {
        qWarning("TKestroEditorWidget: %s refused, %s", what, error.what());
        return false;
    }
}

}  // namespace KestroQt
