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
#pragma once

#include "component/Documents.h"
#include "component/EditorOptions.h"
#include "component/TextTooLongError.h"
#include "platform/browser/EdgeBrowser.h"
#include "platform/files/Paths.h"
#include "platform/object/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Kestroeditor {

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
[[nodiscard]] std::u16string MissingPageDetail(std::u16string_view pagePath);

/// The path of the editor page below the common application-data folder `folder`:
/// the folder, the delimiter, "Monaco", the delimiter, "index.html", joined as they stand.
[[nodiscard]] std::u16string EditorPagePath(std::u16string_view folder, Kestro::TPathStyle style = Kestro::NativePathStyle());

class TKestroEditor : public Kestro::TEdgeBrowser {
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

    /// Monaco editor options chosen by the application, as a JSON object text (empty:
    /// none, the default). The writer checks the text, stores it and sends it to the
    /// page at once; the component sends it again after every view it creates (each
    /// mode change), to the single editor or to both sides of the diff editor, after the
    /// scripts of that view. A text that is not a JSON object throws
    /// EEditorOptionsError, and then nothing is stored or sent. The empty text stores
    /// "none" and sends nothing: the view on show keeps what it had, and views created
    /// later have the create scripts' options. With no options set, no script differs
    /// from an editor that never had any. Reads back the text as written.
    [[nodiscard]] const std::u16string& EditorOptions() const noexcept { return fEditorOptions; }
    void SetEditorOptions(std::u16string options);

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
    /// cannot take (ETextTooLongError.h) throws ETextTooLongError, and then nothing is
    /// stored or sent.
    [[nodiscard]] const std::u16string& Content() const noexcept { return fContent; }
    void SetContent(std::u16string content);
    /// Compare mode: the original text. Plain field: shown at the next content transfer.
    [[nodiscard]] const std::u16string& OriginalContent() const noexcept { return fOriginalContent; }
    void SetOriginalContent(std::u16string value) { fOriginalContent = std::move(value); }
    /// The same text as Content(); the writer stores it without telling the page.
    [[nodiscard]] const std::u16string& ModifiedContent() const noexcept { return fContent; }
    void SetModifiedContent(std::u16string value) { fContent = std::move(value); }
    /// The selected text, as the page last reported it. Read-only.
    [[nodiscard]] const std::u16string& SelectedContent() const noexcept { return fSelectedContent; }
    /// The component's version number: 1.01. Read-only.
    [[nodiscard]] double Version() const noexcept { return FVersion; }

    // ---- Public methods --------------------------------------------------------------

    /// Opens the text file `strFileName` into the single editor (leaving compare mode
    /// first, also when the open then fails). True when the file was read and handed to
    /// the page; false, with the document unchanged, when it is missing or unreadable,
    /// or when its text is too long for the page (TextTooLongError.h).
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
    /// (TextTooLongError.h), each with nothing changed; an error reading the original
    /// passes to the caller, after the mode change and the new original's name.
    bool CompareFile(std::u16string strOriginalFileName);
    /// Makes the single editor read-only or editable until the next mode change.
    void SetReadOnly(bool readOnly);
    /// What SetReadOnly last asked for since the last mode change (false after one).
    [[nodiscard]] bool ReadOnly() const noexcept { return fReadOnly; }

    // ---- Documents in one editor (an addition beyond the page contract; Documents.h) ----
    // The document on show is the one every property, writer, file command and event of
    // this class acts on. Every call returns at once; the page follows in order.

    /// The document on show (FirstDocument until another is shown).
    [[nodiscard]] TDocumentId ShownDocument() const noexcept { return fDocuments.Shown(); }
    /// Every document of the editor, in the order they were opened (never empty).
    [[nodiscard]] const std::vector<TDocumentId>& Documents() const noexcept { return fDocuments.Order(); }
    /// What the editor holds of `document` (Id NoDocument for one it does not have); for
    /// the document on show, what FileName(), Language() and Content() give.
    [[nodiscard]] TDocumentInfo DocumentInfo(TDocumentId document) const;
    /// Reads the text file `strFileName` (as OpenFile does) into a new document, placed
    /// last, and shows it; the document on show is set aside, its model kept in the page.
    /// Its language is the page's for the file, reported as for OpenFile. NoDocument, with
    /// nothing changed, when the file is missing or unreadable or its text too long for
    /// the page. Leaves the compare view first, also when the open then fails.
    TDocumentId OpenDocument(std::u16string strFileName);
    /// A new empty document with the language `strLanguage`, placed last and shown; the
    /// document on show is set aside. Leaves the compare view first.
    TDocumentId NewDocument(std::u16string strLanguage);
    /// Shows `document` as it was left (its text, undo history and view state; a document
    /// set aside from the compare view or from a lost page comes back as its text with its
    /// view state); the document on show is set aside. True when the editor has it: its
    /// own call for the document on show sends nothing. False, with nothing changed, for
    /// a document it does not have, or whose text would now be too long for the page.
    /// Leaves the compare view first (not for the document on show).
    bool ShowDocument(TDocumentId document);
    /// Closes `document`: its model and text go, and late edits of it count for nothing.
    /// The document on show closes for the one after it in Documents() (the one before
    /// when it is last), shown; the only document closes for a new empty one with the
    /// same language. False for a document the editor does not have.
    bool CloseDocument(TDocumentId document);
    /// Writes the text the editor holds of `document` to its own file (SaveFile() for the
    /// document on show); false when it has none or the write fails, as SaveFile().
    bool SaveDocument(TDocumentId document);
    /// Writes the text of `document` to `strFileName`, which becomes its file name; false
    /// (the file keeps its previous content) when the write fails or the editor does not
    /// have the document.
    bool SaveDocument(TDocumentId document, std::u16string strFileName);

    /// Raised as the last step of every call that opens, closes or shows a document, with
    /// the document then on show. Empty by default. What the handler throws ends the
    /// event only.
    [[nodiscard]] const TEditorDocumentChangeEvent& OnEditorDocumentChange() const noexcept { return FOnEditorDocumentChange; }
    void SetOnEditorDocumentChange(TEditorDocumentChangeEvent handler) { FOnEditorDocumentChange = std::move(handler); }
    /// Raised when edits the user made to a document just before it was set aside arrive
    /// after it: the document and the whole text the editor now holds for it. (Late edits
    /// of the document on show raise OnEditorContentChange, as any edit of it does.)
    [[nodiscard]] const TEditorKeptContentChangeEvent& OnEditorKeptContentChange() const noexcept { return FOnEditorKeptContentChange; }
    void SetOnEditorKeptContentChange(TEditorKeptContentChangeEvent handler) { FOnEditorKeptContentChange = std::move(handler); }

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

protected:
    /// True when Content() is the page's shown text (a sync of the engine asks).
    bool HoldsShownText(bool byteOrderMark, std::u16string_view front, std::u16string_view back) override;
    void PageLost() override;
    void PageRestored() override;
    /// Shows the missing-page dialog with `what` below its text (once per component).
    void PageFailed(const std::u16string& what) override;
    /// A document set aside (or the one on show, under an earlier number) got late edits.
    void KeptDocumentChanged(std::uint64_t key, const Kestro::TPlainText& text) override;

private:
    friend struct TKestroEditorTestAccess;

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
    // Hands over the transfer `script` of a new document.
    void HandOverDocument(std::u16string script);
    void SendEditorContent(const std::u16string& content, const std::u16string& fileName, const std::u16string& language);
    void SendCompareContent(const std::u16string& originalContent, const std::u16string& originalFileName,
                            const std::u16string& content, const std::u16string& fileName);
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
    // does, without a copy of the text; the caller has checked that it fits.
    void TransferContent();
    void SetEditorMode();
    void SetCompareEditorMode();
    void SetEditorEvents();
    void SetCompareEditorEvents();
    std::u16string ModelName(std::u16string_view fileName);
    // Sends the editor options to the view on show, when there are any; every place
    // that creates a view calls it once the view and its wiring are there.
    void ApplyEditorOptions();
    // The escape and its inverse are the platform's text codec (platform/text/TextEscape.h);
    // these two are its names in the component.
    static std::u16string JavaScriptStringEncode(std::u16string_view s);

    // Page messages.
    void WebMessageReceived(Kestro::TCustomEdgeBrowser& Sender, Kestro::TWebMessageReceivedEventArgs& Args);
    static std::u16string JavaScriptStringDecode(std::u16string_view s);
    static std::u16string SafeCopy(std::u16string_view s, std::int32_t index, std::int32_t count, std::u16string_view defaultText);

    // File commands.
    static std::u16string CutFileName(std::u16string_view path);

    // Documents in one editor (DocumentCommands.cpp).
    // Makes `document` the one on show: sets the one on show aside (`keepOutgoing`) or lets
    // it go, exchanges the texts and tells the page. False, with nothing changed, when the
    // incoming text must be handed over and is too long for the page.
    bool SwitchTo(TDocumentId document, bool keepOutgoing);
    // Swaps the texts of the document on show with those of `document`.
    void ExchangeShownTexts(TSetAsideDocument& document) noexcept;
    void SendShowDocument(TDocumentId show, TDocumentId aside, bool kept, std::u16string_view view);
    // Takes the page's view-state report; false for any other message.
    bool TakeDocumentMessage(std::u16string_view message);
    void RaiseDocumentChange();

    std::u16string fContent;
    std::u16string fSelectedContent;
    std::u16string fOriginalContent;
    std::u16string fFileName;
    std::u16string fOriginalFileName;
    TEditorMode fMode;
    bool fInlineCompare;
    std::u16string fLanguage;
    std::u16string fTheme;
    std::u16string fEditorOptions;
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
    TEditorDocuments fDocuments;
    TEditorDocumentChangeEvent FOnEditorDocumentChange;
    TEditorKeptContentChangeEvent FOnEditorKeptContentChange;

    // Draws model names; seeded once from a nondeterministic source, so that two names
    // drawn in quick succession differ.
    std::mt19937 fModelNameGenerator;
};

}  // namespace Kestroeditor
