// TKestroEditor: a code editor (the Monaco editor library in a browser control) whose
// whole text the application exchanges as one UTF-16 string.
//
//     auto editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
//     editor->SetOnEditorContentChange([](Kestro::TObject&, std::u16string text) { ... });
//     editor->OpenFile(u"main.cpp");     // the page shows the file, highlighted as C++
//     ...                                // the user types; Content() follows the page
//     editor->SaveFile();                // writes Content() back to main.cpp
//
// Properties are read by `X()` and written by `SetX(value)`. Writers that talk to the
// page (`SetContent`, `SetMode`, `SetInlineCompare`, `SetTheme`, `SetReadOnly`,
// `CloseFile`, `NewFile`) store the new state first, then hand their scripts to the
// browser control and return at once: they never wait for the page and never read a
// result. Page messages keep `Content`, `SelectedContent` and `Language` current and
// raise the events. Everything runs on the user-interface thread.
//
// The class is the page contract (its fields, properties, methods, events and page
// wiring). What goes beyond it lives in parts of its own, each with its state and files in
// a folder of component/, reached through an accessor:
//
//     Edits()          edits that keep the undo history, the save point, the verified
//                      change lists, the cursor, selection and view  (edits/EditorEdits.h)
//     OpenDocuments()  documents side by side in one editor      (documents/EditorDocuments.h)
//     Annotations()    diagnostics, gutter marks, highlights, diff navigation
//                                                               (annotations/EditorAnnotations.h)
//     Assist()         completion and hover                        (assist/EditorAssist.h)
//     EditorActions()  actions and host keys                       (actions/EditorActions.h)
//     Themes()         themes and Monaco options                   (themes/EditorThemes.h)
//
// The parts reach the page only through the one interface the component gives them
// (EditorPage_p.h, internal). The calls of the same names on this class (ReplaceRange,
// AddAction, SetDiagnostics, ...) stay for applications written against them: each is
// deprecated and forwards to its part, whose call its comment names. An application that
// uses none of the parts sends and receives exactly what one without them does.
#pragma once

#include "package/KestroEditorPackExport.h"

#include "component/edits/EditorEdits.h"
#include "component/actions/EditorActions.h"
#include "component/documents/EditorDocuments.h"
#include "component/annotations/EditorAnnotations.h"
#include "component/assist/EditorAssist.h"
#include "component/themes/EditorThemes.h"
#include "platform/browser/EdgeBrowser.h"
#include "platform/files/Paths.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

// ---- The error for a text too long ------------------------------------------
// The error for a text that the editor page cannot take.

/// A text too long for the page: its transfer would be a script longer than the
/// browser engine can run (TBrowserEngine::LongestScript; in a Chromium page about
/// 536 million UTF-16 units, reached by about 89 million units of NUL characters,
/// which the transfer escapes into six units each). Thrown by the content writer
/// before anything is stored or sent; the file commands answer false instead.
class KESTROEDITOR_EXPORT ETextTooLongError : public std::length_error {
public:
    using std::length_error::length_error;
};

using Kestro::TObject;
using Kestro::TComponent;
using Kestro::TMouseButton;
using Kestro::TShiftState;
using Kestro::Word;

/// The view: a single editor, or a diff editor of an original against the document.
enum class TEditorMode : std::uint8_t { emEditor, emCompare };
inline constexpr TEditorMode emEditor = TEditorMode::emEditor;
inline constexpr TEditorMode emCompare = TEditorMode::emCompare;

/// The page's whole text after a change: Content() itself, lent for the call (a handler
/// that takes the text by value gets its own copy).
using TEditorContentChangeEvent = std::function<void(TObject& Sender, const std::u16string& content)>;
/// The document's language after a change (the new language, despite the name).
using TEditorLanguageChangeEvent = std::function<void(TObject& Sender, std::u16string oldLanguage)>;
/// A mouse button went up or down, or the pointer moved, at X, Y.
using TEditorMouseEvent =
    std::function<void(TObject& Sender, TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y)>;
/// A key went up or down.
using TEditorKeyEvent = std::function<void(TObject& Sender, Word Key, TShiftState Shift)>;

/// The page reported its selection: the selected text (empty when nothing is selected).
using TEditorSelectionChangeEvent = std::function<void(TObject& Sender, std::u16string selectedContent)>;

/// The message shown when the editor page is not installed.
inline constexpr std::u16string_view MissingPageMessage = u"You have to install Prerequisites_KestroEditor first!";

/// The detail text of the missing-page dialog: where the editor looked for its page.
[[nodiscard]] KESTROEDITOR_EXPORT std::u16string MissingPageDetail(std::u16string_view pagePath);

/// The path of the editor page below the common application-data folder `folder`:
/// the folder, the delimiter, "Monaco", the delimiter, "index.html", joined as they stand.
[[nodiscard]] KESTROEDITOR_EXPORT std::u16string EditorPagePath(std::u16string_view folder, Kestro::TPathStyle style = Kestro::NativePathStyle());

enum class TAdditionKind : std::uint8_t;  // the additions' page messages (MessageFields.h)

class KESTROEDITOR_EXPORT TKestroEditor : public Kestro::TEdgeBrowser {
public:
    /// The class name on the designer's palette.
    static std::u16string ClassName() { return u"TKestroEditor"; }

    /// Builds the control on `engine`, sets the defaults, locates the editor page and
    /// shows the missing-page dialog when it is not there (once per component, modal),
    /// and takes the control's two events. Sends nothing: create it with
    /// `Kestro::CreateComponent`, which then runs the start-up (`AfterConstruction`).
    TKestroEditor(TComponent* aOwner, std::unique_ptr<Kestro::TBrowserEngine> engine);
    /// Sends nothing to the page; the control and its page go away with the component.
    ~TKestroEditor() override;

    /// Start-up: navigates to the page, creates the single editor with its event
    /// wiring and starts an empty document with an empty language, without waiting.
    void AfterConstruction() override;

    // ---- Published properties --------------------------------------------------------

    /// Path of the file behind the document; empty for a new document. Plain field.
    [[nodiscard]] const std::u16string& FileName() const noexcept { return fFileName; }
    void SetFileName(std::u16string value) { fFileName = std::move(value); }
    /// Compare mode: path of the file behind the original side. Plain field.
    [[nodiscard]] const std::u16string& OriginalFileName() const noexcept { return fOriginalFileName; }
    void SetOriginalFileName(std::u16string value) { fOriginalFileName = std::move(value); }
    /// The view mode. The writer re-creates the view when the mode changes (11 scripts)
    /// and sends no content; writing the current mode does nothing.
    [[nodiscard]] TEditorMode Mode() const noexcept { return fMode; }
    void SetMode(TEditorMode mode);
    /// Compare mode: differences inline instead of side by side. Writing it outside
    /// compare mode does nothing. Default false.
    [[nodiscard]] bool InlineCompare() const noexcept { return fInlineCompare; }
    void SetInlineCompare(bool value);
    /// Language identifier of the document, as the page last reported it. Plain field:
    /// it takes effect at the next transfer of a text that no file backs.
    [[nodiscard]] const std::u16string& Language() const noexcept { return fLanguage; }
    void SetLanguage(std::u16string value) { fLanguage = std::move(value); }
    /// Name of the editor theme; the writer applies it to the page at once. A later mode
    /// change shows 'vs-dark' again, while Theme() keeps the name written.
    [[nodiscard]] const std::u16string& Theme() const noexcept { return fTheme; }
    void SetTheme(std::u16string theme);

    /// Deprecated: use Themes().Options().
    [[nodiscard]] const std::u16string& EditorOptions() const noexcept { return fThemes.Options(); }
    /// Deprecated: use Themes().SetOptions(options).
    void SetEditorOptions(std::u16string options) { fThemes.SetOptions(std::move(options)); }

    [[nodiscard]] const TEditorContentChangeEvent& OnEditorContentChange() const noexcept { return FOnEditorContentChange; }
    void SetOnEditorContentChange(TEditorContentChangeEvent handler) { FOnEditorContentChange = std::move(handler); }
    [[nodiscard]] const TEditorLanguageChangeEvent& OnEditorLanguageChange() const noexcept { return FOnEditorLanguageChange; }
    void SetOnEditorLanguageChange(TEditorLanguageChangeEvent handler) { FOnEditorLanguageChange = std::move(handler); }
    [[nodiscard]] const TEditorMouseEvent& OnEditorMouseUp() const noexcept { return FOnEditorMouseUp; }
    void SetOnEditorMouseUp(TEditorMouseEvent handler) { FOnEditorMouseUp = std::move(handler); }
    [[nodiscard]] const TEditorMouseEvent& OnEditorMouseMove() const noexcept { return FOnEditorMouseMove; }
    void SetOnEditorMouseMove(TEditorMouseEvent handler) { FOnEditorMouseMove = std::move(handler); }
    [[nodiscard]] const TEditorMouseEvent& OnEditorMouseDown() const noexcept { return FOnEditorMouseDown; }
    void SetOnEditorMouseDown(TEditorMouseEvent handler) { FOnEditorMouseDown = std::move(handler); }
    [[nodiscard]] const TEditorKeyEvent& OnEditorKeyUp() const noexcept { return FOnEditorKeyUp; }
    void SetOnEditorKeyUp(TEditorKeyEvent handler) { FOnEditorKeyUp = std::move(handler); }
    [[nodiscard]] const TEditorKeyEvent& OnEditorKeyDown() const noexcept { return FOnEditorKeyDown; }
    void SetOnEditorKeyDown(TEditorKeyEvent handler) { FOnEditorKeyDown = std::move(handler); }

    // ---- Events beyond the page contract -----------------------------------------------

    /// Raised by every "selection_change" page message, after SelectedContent() holds
    /// its text, with that text. The page reports each change of the selection, and may
    /// report the same text again (a cursor move with nothing selected, for one). Empty by
    /// default: with no handler the message only stores the text, as it always has. Like
    /// every editor event it comes through the browser control's message event, which
    /// an application that sets its own OnWebMessageReceived takes away from the
    /// component.
    [[nodiscard]] const TEditorSelectionChangeEvent& OnEditorSelectionChange() const noexcept { return FOnEditorSelectionChange; }
    void SetOnEditorSelectionChange(TEditorSelectionChangeEvent handler) { FOnEditorSelectionChange = std::move(handler); }

    // ---- Public properties -----------------------------------------------------------

    /// The document's text (compare mode: the modified side). The writer sends it to the
    /// page as a new text model, even when it equals the current text; it starts a new
    /// document, so that edits the page made to the models it showed before never reach
    /// Content() afterwards, however late they arrive. A text whose transfer the page
    /// cannot take (above) throws ETextTooLongError, and then nothing is
    /// stored or sent.
    [[nodiscard]] const std::u16string& Content() const noexcept { return fContent; }
    void SetContent(std::u16string content);
    /// Compare mode: the original text. Plain field: shown at the next content transfer.
    [[nodiscard]] const std::u16string& OriginalContent() const noexcept { return fOriginalContent; }
    void SetOriginalContent(std::u16string value) { fOriginalContent = std::move(value); }
    /// The same text as Content(); the writer stores it without telling the page.
    [[nodiscard]] const std::u16string& ModifiedContent() const noexcept { return fContent; }
    void SetModifiedContent(std::u16string value) {
        fContent = std::move(value);
        fEdits.ShownTextReplaced();
    }
    /// The selected text, as the page last reported it. Read-only.
    [[nodiscard]] const std::u16string& SelectedContent() const noexcept { return fSelectedContent; }
    /// The component's version number: 1.01. Read-only.
    [[nodiscard]] double Version() const noexcept { return FVersion; }

    // ---- Public methods --------------------------------------------------------------

    /// Opens the text file `strFileName` into the single editor (leaving compare mode
    /// first, also when the open then fails). True when the file was read and handed to
    /// the page; false, with the document unchanged, when it is missing or unreadable,
    /// or when its text is too long for the page (above).
    bool OpenFile(std::u16string strFileName);
    /// Clears the document (file names and both texts), returns to the single editor
    /// and shows an empty text with the current language.
    void CloseFile();
    /// Starts a new empty document with the language `strLanguage`.
    void NewFile(std::u16string strLanguage);
    /// Writes Content() to `strFileName` (UTF-8); on success FileName() becomes that
    /// path. False on any failure, and the file on disk keeps its previous content.
    bool SaveFile(std::u16string strFileName);
    /// Writes Content() back to FileName(); false when FileName() is empty.
    bool SaveFile();
    /// Shows the diff editor with the file `strOriginalFileName` as the original and
    /// Content() as the modified side. False when FileName() or the original names no
    /// existing file, or when the two texts together are too long for the page
    /// (above), each with nothing changed; an error reading the original
    /// passes to the caller, after the mode change and the new original's name.
    bool CompareFile(std::u16string strOriginalFileName);
    /// Makes the single editor read-only or editable until the next mode change.
    void SetReadOnly(bool readOnly);
    /// What SetReadOnly last asked for since the last mode change (false after one).
    [[nodiscard]] bool ReadOnly() const noexcept { return fReadOnly; }

    // ---- Documents in one editor (a part of its own: documents/EditorDocuments.h) ------
    // The document on show is the one every property, writer, file command and event of
    // this class acts on.

    [[nodiscard]] TEditorDocuments& OpenDocuments() noexcept { return fDocuments; }
    [[nodiscard]] const TEditorDocuments& OpenDocuments() const noexcept { return fDocuments; }
    /// Deprecated: use OpenDocuments().Shown().
    [[nodiscard]] TDocumentId ShownDocument() const noexcept { return fDocuments.Shown(); }
    /// Deprecated: use OpenDocuments().List().
    [[nodiscard]] const std::vector<TDocumentId>& Documents() const noexcept { return fDocuments.List(); }
    /// Deprecated: use OpenDocuments().Info(document).
    [[nodiscard]] TDocumentInfo DocumentInfo(TDocumentId document) const { return fDocuments.Info(document); }
    /// Deprecated: use OpenDocuments().Open(strFileName).
    TDocumentId OpenDocument(std::u16string strFileName) { return fDocuments.Open(std::move(strFileName)); }
    /// Deprecated: use OpenDocuments().New(strLanguage).
    TDocumentId NewDocument(std::u16string strLanguage) { return fDocuments.New(std::move(strLanguage)); }
    /// Deprecated: use OpenDocuments().Show(document).
    bool ShowDocument(TDocumentId document) { return fDocuments.Show(document); }
    /// Deprecated: use OpenDocuments().Close(document).
    bool CloseDocument(TDocumentId document) { return fDocuments.Close(document); }
    /// Deprecated: use OpenDocuments().Save(document).
    bool SaveDocument(TDocumentId document) { return fDocuments.Save(document); }
    /// Deprecated: use OpenDocuments().Save(document, strFileName).
    bool SaveDocument(TDocumentId document, std::u16string strFileName) { return fDocuments.Save(document, std::move(strFileName)); }
    /// Deprecated: use OpenDocuments().OnChange().
    [[nodiscard]] const TEditorDocumentChangeEvent& OnEditorDocumentChange() const noexcept { return fDocuments.OnChange(); }
    /// Deprecated: use OpenDocuments().SetOnChange(handler).
    void SetOnEditorDocumentChange(TEditorDocumentChangeEvent handler) { fDocuments.SetOnChange(std::move(handler)); }
    /// Deprecated: use OpenDocuments().OnKeptContentChange().
    [[nodiscard]] const TEditorKeptContentChangeEvent& OnEditorKeptContentChange() const noexcept {
        return fDocuments.OnKeptContentChange();
    }
    /// Deprecated: use OpenDocuments().SetOnKeptContentChange(handler).
    void SetOnEditorKeptContentChange(TEditorKeptContentChangeEvent handler) { fDocuments.SetOnKeptContentChange(std::move(handler)); }
    /// Deprecated: use OpenDocuments().OnModifiedChange().
    [[nodiscard]] const TEditorDocumentModifiedChangeEvent& OnEditorDocumentModifiedChange() const noexcept {
        return fDocuments.OnModifiedChange();
    }
    /// Deprecated: use OpenDocuments().SetOnModifiedChange(handler).
    void SetOnEditorDocumentModifiedChange(TEditorDocumentModifiedChangeEvent handler) {
        fDocuments.SetOnModifiedChange(std::move(handler));
    }

    // ---- Recovery (beyond the page contract) -------------------------------------------

    /// Shows again, on a page that has lost what it showed, what the component holds:
    /// the view with its event wiring (as a mode change sends it), Content() (and
    /// OriginalContent() in compare mode) as a transfer sends it, inline compare when
    /// on, the theme, and read-only when SetReadOnly made the single editor so. Sends
    /// only scripts that the writers send, in that order; changes no state. The browser
    /// control calls it by itself when its engine brings a lost page back (with the
    /// state held when the page was lost, so that scripts handed over since then apply
    /// on top, as they would have).
    void RestorePage();

    // ---- Edits, save point and change lists (a part of its own: edits/EditorEdits.h) ----

    /// The application's edits that keep the undo history, Modified() against the save
    /// point, the verified change lists, and the cursor, selection and view.
    [[nodiscard]] TEditorEdits& Edits() noexcept { return fEdits; }
    [[nodiscard]] const TEditorEdits& Edits() const noexcept { return fEdits; }
    /// Deprecated: use Edits().ReplaceRange(offset, length, text).
    std::uint64_t ReplaceRange(std::size_t offset, std::size_t length, std::u16string text) {
        return fEdits.ReplaceRange(offset, length, std::move(text));
    }
    /// Deprecated: use Edits().ReplaceRange(from, to, text).
    std::uint64_t ReplaceRange(TTextPosition from, TTextPosition to, std::u16string text) {
        return fEdits.ReplaceRange(from, to, std::move(text));
    }
    /// Deprecated: use Edits().ApplyEdits(edits).
    std::uint64_t ApplyEdits(std::vector<TTextEdit> edits) { return fEdits.ApplyEdits(std::move(edits)); }
    /// Deprecated: use Edits().ReplaceContent(text).
    std::uint64_t ReplaceContent(std::u16string text) { return fEdits.ReplaceContent(std::move(text)); }
    /// Deprecated: use Edits().InsertAtCursor(text).
    void InsertAtCursor(std::u16string text) { fEdits.InsertAtCursor(std::move(text)); }
    /// Deprecated: use Edits().Undo().
    void Undo() { fEdits.Undo(); }
    /// Deprecated: use Edits().Redo().
    void Redo() { fEdits.Redo(); }
    /// Deprecated: use Edits().OnEditRefused().
    [[nodiscard]] const TEditorEditRefusedEvent& OnEditorEditRefused() const noexcept { return fEdits.OnEditRefused(); }
    /// Deprecated: use Edits().SetOnEditRefused(handler).
    void SetOnEditorEditRefused(TEditorEditRefusedEvent handler) { fEdits.SetOnEditRefused(std::move(handler)); }
    /// Deprecated: use Edits().Modified().
    [[nodiscard]] bool Modified() const noexcept { return fEdits.Modified(); }
    /// Deprecated: use Edits().SetModified(modified).
    void SetModified(bool modified) { fEdits.SetModified(modified); }
    /// Deprecated: use Edits().OnModifiedChange().
    [[nodiscard]] const TEditorModifiedChangeEvent& OnEditorModifiedChange() const noexcept { return fEdits.OnModifiedChange(); }
    /// Deprecated: use Edits().SetOnModifiedChange(handler).
    void SetOnEditorModifiedChange(TEditorModifiedChangeEvent handler) { fEdits.SetOnModifiedChange(std::move(handler)); }
    /// Deprecated: use Edits().OnTextChanges().
    [[nodiscard]] const TEditorTextChangesEvent& OnEditorTextChanges() const noexcept { return fEdits.OnTextChanges(); }
    /// Deprecated: use Edits().SetOnTextChanges(handler).
    void SetOnEditorTextChanges(TEditorTextChangesEvent handler) { fEdits.SetOnTextChanges(std::move(handler)); }
    /// Deprecated: use Edits().SetCursorPosition(position).
    void SetCursorPosition(TTextPosition position) { fEdits.SetCursorPosition(position); }
    /// Deprecated: use Edits().SetSelection(anchor, active).
    void SetSelection(TTextPosition anchor, TTextPosition active) { fEdits.SetSelection(anchor, active); }
    /// Deprecated: use Edits().RevealLine(line, mode).
    void RevealLine(std::int32_t line, TRevealMode mode = rmCenter) { fEdits.RevealLine(line, mode); }
    /// Deprecated: use Edits().FocusEditor().
    void FocusEditor() { fEdits.FocusEditor(); }

    // ---- Actions and host keys (a part of its own: actions/EditorActions.h) -------------

    /// The editor's own actions run by id, the application's actions, and the host keys.
    [[nodiscard]] TEditorActions& EditorActions() noexcept { return fEditorActions; }
    [[nodiscard]] const TEditorActions& EditorActions() const noexcept { return fEditorActions; }

    // ---- Themes and options (a part of its own: themes/EditorThemes.h) ----------------

    /// The Monaco options the application chooses and the themes it defines; SetTheme
    /// shows one.
    [[nodiscard]] TEditorThemes& Themes() noexcept { return fThemes; }
    [[nodiscard]] const TEditorThemes& Themes() const noexcept { return fThemes; }
    /// Deprecated: use Themes().Define(name, theme).
    void DefineTheme(std::u16string name, std::u16string theme) { fThemes.Define(std::move(name), std::move(theme)); }
    /// Deprecated: use Themes().OnError().
    [[nodiscard]] const TEditorThemeErrorEvent& OnEditorThemeError() const noexcept { return fThemes.OnError(); }
    /// Deprecated: use Themes().SetOnError(handler).
    void SetOnEditorThemeError(TEditorThemeErrorEvent handler) { fThemes.SetOnError(std::move(handler)); }
    /// Deprecated: use EditorActions().Run(id).
    void RunAction(std::u16string_view id) { fEditorActions.Run(id); }
    /// Deprecated: use EditorActions().Add(action).
    void AddAction(TEditorAction action) { fEditorActions.Add(std::move(action)); }
    /// Deprecated: use EditorActions().Remove(id).
    bool RemoveAction(std::u16string_view id) { return fEditorActions.Remove(id); }
    /// Deprecated: use EditorActions().List().
    [[nodiscard]] const std::vector<TEditorAction>& Actions() const noexcept { return fEditorActions.List(); }
    /// Deprecated: use EditorActions().OnTriggered().
    [[nodiscard]] const TEditorActionEvent& OnEditorAction() const noexcept { return fEditorActions.OnTriggered(); }
    /// Deprecated: use EditorActions().SetOnTriggered(handler).
    void SetOnEditorAction(TEditorActionEvent handler) { fEditorActions.SetOnTriggered(std::move(handler)); }
    /// Deprecated: use EditorActions().SetHostKeys(chords).
    void SetHostKeys(const std::vector<std::u16string>& chords) { fEditorActions.SetHostKeys(chords); }
    /// Deprecated: use EditorActions().HostKeys().
    [[nodiscard]] const std::vector<std::u16string>& HostKeys() const noexcept { return fEditorActions.HostKeys(); }

protected:
    /// True when Content() is the page's shown text (a sync of the engine asks).
    bool HoldsShownText(bool byteOrderMark, std::u16string_view front, std::u16string_view back) override;
    void PageLost() override;
    void PageRestored() override;
    /// Shows the missing-page dialog with `what` below its text (once per component).
    void PageFailed(const std::u16string& what) override;
    /// Notes the page's version and hands the changes to OnEditorTextChanges.
    void DocumentChanged(Kestro::TDocumentChanges& changes) override;
    /// A document set aside (or the one on show, under an earlier number) got late edits.
    void KeptDocumentChanged(std::uint64_t key, const Kestro::TPlainText& text, std::optional<std::uint64_t> version) override {
        fDocuments.KeptDocumentChanged(key, text, version);
    }

private:
    // What the page shows, as the component holds it.
    struct TViewState {
        TEditorMode Mode = TEditorMode::emEditor;
        bool InlineCompare = false;
        bool ReadOnly = false;
        std::u16string Content;
        std::u16string OriginalContent;
        std::u16string FileName;
        std::u16string OriginalFileName;
        std::u16string Language;
        std::u16string Theme;
        bool Modified = false;
        std::uint64_t SavePoint = 0;
        // Documents in one editor: the document on show and its view state.
        TDocumentId Document = FirstDocument;
        std::u16string DocumentView;
    };
    [[nodiscard]] TViewState HeldViewState() const;
    void SendRestoreScripts(const TViewState& state);
    void SendViewScripts(TEditorMode mode);
    // The length of the script that transfers these texts (model names at their longest).
    [[nodiscard]] static std::size_t EditorTransferLength(std::u16string_view content, std::u16string_view fileName,
                                                          std::u16string_view language);
    [[nodiscard]] static std::size_t CompareTransferLength(std::u16string_view originalContent, std::u16string_view originalFileName,
                                                           std::u16string_view content, std::u16string_view fileName);
    // Throws ETextTooLongError when a transfer of `length` units cannot run in the page.
    void CheckTransferFits(std::size_t length) const;
    // Hands over the transfer `script` of a new document, whose save point is `savePoint`
    // (the document modified against it when `modified`).
    void HandOverDocument(std::initializer_list<Kestro::TScriptPiece> script, std::uint64_t savePoint, bool modified);
    void SendEditorContent(const std::u16string& content, const std::u16string& fileName, const std::u16string& language,
                           std::uint64_t savePoint, bool modified);
    void SendCompareContent(const std::u16string& originalContent, const std::u16string& originalFileName,
                            const std::u16string& content, const std::u16string& fileName, std::uint64_t savePoint,
                            bool modified);
    void SendReadOnly(bool readOnly);
    // The diff editor's inline compare: inline when true (its renderSideBySide option off).
    void SendInlineCompare(bool inlineCompare);
    void SendTheme(const std::u16string& theme);

    // Construction.
    static std::u16string GetSpecialFolderPath(int folder);
    void EditorExecuteScript(Kestro::TCustomEdgeBrowser& Sender, Kestro::HRESULT AResult, const std::u16string& AResultObjectAsJson);

    // Page commands.
    void SetEditorContent(std::u16string content);
    void SetCompareEditorContent(std::u16string content);
    // Sends fContent as a content transfer of the current mode, as SetContent(fContent)
    // does, without a copy of the text; the caller has checked that it fits. A text new to
    // the document (`newText`) is its save point; otherwise (the same text in another
    // view) the document stays as modified as it was.
    void TransferContent(bool newText);
    void SetEditorMode();
    void SetCompareEditorMode();
    void SetEditorEvents();
    void SetCompareEditorEvents();
    std::u16string ModelName(std::u16string_view fileName);
    // The escape and its inverse are the platform's text codec (platform/text/TextEscape.h);
    // these two are its names in the component.
    static std::u16string JavaScriptStringEncode(std::u16string_view s);

    // The additions' page messages (the application's edits, the save point, actions).
    void AdditionMessage(TAdditionKind kind, std::u16string_view fields);

    // Page messages.
    void WebMessageReceived(Kestro::TCustomEdgeBrowser& Sender, Kestro::TWebMessageReceivedEventArgs& Args);
    static std::u16string JavaScriptStringDecode(std::u16string_view s);
    static std::u16string SafeCopy(std::u16string_view s, std::int32_t index, std::int32_t count, std::u16string_view defaultText);

    // File commands.
    static std::u16string CutFileName(std::u16string_view path);

    std::u16string fContent;
    std::u16string fSelectedContent;
    std::u16string fOriginalContent;
    std::u16string fFileName;
    std::u16string fOriginalFileName;
    TEditorMode fMode;
    bool fInlineCompare;
    std::u16string fLanguage;
    std::u16string fTheme;
    std::u16string fIndexPathEditor;
    double FVersion;
    bool fReadOnly = false;
    bool fPageProblemShown = false;         // the missing-page dialog has been shown
    std::optional<TViewState> fLostView;    // what the page showed when it was lost
    TEditorContentChangeEvent FOnEditorContentChange;
    TEditorLanguageChangeEvent FOnEditorLanguageChange;
    TEditorMouseEvent FOnEditorMouseUp;
    TEditorMouseEvent FOnEditorMouseDown;
    TEditorMouseEvent FOnEditorMouseMove;
    TEditorKeyEvent FOnEditorKeyUp;
    TEditorKeyEvent FOnEditorKeyDown;
    TEditorSelectionChangeEvent FOnEditorSelectionChange;
    // Documents in one editor.
    // Expires with the editor: a step after a handler that may delete it checks it.
    std::shared_ptr<const char> fLifetime = std::make_shared<const char>('\0');

    // Draws model names; seeded once from a nondeterministic source, so that two names
    // drawn in quick succession differ.
    std::mt19937 fModelNameGenerator;

    // The parts' one way to the page and the component (EditorPage_p.h; KestroEditor.cpp),
    // and the parts, each with its own state; declared after everything they read, so
    // that they go first.
    class TPageLink;
    std::unique_ptr<TPageLink> fPageLink;
    TEditorEdits fEdits;
    TEditorDocuments fDocuments;
    TEditorActions fEditorActions;
    TEditorThemes fThemes;
    TEditorAnnotations fAnnotations;
    TEditorAssist fAssist;

    // ---- Annotations and assist (parts of their own) -----------------------------------
    // annotations/EditorAnnotations.h: diagnostics, gutter marks, highlights (ranges that
    // follow the text) and diff navigation; assist/EditorAssist.h: completion and hover
    // from the application.
public:
    [[nodiscard]] TEditorAnnotations& Annotations() noexcept { return fAnnotations; }
    [[nodiscard]] const TEditorAnnotations& Annotations() const noexcept { return fAnnotations; }
    [[nodiscard]] TEditorAssist& Assist() noexcept { return fAssist; }
    [[nodiscard]] const TEditorAssist& Assist() const noexcept { return fAssist; }

    /// Deprecated: use Annotations().SetDiagnostics(owner, diagnostics).
    void SetDiagnostics(std::u16string owner, std::vector<TDiagnostic> diagnostics) {
        fAnnotations.SetDiagnostics(std::move(owner), std::move(diagnostics));
    }
    /// Deprecated: use Annotations().ClearDiagnostics().
    void ClearDiagnostics() { fAnnotations.ClearDiagnostics(); }
    /// Deprecated: use Annotations().Diagnostics().
    [[nodiscard]] const std::map<std::u16string, std::vector<TDiagnostic>>& Diagnostics() const noexcept {
        return fAnnotations.Diagnostics();
    }
    /// Deprecated: use Annotations().DefineMarkKind(kind, style).
    void DefineMarkKind(std::u16string kind, TMarkStyle style) { fAnnotations.DefineMarkKind(std::move(kind), std::move(style)); }
    /// Deprecated: use Annotations().AddMark(kind, line).
    TMarkId AddMark(std::u16string kind, std::int32_t line) { return fAnnotations.AddMark(std::move(kind), line); }
    /// Deprecated: use Annotations().RemoveMark(id).
    bool RemoveMark(TMarkId id) { return fAnnotations.RemoveMark(id); }
    /// Deprecated: use Annotations().ClearMarks(kind).
    void ClearMarks(std::u16string_view kind = {}) { fAnnotations.ClearMarks(kind); }
    /// Deprecated: use Annotations().ToggleMark(kind, line).
    bool ToggleMark(std::u16string kind, std::int32_t line) { return fAnnotations.ToggleMark(std::move(kind), line); }
    /// Deprecated: use Annotations().Marks(kind).
    [[nodiscard]] std::vector<TGutterMark> Marks(std::u16string_view kind = {}) const { return fAnnotations.Marks(kind); }
    /// Deprecated: use Annotations().NextMarkLine(kind, line, forward).
    [[nodiscard]] std::int32_t NextMarkLine(std::u16string_view kind, std::int32_t line, bool forward = true) const {
        return fAnnotations.NextMarkLine(kind, line, forward);
    }
    /// Deprecated: use Annotations().OnGlyphMarginClick().
    [[nodiscard]] const TEditorGlyphMarginClickEvent& OnEditorGlyphMarginClick() const noexcept {
        return fAnnotations.OnGlyphMarginClick();
    }
    /// Deprecated: use Annotations().SetOnGlyphMarginClick(handler).
    void SetOnEditorGlyphMarginClick(TEditorGlyphMarginClickEvent handler) { fAnnotations.SetOnGlyphMarginClick(std::move(handler)); }
    /// Deprecated: use Annotations().OnMarksChange().
    [[nodiscard]] const TEditorMarksChangeEvent& OnEditorMarksChange() const noexcept { return fAnnotations.OnMarksChange(); }
    /// Deprecated: use Annotations().SetOnMarksChange(handler).
    void SetOnEditorMarksChange(TEditorMarksChangeEvent handler) { fAnnotations.SetOnMarksChange(std::move(handler)); }
    /// Deprecated: use Annotations().DefineHighlightKind(kind, style).
    void DefineHighlightKind(std::u16string kind, THighlightStyle style) {
        fAnnotations.DefineHighlightKind(std::move(kind), std::move(style));
    }
    /// Deprecated: use Annotations().SetHighlights(kind, ranges).
    void SetHighlights(std::u16string kind, std::vector<TTextRange> ranges) {
        fAnnotations.SetHighlights(std::move(kind), std::move(ranges));
    }
    /// Deprecated: use Annotations().Highlights().
    [[nodiscard]] const std::map<std::u16string, std::vector<TTextRange>>& Highlights() const noexcept {
        return fAnnotations.Highlights();
    }
    /// Deprecated: use Annotations().NextDifference().
    bool NextDifference() { return fAnnotations.NextDifference(); }
    /// Deprecated: use Annotations().PreviousDifference().
    bool PreviousDifference() { return fAnnotations.PreviousDifference(); }
    /// Deprecated: use Annotations().DifferenceCount().
    [[nodiscard]] std::int32_t DifferenceCount() const noexcept { return fAnnotations.DifferenceCount(); }
    /// Deprecated: use Annotations().CurrentDifference().
    [[nodiscard]] std::int32_t CurrentDifference() const noexcept { return fAnnotations.CurrentDifference(); }
    /// Deprecated: use Annotations().OnDifferencesChange().
    [[nodiscard]] const TEditorDifferencesChangeEvent& OnEditorDifferencesChange() const noexcept {
        return fAnnotations.OnDifferencesChange();
    }
    /// Deprecated: use Annotations().SetOnDifferencesChange(handler).
    void SetOnEditorDifferencesChange(TEditorDifferencesChangeEvent handler) { fAnnotations.SetOnDifferencesChange(std::move(handler)); }

    /// Deprecated: use Assist().SetCompletionHandler(language, handler, triggerCharacters).
    void SetCompletionHandler(std::u16string language, TCompletionHandler handler, std::u16string triggerCharacters = {}) {
        fAssist.SetCompletionHandler(std::move(language), std::move(handler), std::move(triggerCharacters));
    }
    /// Deprecated: use Assist().SetHoverHandler(language, handler).
    void SetHoverHandler(std::u16string language, THoverHandler handler) { fAssist.SetHoverHandler(std::move(language), std::move(handler)); }
    /// Deprecated: use Assist().Timeout().
    [[nodiscard]] std::uint32_t AssistTimeout() const noexcept { return fAssist.Timeout(); }
    /// Deprecated: use Assist().SetTimeout(milliseconds).
    void SetAssistTimeout(std::uint32_t milliseconds) { fAssist.SetTimeout(milliseconds); }

protected:
    /// The page asks for a completion list or a hover, or gives a request up.
    void PageRequest(const Kestro::TPageRequest& request) override { fAssist.PageRequest(request); }

private:
    // The page's report of a refused theme (its JSON object).
    void ThemeFailed(std::u16string_view report);
};

}  // namespace Kestroeditor
