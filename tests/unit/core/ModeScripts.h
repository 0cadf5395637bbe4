// The scripts that make each view: dispose the other view, create this one, and wire
// its events, in that order.
#pragma once

#include "component/KestroEditor.h"
#include "component/PageScripts.h"

#include <string>
#include <vector>

namespace KestroTest {

inline std::vector<std::u16string> ModeScripts(Kestroeditor::TEditorMode mode) {
    namespace Scripts = Kestroeditor::PageScripts;
    const bool single = mode == Kestroeditor::emEditor;
    std::vector<std::u16string> scripts{std::u16string(single ? Scripts::DisposeDiffEditor : Scripts::DisposeEditor),
                                        std::u16string(single ? Scripts::CreateEditor : Scripts::CreateDiffEditor)};
    for (auto script : single ? Scripts::EditorEvents : Scripts::CompareEditorEvents) scripts.emplace_back(script);
    return scripts;
}

}  // namespace KestroTest
