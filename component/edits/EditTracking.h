// What the component knows about how its Content() stands to the page's text, for the
// application's edits:
//
//   - the basis: which version of the page's text Content() was last taken from (the
//     document as handed over, a version the engine reported with the content, or
//     unknown), and how many of the component's own edits it has applied on top since;
//     the page uses it to move the places of a later edit along with edits the
//     component had not heard of when it made it (the user's typing, an undo);
//   - the edit awaited: the last edit sent whose report the page has not confirmed yet.
//     Until it is confirmed, content messages are held back (the latest one kept), so
//     that a text from before the edit never replaces the edited Content(); the
//     confirmation comes after every change the edit made has been reported, and the
//     content held then becomes Content().
//   - a document set aside takes both with it (TSetAsideEdits): its basis, and the edit
//     awaited with the content held for it, which the confirmation still makes its text.
//
// Plain state with its transitions; the component sends and receives.
#pragma once

#include "component/data/PageData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Kestroeditor {

/// Which version of a document's model its text in the component was taken from, and the
/// component's edits on top since (TEditTracking's basis); a document set aside keeps its
/// own, so that an edit right after it is shown again lands where the application meant.
struct TEditBasis {
    enum class TKind : std::uint8_t { Initial, Version, Unknown };
    TKind Kind = TKind::Initial;
    std::uint64_t Version = 0;
    std::uint64_t EditsOnBasis = 0;
};

/// What a document set aside keeps of TEditTracking: its basis, and the edit that was
/// awaited when it was set aside with the content held back for it. The page confirms
/// that edit after the switch; the held text (the user's typing, reported while the edit
/// was on its way) then becomes the document's text, unless a later text of it came first.
class TSetAsideEdits {
public:
    TSetAsideEdits() = default;
    explicit TSetAsideEdits(TEditBasis basis) noexcept : fBasis(basis) {}

    [[nodiscard]] const TEditBasis& Basis() const noexcept { return fBasis; }
    /// True while the page's confirmation of edit `edit` is still to come for it.
    [[nodiscard]] bool Awaits(std::uint64_t edit) const noexcept { return edit != 0 && edit == fAwaited; }
    /// A late text of the document came, the page's model at `version` (unknown: none).
    /// It is newer than anything held, and the page's own: the basis moves to it. A text
    /// equal to the one the document holds (`changed` false) with no version keeps the basis.
    void LateText(bool changed, std::optional<std::uint64_t> version) noexcept {
        fHeld.reset();
        fHeldVersion.reset();
        if (version) fBasis = TEditBasis{TEditBasis::TKind::Version, *version, 0};
        else if (changed) fBasis = TEditBasis{TEditBasis::TKind::Unknown, 0, 0};
    }
    /// The page confirmed the edit awaited: gives the text held for it (moved out; none
    /// when none was held, or a late text replaced it), to be taken now; its basis then
    /// is the version the held text was reported with.
    std::optional<std::u16string> Confirmed() {
        fAwaited = 0;
        if (!fHeld) return std::nullopt;
        std::optional<std::u16string> text = std::move(fHeld);
        fHeld.reset();
        fBasis = fHeldVersion ? TEditBasis{TEditBasis::TKind::Version, *fHeldVersion, 0} : TEditBasis{TEditBasis::TKind::Unknown, 0, 0};
        fHeldVersion.reset();
        return text;
    }
    /// The application's edit of the document was applied to its text and its kept model
    /// while it is set aside: one more of the component's edits on the basis.
    void OwnEditApplied() noexcept { ++fBasis.EditsOnBasis; }
    /// The page's text of the document, its model at `version` (unknown: none), was taken
    /// after such an edit: the basis moves to it, and nothing held counts any more.
    void PageTextTaken(std::optional<std::uint64_t> version) noexcept {
        Superseded();
        fBasis = version ? TEditBasis{TEditBasis::TKind::Version, *version, 0} : TEditBasis{TEditBasis::TKind::Unknown, 0, 0};
    }
    /// The basis as members of a page call's data, as TEditTracking::AddBasis gives them.
    void AddBasis(TJsonObject& data) const {
        if (fBasis.Kind == TEditBasis::TKind::Initial) data.Text("base", u"initial");
        else if (fBasis.Kind == TEditBasis::TKind::Version) data.Number("base", static_cast<std::int64_t>(fBasis.Version));
        else data.Null("base");
        data.Number("prior", static_cast<std::int64_t>(fBasis.EditsOnBasis));
    }
    /// The page is gone: no confirmation will come.
    void PageLost() noexcept {
        fAwaited = 0;
        Superseded();
    }
    /// A newer text of the document was taken: nothing held counts any more.
    void Superseded() noexcept {
        fHeld.reset();
        fHeldVersion.reset();
    }

private:
    friend class TEditTracking;
    TEditBasis fBasis;
    std::uint64_t fAwaited = 0;  // 0: none
    std::optional<std::u16string> fHeld;
    std::optional<std::uint64_t> fHeldVersion;
};

class TEditTracking {
public:
    /// A new document was handed over: Content() is its text as the page's model begins.
    void NewDocument() noexcept {
        fBasis = TBasis::Initial;
        fEditsOnBasis = 0;
        fAwaited = 0;
        fHeld.reset();
        fCarried = TSetAsideEdits();
        fNotedVersion.reset();
    }
    /// The document on show is set aside: gives its basis to keep with it, and an edit
    /// still awaited with the content held for it (or what it brought back when it was
    /// shown again, still unconfirmed). That edit was made to it, so its confirmation no
    /// longer concerns the document that comes next.
    [[nodiscard]] TSetAsideEdits SetAside() {
        TSetAsideEdits aside(TEditBasis{fBasis, fBaseVersion, fEditsOnBasis});
        if (fAwaited != 0) {
            aside.fAwaited = fAwaited;
            // A text held as Content() itself goes with the document as its text.
            if (fHeld && fHeld->Text) {
                aside.fHeld = std::move(*fHeld->Text);
                aside.fHeldVersion = fHeld->Version;
            }
        } else {
            aside.fAwaited = fCarried.fAwaited;
            aside.fHeld = std::move(fCarried.fHeld);
            aside.fHeldVersion = fCarried.fHeldVersion;
        }
        fAwaited = 0;
        fHeld.reset();
        fCarried = TSetAsideEdits();
        fNotedVersion.reset();
        return aside;
    }
    /// A document's kept model is on show again, with what it was set aside with. Content
    /// messages are taken again at once (they are newer than a text it held); when no
    /// newer text came, the confirmation of the edit it awaited still gives the held text.
    void Resume(TSetAsideEdits aside) {
        fBasis = aside.fBasis.Kind;
        fBaseVersion = aside.fBasis.Version;
        fEditsOnBasis = aside.fBasis.EditsOnBasis;
        fCarried = std::move(aside);
    }
    /// The page is gone: no confirmation will come, and nothing it reported counts.
    void PageLost() noexcept {
        fAwaited = 0;
        fHeld.reset();
        fCarried = TSetAsideEdits();
    }
    /// The engine reported the page's version after a change, ahead of the content message
    /// that holds it.
    void VersionNoted(std::uint64_t version) noexcept { fNotedVersion = version; }

    /// The number of the last edit sent (0 before the first).
    [[nodiscard]] std::uint64_t LastEdit() const noexcept { return fLastEdit; }
    /// The number the next edit sent will have.
    [[nodiscard]] std::uint64_t NextEdit() const noexcept { return fLastEdit + 1; }
    /// Numbers an edit of a document set aside (ApplyEdits of the documents), from the same
    /// count, so that OnEditRefused names each edit once; nothing of the document on show changes.
    std::uint64_t NumberAsideEdit() noexcept { return ++fLastEdit; }
    /// An edit whose result Content() holds already was sent (numbered NextEdit()).
    void OwnEditSent() noexcept {
        ++fEditsOnBasis;
        fAwaited = ++fLastEdit;
        DropHeldShown();
        fCarried.Superseded();  // its text lacks this edit; the edit's reports bring the page's
    }
    /// An edit whose result only the page knows (an undo, an insertion at the cursor)
    /// was sent (numbered NextEdit()).
    void PageEditSent() noexcept {
        fAwaited = ++fLastEdit;
        DropHeldShown();
        fCarried.Superseded();
    }

    /// A content message that comes now is held back: an edit is awaited.
    [[nodiscard]] bool Awaiting() const noexcept { return fAwaited != 0; }
    /// True when the confirmation of `edit` concerns the document on show: the edit
    /// awaited, or one it still awaited when it was last set aside.
    [[nodiscard]] bool Awaits(std::uint64_t edit) const noexcept {
        return edit != 0 && (edit == fAwaited || fCarried.Awaits(edit));
    }
    /// A content message was taken as Content(): the basis moves to it.
    void ContentTaken() noexcept {
        TakeBasis(fNotedVersion);
        fCarried.Superseded();
    }
    /// A late text of the document on show was taken as Content() (its kept model's
    /// report from before it was shown again), the page's model at `version` (unknown:
    /// none). It is newer than the text carried for the edit it awaited when it was set
    /// aside, which no longer counts, and the basis moves to it; a text equal to the one
    /// held (`changed` false) with no version keeps the basis.
    void LateText(bool changed, std::optional<std::uint64_t> version) noexcept {
        fCarried.Superseded();
        if (version || changed) TakeBasis(version);
    }
    /// A content message came while an edit is awaited: it is held, in the place of any
    /// held before.
    void Hold(std::u16string text) {
        fHeld = THeld{std::move(text), fNotedVersion};
        fCarried.Superseded();
    }
    /// The same for a content message whose text is Content() as it stands (the edit's
    /// own report): nothing is copied, and the confirmation leaves Content() as it is. A
    /// later edit sent lets it go, as Content() then no longer is that text.
    void HoldShown() noexcept {
        fHeld = THeld{std::nullopt, fNotedVersion};
        fCarried.Superseded();
    }
    /// The page confirmed edit `edit`. When it is the edit awaited, gives the content held
    /// back meanwhile (moved out; nothing when none came), to be taken now; the same for
    /// the edit the document awaited when it was last set aside, while no newer text came.
    std::optional<std::u16string> EditConfirmed(std::uint64_t edit) {
        if (fCarried.Awaits(edit)) {
            const std::optional<std::uint64_t> version = fCarried.fHeldVersion;
            std::optional<std::u16string> carried = fCarried.Confirmed();
            if (carried) TakeBasis(version);
            return carried;
        }
        if (edit == 0 || edit != fAwaited) return std::nullopt;
        fAwaited = 0;
        if (!fHeld) return std::nullopt;
        THeld held = std::move(*fHeld);
        fHeld.reset();
        TakeBasis(held.Version);
        return std::move(held.Text);  // none for Content() itself
    }

    /// The basis as members of a page call's data: "base" ("initial", a version or null)
    /// and "prior" (the component's edits on it).
    void AddBasis(TJsonObject& data) const {
        if (fBasis == TBasis::Initial) data.Text("base", u"initial");
        else if (fBasis == TBasis::Version) data.Number("base", static_cast<std::int64_t>(fBaseVersion));
        else data.Null("base");
        data.Number("prior", static_cast<std::int64_t>(fEditsOnBasis));
    }

private:
    using TBasis = TEditBasis::TKind;
    struct THeld {
        std::optional<std::u16string> Text;  // none: Content() as it stood when held
        std::optional<std::uint64_t> Version;
    };
    void DropHeldShown() noexcept {
        if (fHeld && !fHeld->Text) fHeld.reset();
    }
    void TakeBasis(std::optional<std::uint64_t> version) noexcept {
        fBasis = version ? TBasis::Version : TBasis::Unknown;
        fBaseVersion = version.value_or(0);
        fEditsOnBasis = 0;
    }

    TBasis fBasis = TBasis::Initial;
    std::uint64_t fBaseVersion = 0;
    std::uint64_t fEditsOnBasis = 0;
    std::uint64_t fLastEdit = 0;  // numbers edits over the component's life
    std::uint64_t fAwaited = 0;   // 0: none
    std::optional<THeld> fHeld;
    std::optional<std::uint64_t> fNotedVersion;  // of the document on show
    TSetAsideEdits fCarried;  // what the document on show awaited when it was last set aside
};

}  // namespace Kestroeditor
