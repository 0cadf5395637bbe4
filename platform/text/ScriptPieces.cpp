#include "platform/text/ScriptPieces.h"

#include "platform/text/TextEscape.h"
#include "platform/text/Unicode.h"

#include <optional>
#include <vector>

namespace Kestro {
namespace {

// The length of `piece` in the script, in UTF-16 units.
std::size_t PieceLength(const TScriptPiece& piece) noexcept {
    return piece.Escaped ? EscapedTextLength(piece.Text) : piece.Text.size();
}

// Appends `piece` as the script holds it (`script` has room for it).
void AppendPiece(std::u16string& script, const TScriptPiece& piece) {
    if (piece.Escaped) AppendEscapedTextInPlace(script, piece.Text);
    else script.append(piece.Text);
}

}  // namespace

std::size_t JoinedScriptLength(std::span<const TScriptPiece> pieces) noexcept {
    std::size_t length = 0;
    for (const TScriptPiece& piece : pieces) length += PieceLength(piece);
    return length;
}

std::u16string JoinScriptPieces(std::span<const TScriptPiece> pieces) {
    std::u16string script;
    ReserveEscapedText(script, JoinedScriptLength(pieces));
    for (const TScriptPiece& piece : pieces) AppendPiece(script, piece);
    return script;
}

TLiteralsOutOfBand TakeLongTexts(std::span<const TScriptPiece> pieces, std::size_t minimumUnits, const TLiteralReference& reference) {
    // The texts to take: long, alone between the quotes of the code around them, and
    // exact in UTF-8.
    std::vector<std::optional<std::string>> utf8(pieces.size());
    std::size_t candidates = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const TScriptPiece& piece = pieces[k];
        // The literal is at least the text and its two quotes long.
        if (!piece.Escaped || piece.Text.size() + 2 < minimumUnits) continue;
        if (k == 0 || k + 1 == pieces.size() || pieces[k - 1].Escaped || pieces[k + 1].Escaped) continue;
        if (!pieces[k - 1].Text.ends_with(u'\'') || !pieces[k + 1].Text.starts_with(u'\'')) continue;
        try {
            utf8[k] = Utf16ToUtf8(piece.Text);
        } catch (const EEncodingError&) {
            continue;  // an unpaired surrogate: the text stays in the script
        }
        ++candidates;
    }
    if (candidates == 0) return {};

    // The script with each text to take left empty: it must read for certain, with those
    // empty literals where expressions stand.
    std::u16string skeleton;
    std::vector<std::size_t> opens;
    opens.reserve(candidates);
    {
        std::size_t length = 0;
        for (std::size_t k = 0; k < pieces.size(); ++k)
            if (!utf8[k]) length += PieceLength(pieces[k]);
        ReserveEscapedText(skeleton, length);
    }
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (utf8[k]) opens.push_back(skeleton.size() - 1);  // the quote the code before it ends with
        else AppendPiece(skeleton, pieces[k]);
    }
    if (!StandAsEmptyLiterals(skeleton, opens)) return {};

    TLiteralsOutOfBand result;
    result.Texts.reserve(candidates);
    result.Script.reserve(skeleton.size() + candidates * 64);
    std::size_t from = 0;
    for (std::size_t n = 0; n < opens.size(); ++n) {
        result.Script.append(std::u16string_view(skeleton).substr(from, opens[n] - from));
        result.Script.append(reference(n));
        from = opens[n] + 2;
    }
    result.Script.append(std::u16string_view(skeleton).substr(from));
    for (std::optional<std::string>& text : utf8)
        if (text) result.Texts.push_back(std::move(*text));
    return result;
}

}  // namespace Kestro
