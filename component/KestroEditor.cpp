// Construction, start-up and destruction of the editor component.
#include "component/KestroEditor.h"
#include "component/documents/EditorDocuments_p.h"
#include "component/edits/EditTracking.h"

#include "component/EditorPage_p.h"
#include "component/edits/LineIndex.h"
#include "platform/object/Dialogs.h"
#include "platform/files/FileServices.h"
#include "platform/files/ShellFolders.h"

#include <array>

namespace Kestroeditor {
namespace {

// Fills the seed from eight 32-bit words instead of one, so that the generator can start from far
// more than 2^32 different states.
std::mt19937 SeededGenerator() {
    std::random_device source;
    std::array<std::uint32_t, 8> seed{};
    for (auto& word : seed) word = source();
    std::seed_seq sequence(seed.begin(), seed.end());
    return std::mt19937(sequence);
}

}  // namespace

// The parts reach the page and the component's state only through this.
class TKestroEditor::TPageLink final : public TEditorPage {
public:
    // Only the reference is kept: the link is made while the editor's own members are still being
    // initialised, so nothing of the editor may be read here.
    explicit TPageLink(TKestroEditor& editor) noexcept : fEditor(editor) {}
    void RunScript(std::u16string script) override { fEditor.ExecuteScript(std::move(script)); }
    [[nodiscard]] std::size_t LongestPageScript() const noexcept override { return fEditor.LongestScript(); }
    [[nodiscard]] const std::u16string& ShownText() const noexcept override { return fEditor.fContent; }
    [[nodiscard]] bool Comparing() const noexcept override { return fEditor.fMode == emCompare; }
    [[nodiscard]] TObject& EventSender() noexcept override { return fEditor; }
    // An awaited edit is always the last one sent, since sending sets both numbers together. After
    // edits 1 and 2 are sent, a confirmation of 1 changes nothing and this still gives 2; once 2
    // is confirmed it gives 0.
    [[nodiscard]] std::uint64_t EditOnItsWay() const noexcept override {
        const TEditTracking& tracking = fEditor.fEdits.Tracking();
        return tracking.Awaiting() ? tracking.LastEdit() : 0;
    }
    void ChangesWantedChanged() override { fEditor.fEdits.UpdateChangesWanted(); }
    // The index edits the text itself, so that Content() and the line positions change in the same
    // step.
    void EditShownText(const std::vector<TTextEdit>& ordered, TLineIndex& lines) override { lines.Edit(fEditor.fContent, ordered); }
    void HandOverText(std::u16string text) override { fEditor.SetContent(std::move(text)); }
    [[nodiscard]] bool RangesFollowText() const noexcept override { return fEditor.fAnnotations.FollowsRanges(); }
    void WantDocumentChanges(Kestro::TDocumentChangesWanted wanted) override { fEditor.SetDocumentChangesWanted(wanted); }
    void ShownDocumentModifiedChanged(bool modified) override {
        fEditor.fDocuments.RaiseModifiedChange(fEditor.fDocuments.Shown(), modified);
    }
    // Only the kept record is changed, as the document is not on show. An id that no document set
    // aside holds is passed over.
    void MarkMovedAside(TMarkId id, std::int32_t line) override {
        for (TSetAsideDocument& aside : fEditor.fDocuments.Records().SetAsideDocuments()) {
            const auto found = aside.Annotations.Marks.find(id);
            if (found != aside.Annotations.Marks.end()) found->second.Line = line;
        }
    }
    bool AnswerRequest(std::uint32_t id, std::u16string_view answer) override { return fEditor.AnswerPageRequest(id, answer); }
    [[nodiscard]] const std::u16string& ShownFileName() const noexcept override { return fEditor.fFileName; }
    [[nodiscard]] const std::u16string& ShownLanguage() const noexcept override { return fEditor.fLanguage; }
    [[nodiscard]] bool TextFits(std::u16string_view content, std::u16string_view fileName,
                                std::u16string_view language) const override {
        // The limit itself still fits: only a script longer than LongestScript() is refused.
        return EditorTransferLength(content, fileName, language) <= fEditor.LongestScript();
    }
    void LeaveCompareView() override {
        if (fEditor.fMode == emCompare) fEditor.SetMode(emEditor);
    }
    // Swapping copies no text and cannot fail halfway, and a second call with the same record puts
    // everything back. The record receives the texts that were on show, so the caller must treat
    // it as the outgoing document afterwards. A text field added to the shown document has to be
    // swapped here too, or it would stay behind with the wrong document.
    void ExchangeShownTexts(TSetAsideDocument& document) noexcept override {
        fEditor.fContent.swap(document.Content);
        fEditor.fEdits.ShownTextReplaced();
        fEditor.fOriginalContent.swap(document.OriginalContent);
        fEditor.fFileName.swap(document.FileName);
        fEditor.fOriginalFileName.swap(document.OriginalFileName);
        fEditor.fLanguage.swap(document.Language);
        fEditor.fSelectedContent.swap(document.SelectedContent);
    }
    void SendShownText(std::uint64_t savePoint, bool modified) override {
        fEditor.SendEditorContent(fEditor.fContent, fEditor.fFileName, fEditor.fLanguage, savePoint, modified);
    }
    void AssignShownText(const Kestro::TPlainText& text) override {
        text.AssignTo(fEditor.fContent);
        fEditor.fEdits.ShownTextReplaced();
    }
    void RaiseContentChange() override {
        // The handler is copied first, so one that replaces or clears the event while it runs does
        // not destroy the function being executed.
        if (auto handler = fEditor.FOnEditorContentChange) handler(fEditor, fEditor.fContent);
    }
    bool SaveShown() override { return fEditor.SaveFile(); }
    bool SaveShownAs(std::u16string fileName) override { return fEditor.SaveFile(std::move(fileName)); }
    void BeginKeptDocument(std::uint64_t key, Kestro::TDocumentStart start) override { fEditor.BeginKeptDocument(key, start); }
    void ForgetKeptDocument(std::uint64_t key) override { fEditor.ForgetKeptDocument(key); }
    [[nodiscard]] TEditorEdits& EditsPart() noexcept override { return fEditor.fEdits; }
    [[nodiscard]] TEditorAnnotations& AnnotationsPart() noexcept override { return fEditor.fAnnotations; }

private:
    TKestroEditor& fEditor;
};

// Puts a delimiter after the folder whatever it ends with, so the folder should come without one.
// With a backslash as delimiter, C:\Data gives C:\Data\Monaco\index.html; an empty folder gives a
// path that begins with the delimiter.
std::u16string EditorPagePath(std::u16string_view folder, Kestro::TPathStyle style) {
    const char16_t delim = Kestro::PathDelim(style);
    std::u16string path(folder);
    path += delim;
    path += u"Monaco";
    path += delim;
    path += u"index.html";
    return path;
}

std::u16string MissingPageDetail(std::u16string_view pagePath) {
    std::u16string detail = u"No editor page at ";
    detail += pagePath;
    detail += u".";
    return detail;
}

// Every part is given *fPageLink, so the link must exist before them. Members are initialised in
// the order the class declares them, not the order written here, so fPageLink has to stay declared
// ahead of the parts.
TKestroEditor::TKestroEditor(TComponent* aOwner, std::unique_ptr<Kestro::TBrowserEngine> engine)
    : TEdgeBrowser(aOwner, std::move(engine)),
      fMode(emEditor),
      fInlineCompare(false),
      fLanguage(u"text"),
      fTheme(u"vs-dark"),
      FVersion(1.01),
      fModelNameGenerator(SeededGenerator()),
      fPageLink(std::make_unique<TPageLink>(*this)),
      fEdits(*fPageLink),
      fDocuments(*fPageLink),
      fEditorActions(*fPageLink),
      fThemes(*fPageLink),
      fAnnotations(*fPageLink),
      fAssist(*fPageLink) {
    fIndexPathEditor = EditorPagePath(GetSpecialFolderPath(Kestro::CSIDL_COMMON_APPDATA));
    // A missing page is reported but does not stop construction; AfterConstruction still navigates
    // to the same path.
    if (!Kestro::FileExists(fIndexPathEditor)) {
        fPageProblemShown = true;
        // The message as it stands; where the editor looked goes beside it.
        Kestro::MessageDlgPosHelp(std::u16string(MissingPageMessage), Kestro::mtError,
                                  Kestro::TMsgDlgButtons{Kestro::mbOK}, 0, -1, -1, std::u16string(),
                                  MissingPageDetail(fIndexPathEditor));
    }
    // Both handlers are set before AfterConstruction navigates, so they are in place for the
    // page's first message. They capture this and are valid only while the editor lives.
    SetOnWebMessageReceived([this](Kestro::TCustomEdgeBrowser& sender, Kestro::TWebMessageReceivedEventArgs& args) {
        WebMessageReceived(sender, args);
    });
    SetOnExecuteScript([this](Kestro::TCustomEdgeBrowser& sender, Kestro::HRESULT result, const std::u16string& json) {
        EditorExecuteScript(sender, result, json);
    });
}

// Defined here because TPageLink is a complete type only in this file, and destroying the link
// needs the complete type.
TKestroEditor::~TKestroEditor() = default;

// Second stage of start-up, after the constructor has set the page path and the handlers. The
// engine learns which changes to report before the page is loaded; the mode and an empty document
// follow the navigation.
void TKestroEditor::AfterConstruction() {
    TEdgeBrowser::AfterConstruction();
    fEdits.UpdateChangesWanted();
    Navigate(fIndexPathEditor);
    SetEditorMode();
    NewFile(std::u16string());
}

// Gives the empty text when the folder cannot be found, which the constructor then passes on to
// EditorPagePath.
std::u16string TKestroEditor::GetSpecialFolderPath(int folder) {
    std::u16string path;
    if (!Kestro::SHGetSpecialFolderPath(path, folder, true)) return {};
    return path;
}

void TKestroEditor::EditorExecuteScript(Kestro::TCustomEdgeBrowser&, Kestro::HRESULT, const std::u16string&) {
    // Results of scripts are never read.
}

}  // namespace Kestroeditor
