// The widget's header moved to widget/KestroEditorWidget.h, above the component it
// hosts. This header stays so that code and .ui forms that include the old path keep
// building.
#pragma once

#include "widget/KestroEditorWidget.h"
