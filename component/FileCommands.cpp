// File commands: open, save and compare text files.
#include "component/KestroEditor.h"

#include "platform/files/FileServices.h"
#include "platform/files/Paths.h"

namespace Kestroeditor {

bool TKestroEditor::OpenFile(std::u16string strFileName) {
    try {
        // Leaving compare mode comes first and stays when the open then fails.
        if (fMode == emCompare) SetMode(emEditor);
        if (!Kestro::FileExists(strFileName)) return false;
        std::u16string text = Kestro::TFile::ReadAllText(strFileName);
        fFileName = std::move(strFileName);
        fContent = std::move(text);
        SetContent(fContent);
        return true;
    } catch (...) {
        return false;
    }
}

bool TKestroEditor::SaveFile(std::u16string strFileName) {
    try {
        Kestro::TFile::WriteAllText(strFileName, fContent);
        fFileName = std::move(strFileName);
        return true;
    } catch (...) {
        return false;
    }
}

bool TKestroEditor::SaveFile() { return SaveFile(fFileName); }

bool TKestroEditor::CompareFile(std::u16string strOriginalFileName) {
    if (!Kestro::FileExists(fFileName)) return false;
    if (!Kestro::FileExists(strOriginalFileName)) return false;
    // No catch-all from here on: an error of the read reaches the caller, after the
    // mode change and the new original's name have taken effect.
    SetMode(emCompare);
    fOriginalFileName = std::move(strOriginalFileName);
    std::u16string text = Kestro::TFile::ReadAllText(fOriginalFileName);
    fOriginalContent = std::move(text);
    SetContent(fContent);
    return true;
}

std::u16string TKestroEditor::CutFileName(std::u16string_view path) { return Kestro::CutFileName(path); }

}  // namespace Kestroeditor
