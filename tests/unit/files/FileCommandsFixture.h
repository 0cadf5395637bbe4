// The editor on the recording engine with real files beside it, and readers for the
// scripts that the file commands cause.
#pragma once

#include "platform/text/TextEscape.h"
#include "component/PageScripts.h"
#include "platform/files/FileServices.h"

#include "FileTestSupport.h"

#include <string>
#include <string_view>
#include <vector>

namespace KestroTest {

using Kestroeditor::emCompare;
using Kestroeditor::emEditor;

/// Reads a script piece by piece; any piece that does not match makes Matches() false.
class TScriptReader {
public:
    explicit TScriptReader(std::u16string_view script) : fRest(script) {}
    TScriptReader& Text(std::u16string_view text) {
        if (fMatches && fRest.starts_with(text)) fRest.remove_prefix(text.size());
        else fMatches = false;
        return *this;
    }
    /// A text placed in the script through the escape table.
    TScriptReader& Encoded(std::u16string_view text) { return Text(Kestro::EscapeText(text)); }
    /// A model name: 1 to 6 decimal digits, then `extension`.
    TScriptReader& ModelName(std::u16string_view extension) {
        std::size_t digits = 0;
        while (digits < fRest.size() && digits < 7 && fRest[digits] >= u'0' && fRest[digits] <= u'9') ++digits;
        if (digits == 0 || digits > 6) fMatches = false;
        else fRest.remove_prefix(digits);
        return Text(extension);
    }
    [[nodiscard]] bool Matches() const { return fMatches && fRest.empty(); }

private:
    std::u16string_view fRest;
    bool fMatches = true;
};

/// The single-editor transfer of `text` under a model name with `extension`.
inline bool IsFileTransfer(std::u16string_view script, std::u16string_view text, std::u16string_view extension) {
    namespace P = Kestroeditor::PageScripts;
    return TScriptReader(script).Text(P::FileModelBegin).Encoded(text).Text(P::FileModelMiddle)
        .ModelName(extension).Text(P::FileModelEnd).Matches();
}

/// The diff-editor transfer of `original` against `modified`.
inline bool IsCompareTransfer(std::u16string_view script, std::u16string_view original, std::u16string_view originalExtension,
                              std::u16string_view modified, std::u16string_view modifiedExtension) {
    namespace P = Kestroeditor::PageScripts;
    return TScriptReader(script).Text(P::DiffModelBegin)
        .Text(P::ModelExpressionBegin).Encoded(original).Text(P::ModelExpressionMiddle).ModelName(originalExtension)
        .Text(P::ModelExpressionEnd).Text(P::DiffModelMiddle)
        .Text(P::ModelExpressionBegin).Encoded(modified).Text(P::ModelExpressionMiddle).ModelName(modifiedExtension)
        .Text(P::ModelExpressionEnd).Text(P::DiffModelEnd).Matches();
}

/// The eleven scripts of a change to the single editor.
inline std::vector<std::u16string> ChangeToEditor() {
    namespace P = Kestroeditor::PageScripts;
    std::vector<std::u16string> scripts{std::u16string(P::DisposeDiffEditor), std::u16string(P::CreateEditor)};
    for (const auto script : P::EditorEvents) scripts.emplace_back(script);
    return scripts;
}

/// The eleven scripts of a change to the diff editor.
inline std::vector<std::u16string> ChangeToCompare() {
    namespace P = Kestroeditor::PageScripts;
    std::vector<std::u16string> scripts{std::u16string(P::DisposeEditor), std::u16string(P::CreateDiffEditor)};
    for (const auto script : P::CompareEditorEvents) scripts.emplace_back(script);
    return scripts;
}

/// The first `count` scripts, or all of them when there are fewer.
inline std::vector<std::u16string> First(const std::vector<std::u16string>& scripts, std::size_t count) {
    return {scripts.begin(), scripts.begin() + static_cast<std::ptrdiff_t>(std::min(count, scripts.size()))};
}

/// An editor with a document file "doc.txt" and an original "orig.cpp" in the folder.
class FileCommandsTest : public EditorTest {
protected:
    fs::path Doc;
    fs::path Orig;

    FileCommandsTest() {
        Doc = Folder.WriteFile("doc.txt", "document text");
        Orig = Folder.WriteFile("orig.cpp", "original text");
        Create();
    }

    /// Opens the document (and, for emCompare, compares it with the original), then
    /// types `edited` and forgets the scripts so far.
    void Start(Kestroeditor::TEditorMode mode, std::u16string edited = u"edited text") {
        ASSERT_TRUE(Editor().OpenFile(U16(Doc)));
        if (mode == emCompare) {
            ASSERT_TRUE(Editor().CompareFile(U16(Orig)));
        }
        Editor().SetModifiedContent(std::move(edited));
        Page().ClearScripts();
    }
};

}  // namespace KestroTest
