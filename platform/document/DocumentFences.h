// Which of the page's documents (the numbers the control's BeginDocument calls give the
// page's models, PageChangeStream.h) the host still wants to hear of, and for which of the
// control's own documents.
//
// A control that shows one document at a time wants the edits of the document begun last
// only: every begin replaces what came before. A control that keeps several documents in
// one view (each a model of its own in the page, set aside while another is shown) names
// each of them by a key of its own, and a begin says whether it brings the key a new text
// (replaces the key's earlier documents) or shows the key's kept model again (the key's
// earlier documents stay wanted: late edits of that model are still the key's). So:
//
//   - a document is wanted while it is the one begun last, or while its key is kept and no
//     later begin replaced that key's text (and the key was not forgotten);
//   - the page tags a model again when it is shown again, in the order of the begins; once
//     a whole text names document n, every document of a key older than that key's newest
//     one at or below n can no longer send anything, and is let go (Seen);
//   - a key whose copy was lost while it was kept (its changes did not fit, its whole text
//     broke off) is in doubt until a whole text of it has come again: the host may lack
//     some of its edits meanwhile.
//
// Numbers only; standard C++; nothing here throws but std::bad_alloc.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Kestro {

class TDocumentFences {
public:
    /// The document `document` (above every earlier one) begins for `key`. When
    /// `replaces`, it brings the key a new text: the key's earlier documents are no longer
    /// wanted, and the key is no longer in doubt. Otherwise it shows the key's kept model
    /// again and the key's earlier documents stay wanted. The document begun before stays
    /// wanted for its key unless this begin replaced that key's text.
    void Begin(std::uint64_t document, std::uint64_t key, bool replaces);
    /// The key's documents are no longer wanted (the control closed it), unless one of them
    /// is the document begun last.
    void Forget(std::uint64_t key);
    /// A new page: nothing of the old one can come any more. The document begun last and
    /// its key stay, for the numbers that follow.
    void Reset() noexcept;
    /// A whole text of the page named `document`: earlier documents of the same models are
    /// let go (see the top of this file).
    void Seen(std::uint64_t document);

    /// The document begun last (0 before the first) and its key.
    [[nodiscard]] std::uint64_t Current() const noexcept { return fCurrent; }
    [[nodiscard]] std::uint64_t CurrentKey() const noexcept { return fCurrentKey; }
    /// The key of `document` while it is wanted (the document begun last included, 0
    /// before the first begin); none for a document no longer wanted.
    [[nodiscard]] std::optional<std::uint64_t> KeyOf(std::uint64_t document) const noexcept;

    /// Marks `key` as in doubt (its kept copy was lost); nothing for an unwanted key.
    void Doubt(std::uint64_t key);
    /// `key` is whole again; gives true when it was in doubt.
    bool Clear(std::uint64_t key) noexcept;
    /// True while some key is in doubt.
    [[nodiscard]] bool AnyInDoubt() const noexcept { return !fDoubts.empty(); }
    /// The number of earlier documents still wanted (for tests and figures).
    [[nodiscard]] std::size_t Kept() const noexcept { return fKept.size(); }

private:
    struct TFence {
        std::uint64_t Document = 0;
        std::uint64_t Key = 0;
    };
    void ForgetKept(std::uint64_t key) noexcept;

    std::uint64_t fCurrent = 0;
    std::uint64_t fCurrentKey = 0;
    std::vector<TFence> fKept;            // wanted documents before the current one, oldest first
    std::vector<std::uint64_t> fDoubts;   // keys in doubt
};

}  // namespace Kestro
