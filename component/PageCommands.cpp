// Everything the component tells the editor page: the views and their event wiring,
// content transfers, read-only, inline compare, theme, and the document commands.
#include "component/KestroEditor.h"
#include "component/documents/EditorDocuments_p.h"
#include "component/edits/EditTracking.h"

#include "component/ContractTexts_p.h"

#include "component/PageScripts.h"
#include "platform/files/FileServices.h"
#include "platform/text/ScriptPieces.h"
#include "platform/text/TextEscape.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>

namespace Kestroeditor {
namespace {

/// A piece of a script: a fixed text, or a text that goes in encoded.
using TPiece = Kestro::TScriptPiece;
constexpr TPiece Fixed(std::u16string_view text) { return Kestro::Code(text); }
constexpr TPiece Encoded(std::u16string_view text) { return Kestro::Text(text); }

/// Joins the pieces into one script, allocated once at its final size.
std::u16string BuildScript(std::initializer_list<TPiece> pieces) {
    return Kestro::JoinScriptPieces(std::span<const TPiece>(pieces.begin(), pieces.size()));
}

/// The longest model name drawn for `fileName`, encoded: six digits and the extension.
std::size_t LongestModelNameLength(std::u16string_view fileName) {
    return 6 + Kestro::EscapedTextLength(Kestro::ExtractFileExt(fileName));
}

}  // namespace

std::u16string TKestroEditor::JavaScriptStringEncode(std::u16string_view s) { return ContractTexts::JavaScriptStringEncode(s); }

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
    fDocuments.Records().ViewCreated();
    if (mode == emEditor) {
        ExecuteScript(std::u16string(PageScripts::DisposeDiffEditor));
        ExecuteScript(std::u16string(PageScripts::CreateEditor));
        SetEditorEvents();
    } else {
        ExecuteScript(std::u16string(PageScripts::DisposeEditor));
        ExecuteScript(std::u16string(PageScripts::CreateDiffEditor));
        SetCompareEditorEvents();
    }
    fThemes.ApplyToView();
    fEditorActions.ApplyToView();
    fAnnotations.ApplyToView();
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

std::size_t TKestroEditor::EditorTransferLength(std::u16string_view content, std::u16string_view fileName,
                                               std::u16string_view language) {
    // The file form is the longer one when the extension is longer than the language;
    // either bound serves, as both are sums of the same kind.
    const std::size_t fileForm = PageScripts::FileModelBegin.size() + PageScripts::FileModelMiddle.size() +
                                 PageScripts::FileModelEnd.size() + LongestModelNameLength(fileName);
    const std::size_t languageForm = PageScripts::LanguageModelBegin.size() + PageScripts::LanguageModelMiddle.size() +
                                     PageScripts::LanguageModelEnd.size() + Kestro::EscapedTextLength(language);
    return Kestro::EscapedTextLength(content) + std::max(fileForm, languageForm);
}

std::size_t TKestroEditor::CompareTransferLength(std::u16string_view originalContent, std::u16string_view originalFileName,
                                                std::u16string_view content, std::u16string_view fileName) {
    const std::size_t expression = PageScripts::ModelExpressionBegin.size() + PageScripts::ModelExpressionMiddle.size() +
                                   PageScripts::ModelExpressionEnd.size();
    return PageScripts::DiffModelBegin.size() + PageScripts::DiffModelMiddle.size() + PageScripts::DiffModelEnd.size() +
           2 * expression + Kestro::EscapedTextLength(originalContent) + LongestModelNameLength(originalFileName) +
           Kestro::EscapedTextLength(content) + LongestModelNameLength(fileName);
}

void TKestroEditor::CheckTransferFits(std::size_t length) const {
    const std::size_t longest = LongestScript();
    if (length <= longest) return;
    throw ETextTooLongError("the text is too long for the editor page: its transfer would be a script of " +
                            std::to_string(length) + " UTF-16 units, and the page runs at most " + std::to_string(longest));
}

void TKestroEditor::HandOverDocument(std::initializer_list<Kestro::TScriptPiece> script, std::uint64_t savePoint, bool modified) {
    // The page's model of the new document begins at the save point (when the page
    // reports on it); only the transfer comes after the begin.
    fEdits.DocumentHandedOver(savePoint, modified);
    // The new text is the document's on show (or the one a restore shows): late edits of
    // its earlier models count for nothing, those of documents set aside still count.
    BeginKeptDocument(static_cast<std::uint64_t>(fDocuments.Records().HandOverTarget()), Kestro::TDocumentStart::NewText);
    fDocuments.Records().TextHandedOver(fMode == emEditor);
    // In pieces, so that an engine that hands long texts over another way need not escape
    // them first; the script is the same.
    ExecuteScriptPieces(std::span<const Kestro::TScriptPiece>(script.begin(), script.size()));
}

void TKestroEditor::SetEditorContent(std::u16string content) {
    CheckTransferFits(EditorTransferLength(content, fFileName, fLanguage));
    fContent.swap(content);  // not a move: a move from a short text would keep the old buffer
    fEdits.ShownTextReplaced();
    fAnnotations.ForgetDocument();
    SendEditorContent(fContent, fFileName, fLanguage, fEdits.NextSavePoint(), false);
    fEdits.SetModifiedState(false);
}

void TKestroEditor::TransferContent(bool newText) {
    const bool modified = !newText && fEdits.Modified();
    if (fMode == emEditor) SendEditorContent(fContent, fFileName, fLanguage, fEdits.NextSavePoint(), modified);
    else SendCompareContent(fOriginalContent, fOriginalFileName, fContent, fFileName, fEdits.NextSavePoint(), modified);
    fEdits.SetModifiedState(modified);
}

void TKestroEditor::SendEditorContent(const std::u16string& content, const std::u16string& fileName,
                                      const std::u16string& language, std::uint64_t savePoint, bool modified) {
    fEdits.ReportFrom(content);  // the change lists start afresh from the text handed over
    if (Kestro::FileExists(fileName)) {
        const std::u16string name = ModelName(fileName);
        HandOverDocument({Fixed(PageScripts::FileModelBegin), Encoded(content), Fixed(PageScripts::FileModelMiddle),
                          Encoded(name), Fixed(PageScripts::FileModelEnd)},
                         savePoint, modified);
    } else {
        HandOverDocument({Fixed(PageScripts::LanguageModelBegin), Encoded(content), Fixed(PageScripts::LanguageModelMiddle),
                          Encoded(language), Fixed(PageScripts::LanguageModelEnd)},
                         savePoint, modified);
    }
}

void TKestroEditor::SetCompareEditorContent(std::u16string content) {
    CheckTransferFits(CompareTransferLength(fOriginalContent, fOriginalFileName, content, fFileName));
    fContent.swap(content);
    fEdits.ShownTextReplaced();
    fAnnotations.ForgetDocument();
    SendCompareContent(fOriginalContent, fOriginalFileName, fContent, fFileName, fEdits.NextSavePoint(), false);
    fEdits.SetModifiedState(false);
}

void TKestroEditor::SendCompareContent(const std::u16string& originalContent, const std::u16string& originalFileName,
                                       const std::u16string& content, const std::u16string& fileName, std::uint64_t savePoint,
                                       bool modified) {
    fEdits.ReportFrom(content);
    const std::u16string originalName = ModelName(originalFileName);
    const std::u16string modifiedName = ModelName(fileName);
    HandOverDocument({
        Fixed(PageScripts::DiffModelBegin),
        Fixed(PageScripts::ModelExpressionBegin), Encoded(originalContent),
        Fixed(PageScripts::ModelExpressionMiddle), Encoded(originalName), Fixed(PageScripts::ModelExpressionEnd),
        Fixed(PageScripts::DiffModelMiddle),
        Fixed(PageScripts::ModelExpressionBegin), Encoded(content),
        Fixed(PageScripts::ModelExpressionMiddle), Encoded(modifiedName), Fixed(PageScripts::ModelExpressionEnd),
        Fixed(PageScripts::DiffModelEnd),
    }, savePoint, modified);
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
    if (fThemes.DefinesThemes()) {
        fThemes.SendChoice(theme);  // the page reports a theme the library refuses
        return;
    }
    ExecuteScript(BuildScript({Fixed(PageScripts::ThemeBegin), Encoded(theme), Fixed(PageScripts::ThemeEnd)}));
}

void TKestroEditor::CloseFile() {
    // The texts' memory goes with them (clear(), or assigning an empty string, would
    // keep it).
    fFileName.clear();
    std::u16string().swap(fContent);
    fEdits.ShownTextReplaced();
    fOriginalFileName.clear();
    std::u16string().swap(fOriginalContent);
    SetMode(emEditor);
    SetContent(std::u16string());
}

void TKestroEditor::NewFile(std::u16string strLanguage) {
    fLanguage = std::move(strLanguage);
    CloseFile();
}

}  // namespace Kestroeditor
