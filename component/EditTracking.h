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
//
// Plain state with its transitions; the component sends and receives.
#pragma once

#include "component/PageData.h"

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

class TEditTracking {
public:
    /// A new document was handed over: Content() is its text as the page's model begins.
    void NewDocument() noexcept {
        fBasis = TBasis::Initial;
        fEditsOnBasis = 0;
        fAwaited = 0;
        fHeld.reset();
        fNotedVersion.reset();
    }
    /// The document on show is set aside: gives its basis to keep with it. An edit still
    /// awaited was made to it, so its confirmation (and the content held for it) no longer
    /// concerns the document that comes next.
    [[nodiscard]] TEditBasis SetAside() noexcept {
        const TEditBasis basis{fBasis, fBaseVersion, fEditsOnBasis};
        fAwaited = 0;
        fHeld.reset();
        fNotedVersion.reset();
        return basis;
    }
    /// A document's kept model is on show again, with the basis it was set aside with.
    void Resume(const TEditBasis& basis) noexcept {
        fBasis = basis.Kind;
        fBaseVersion = basis.Version;
        fEditsOnBasis = basis.EditsOnBasis;
    }
    /// The page is gone: no confirmation will come, and nothing it reported counts.
    void PageLost() noexcept {
        fAwaited = 0;
        fHeld.reset();
    }
    /// The engine reported the page's version after a change, ahead of the content message
    /// that holds it.
    void VersionNoted(std::uint64_t version) noexcept { fNotedVersion = version; }
    /// Versions are reported from now on, or no longer: until a content message comes
    /// with one, the basis of what was taken before is unknown.
    void VersionsReported(bool reported) noexcept {
        if (!reported) fNotedVersion.reset();
    }

    /// The number of the last edit sent (0 before the first).
    [[nodiscard]] std::uint64_t LastEdit() const noexcept { return fLastEdit; }
    /// The number the next edit sent will have.
    [[nodiscard]] std::uint64_t NextEdit() const noexcept { return fLastEdit + 1; }
    /// An edit whose result Content() holds already was sent (numbered NextEdit()).
    void OwnEditSent() noexcept {
        ++fEditsOnBasis;
        fAwaited = ++fLastEdit;
    }
    /// An edit whose result only the page knows (an undo, an insertion at the cursor)
    /// was sent (numbered NextEdit()).
    void PageEditSent() noexcept { fAwaited = ++fLastEdit; }

    /// A content message that comes now is held back: an edit is awaited.
    [[nodiscard]] bool Awaiting() const noexcept { return fAwaited != 0; }
    /// A content message was taken as Content(): the basis moves to it.
    void ContentTaken() noexcept { TakeBasis(fNotedVersion); }
    /// A content message came while an edit is awaited: it is held, in the place of any
    /// held before.
    void Hold(std::u16string text) { fHeld = THeld{std::move(text), fNotedVersion}; }
    /// The page confirmed edit `edit`. When it is the edit awaited, gives the content held
    /// back meanwhile (moved out; nothing when none came), to be taken now.
    std::optional<std::u16string> EditConfirmed(std::uint64_t edit) {
        if (edit == 0 || edit != fAwaited) return std::nullopt;
        fAwaited = 0;
        if (!fHeld) return std::nullopt;
        THeld held = std::move(*fHeld);
        fHeld.reset();
        TakeBasis(held.Version);
        return std::move(held.Text);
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
        std::u16string Text;
        std::optional<std::uint64_t> Version;
    };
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
};

}  // namespace Kestroeditor
