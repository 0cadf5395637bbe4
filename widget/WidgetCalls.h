// What the widget's sources share (not installed): the component's mouse buttons and
// shift states as Qt's, the run of a component call that may refuse its input, and what
// the widget keeps for Qt's editing idioms (EditState).
#pragma once

#include "widget/KestroEditorWidget.h"

#include "component/annotations/DocumentLines.h"
#include "platform/object/Object.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <Qt>

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

/// The lines of content() as the text calls last took them, valid while content() is
/// the same text (the widget drops them whenever it changes content()).
struct TContentLines {
    const char16_t* Data = nullptr;  // content()'s storage and length when taken: a guard
    std::size_t Size = 0;
    std::optional<Kestroeditor::TDocumentLines> Lines;
};

/// An application's QAction in the editor (widget/WidgetActions.cpp).
struct TActionLink {
    QPointer<QAction> Action;
    QString Id;                 // the component's id for it
    bool ContextMenu = true;
    bool InEditor = false;      // the component holds it now
    QList<QMetaObject::Connection> Connections;
};

struct TKestroEditorWidget::EditState {
    EditState() = default;
    EditState(const EditState&) = delete;
    EditState& operator=(const EditState&) = delete;
    /// Disconnects from the actions, which may outlive the widget.
    ~EditState();

    mutable QString lastError;
    mutable TContentLines lines;
    // Edit groups: the depth of beginUndoAction calls, and the number of the group open.
    int undoDepth = 0;
    unsigned undoGroup = 0;
    std::vector<std::unique_ptr<TActionLink>> actions;
    unsigned actionCount = 0;   // numbers the ids of the actions
};

template <class TError, class TCall>
bool TKestroEditorWidget::Refusing(const char* what, TCall&& call) const {
    try {
        call();
        Succeeded();
        return true;
    } catch (const TError& error) {
        return Refuse(what, QString::fromUtf8(error.what()));
    }
}

// For the widget's helpers that are not the widget (the assist answers): runs `call`;
// false, with the reason in Qt's log, when it refuses what it was given by throwing a
// TError. The widget's own calls use its member Refusing, which also keeps lastError().
template <class TError = std::logic_error, class TCall>
bool RefusingWithWarning(const char* what, TCall&& call) {
    try {
        call();
        return true;
    } catch (const TError& error) {
        qWarning("TKestroEditorWidget: %s refused, %s", what, error.what());
        return false;
    }
}

}  // namespace KestroQt
