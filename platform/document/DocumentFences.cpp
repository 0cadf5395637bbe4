/*
 * Tracks which documents are still wanted by holding the current one apart from a list of earlier
 * ones. Begin moves the outgoing document to the end of that list, so its numbers rise, and Seen
 * and ForgetKept thin it without reordering. Doubts are stored per key, not per document.
 */
#include "platform/document/DocumentFences.h"

#include <algorithm>

namespace Kestro {

void TDocumentFences::Begin(std::uint64_t document, std::uint64_t key, bool replaces) {
    if (document <= fCurrent) return;
    const bool keepsCurrent = fCurrent != 0 && !(replaces && key == fCurrentKey);
    // The push is the only step here that can throw, so it comes before any state changes.
    if (keepsCurrent) fKept.push_back({fCurrent, fCurrentKey});
    if (replaces) Forget(key);
    fCurrent = document;
    fCurrentKey = key;
}

void TDocumentFences::Forget(std::uint64_t key) {
    ForgetKept(key);
    Clear(key);
}

void TDocumentFences::ForgetKept(std::uint64_t key) noexcept {
    std::erase_if(fKept, [key](const TFence& fence) { return fence.Key == key; });
}

void TDocumentFences::Reset() noexcept {
    fKept.clear();
    fDoubts.clear();
}

void TDocumentFences::Seen(std::uint64_t document) {
    // For each key, of its documents at or below `document` only the newest can still
    // send: the page has tagged the key's model with it (or a later one).
    std::vector<TFence> kept;
    kept.reserve(fKept.size());
    for (std::size_t i = 0; i < fKept.size(); ++i) {
        const TFence& fence = fKept[i];
        const auto newerAtOrBelow = [&](const TFence& other) {
            return other.Key == fence.Key && other.Document > fence.Document && other.Document <= document;
        };
        // Numbers rise along fKept, so a newer document can only come later. With kept 3 and 5 and
        // current 9 under one key, Seen(6) drops 3 but keeps 5, since 9 is above 6; Seen(9) drops
        // both.
        const bool superseded = std::any_of(fKept.begin() + static_cast<std::ptrdiff_t>(i) + 1, fKept.end(), newerAtOrBelow) ||
                                (fCurrentKey == fence.Key && fCurrent <= document);
        if (!superseded) kept.push_back(fence);
    }
    fKept.swap(kept);
}

std::optional<std::uint64_t> TDocumentFences::KeyOf(std::uint64_t document) const noexcept {
    if (document == fCurrent) return fCurrentKey;
    for (const TFence& fence : fKept)
        if (fence.Document == document) return fence.Key;
    return std::nullopt;
}

void TDocumentFences::Doubt(std::uint64_t key) {
    const bool wanted = key == fCurrentKey || std::any_of(fKept.begin(), fKept.end(), [key](const TFence& f) { return f.Key == key; });
    // Each key is listed at most once, so Clear needs to erase only one entry.
    if (!wanted || std::find(fDoubts.begin(), fDoubts.end(), key) != fDoubts.end()) return;
    fDoubts.push_back(key);
}

bool TDocumentFences::Clear(std::uint64_t key) noexcept {
    const auto found = std::find(fDoubts.begin(), fDoubts.end(), key);
    if (found == fDoubts.end()) return false;
    fDoubts.erase(found);
    return true;
}

}  // namespace Kestro
