// Everything the component tells the editor page: the views and their event wiring,
// content transfers, read-only, inline compare, theme, and the document commands.
#include "component/KestroEditor.h"

#include "component/PageScripts.h"
#include "platform/files/FileServices.h"
#include "platform/text/TextEscape.h"

#include <initializer_list>

namespace Kestroeditor {
namespace {

/// A piece of a script: a fixed text, or a text that goes in encoded.
struct TPiece {
    std::u16string_view Text;
    bool Encoded = false;
};
TPiece Fixed(std::u16string_view text) { return {text, false}; }
TPiece Encoded(std::u16string_view text) { return {text, true}; }

/// Joins the pieces into one script, allocated once at its final size.
std::u16string BuildScript(std::initializer_list<TPiece> pieces) {
    std::size_t length = 0;
    for (const TPiece& piece : pieces) length += piece.Encoded ? Kestro::EscapedTextLength(piece.Text) : piece.Text.size();
    std::u16string script;
    Kestro::ReserveEscapedText(script, length);
    for (const TPiece& piece : pieces) {
        if (piece.Encoded) Kestro::AppendEscapedTextInPlace(script, piece.Text);
        else script.append(piece.Text);
    }
    return script;
}

}  // namespace

std::u16string TKestroEditor::JavaScriptStringEncode(std::u16string_view s) { return Kestro::EscapeText(s); }

std::u16string TKestroEditor::ModelName(std::u16string_view fileName) {
    std::uniform_int_distribution<std::uint32_t> draw(0, 999999);
    std::u16string name;
    for (const char c : std::to_string(draw(fModelNameGenerator))) name += static_cast<char16_t>(c);
    name += Kestro::ExtractFileExt(fileName);
    return name;
}

void TKestroEditor::SetMode(TEditorMode mode) {
    if (mode == fMode) return;
    fMode = mode;
    if (mode == emEditor) SetEditorMode();
    else SetCompareEditorMode();
}

void TKestroEditor::SetEditorMode() {
    fInlineCompare = false;
    fReadOnly = false;
    fMode = emEditor;
    SendViewScripts(emEditor);
}

void TKestroEditor::SetCompareEditorMode() {
    fReadOnly = false;
    fMode = emCompare;
    SendViewScripts(emCompare);
}

void TKestroEditor::SendViewScripts(TEditorMode mode) {
    if (mode == emEditor) {
        ExecuteScript(std::u16string(PageScripts::DisposeDiffEditor));
        ExecuteScript(std::u16string(PageScripts::CreateEditor));
        SetEditorEvents();
    } else {
        ExecuteScript(std::u16string(PageScripts::DisposeEditor));
        ExecuteScript(std::u16string(PageScripts::CreateDiffEditor));
        SetCompareEditorEvents();
    }
    ApplyEditorOptions();
}

void TKestroEditor::SetEditorEvents() {
    for (const auto script : PageScripts::EditorEvents) ExecuteScript(std::u16string(script));
}

void TKestroEditor::SetCompareEditorEvents() {
    for (const auto script : PageScripts::CompareEditorEvents) ExecuteScript(std::u16string(script));
}

void TKestroEditor::SetContent(std::u16string content) {
    if (fMode == emEditor) SetEditorContent(std::move(content));
    else SetCompareEditorContent(std::move(content));
}

void TKestroEditor::SetEditorContent(std::u16string content) {
    fContent = std::move(content);
    SendEditorContent(fContent, fFileName, fLanguage);
}

void TKestroEditor::SendEditorContent(const std::u16string& content, const std::u16string& fileName,
                                      const std::u16string& language) {
    if (Kestro::FileExists(fileName)) {
        const std::u16string name = ModelName(fileName);
        ExecuteScript(BuildScript({Fixed(PageScripts::FileModelBegin), Encoded(content),
                                   Fixed(PageScripts::FileModelMiddle), Encoded(name),
                                   Fixed(PageScripts::FileModelEnd)}));
    } else {
        ExecuteScript(BuildScript({Fixed(PageScripts::LanguageModelBegin), Encoded(content),
                                   Fixed(PageScripts::LanguageModelMiddle), Encoded(language),
                                   Fixed(PageScripts::LanguageModelEnd)}));
    }
}

void TKestroEditor::SetCompareEditorContent(std::u16string content) {
    fContent = std::move(content);
    SendCompareContent(fOriginalContent, fOriginalFileName, fContent, fFileName);
}

void TKestroEditor::SendCompareContent(const std::u16string& originalContent, const std::u16string& originalFileName,
                                       const std::u16string& content, const std::u16string& fileName) {
    const std::u16string originalName = ModelName(originalFileName);
    const std::u16string modifiedName = ModelName(fileName);
    ExecuteScript(BuildScript({
        Fixed(PageScripts::DiffModelBegin),
        Fixed(PageScripts::ModelExpressionBegin), Encoded(originalContent),
        Fixed(PageScripts::ModelExpressionMiddle), Encoded(originalName), Fixed(PageScripts::ModelExpressionEnd),
        Fixed(PageScripts::DiffModelMiddle),
        Fixed(PageScripts::ModelExpressionBegin), Encoded(content),
        Fixed(PageScripts::ModelExpressionMiddle), Encoded(modifiedName), Fixed(PageScripts::ModelExpressionEnd),
        Fixed(PageScripts::DiffModelEnd),
    }));
}

void TKestroEditor::SetReadOnly(bool readOnly) {
    fReadOnly = readOnly;
    SendReadOnly(readOnly);
}

void TKestroEditor::SendReadOnly(bool readOnly) {
    ExecuteScript(BuildScript({Fixed(PageScripts::ReadOnlyBegin),
                               Fixed(readOnly ? PageScripts::ReadOnlyTrue : PageScripts::ReadOnlyFalse)}));
}

void TKestroEditor::SetInlineCompare(bool value) {
    if (fMode != emCompare) return;
    fInlineCompare = value;
    SendInlineCompare(value);
}

void TKestroEditor::SendInlineCompare(bool inlineCompare) {
    // The page's option is the opposite one: side by side.
    ExecuteScript(BuildScript({Fixed(PageScripts::SideBySideBegin), Fixed(inlineCompare ? u"false" : u"true"),
                               Fixed(PageScripts::SideBySideEnd)}));
}

void TKestroEditor::SetTheme(std::u16string theme) {
    fTheme = std::move(theme);
    SendTheme(fTheme);
}

void TKestroEditor::SendTheme(const std::u16string& theme) {
    ExecuteScript(BuildScript({Fixed(PageScripts::ThemeBegin), Encoded(theme), Fixed(PageScripts::ThemeEnd)}));
}

void TKestroEditor::CloseFile() {
    fFileName.clear();
    fContent.clear();
    fOriginalFileName.clear();
    fOriginalContent.clear();
    SetMode(emEditor);
    SetContent(fContent);
}

void TKestroEditor::NewFile(std::u16string strLanguage) {
    fLanguage = std::move(strLanguage);
    CloseFile();
}

}  // namespace Kestroeditor
