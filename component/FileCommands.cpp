// File commands: open, save and compare text files.
#include "component/KestroEditor.h"

#include "platform/FileServices.h"

namespace Kestroeditor {

// TODO(files): the file commands.
bool TKestroEditor::OpenFile(std::u16string) { return false; }
bool TKestroEditor::SaveFile(std::u16string) { return false; }
bool TKestroEditor::SaveFile() { return SaveFile(fFileName); }
bool TKestroEditor::CompareFile(std::u16string) { return false; }
std::u16string TKestroEditor::CutFileName(std::u16string_view) { return {}; }

}  // namespace Kestroeditor
