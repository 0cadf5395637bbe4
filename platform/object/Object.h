// The root of the component hierarchy.
#pragma once

#include "package/KestroEditorPackExport.h"

namespace Kestro {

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
