// A script made of pieces: code as it stands, and texts that go in as the contents of
// single-quoted string literals. Built whole, the pieces give one script string; a browser
// engine that hands long texts to the page out of band takes them from the pieces as they
// are, without escaping them into the script and reading them back out of it.
//
//     const TScriptPiece pieces[] = {Code(u"f('"), Text(content), Code(u"');")};
//     ExecuteScript(JoinScriptPieces(pieces));         // the script "f('<escaped content>');"
//     TLiteralsOutOfBand split = TakeLongTexts(pieces, 32768, reference);  // or out of band
//
// Standard C++ only.
#pragma once

#include "package/KestroEditorPackExport.h"

#include "platform/text/ScriptLiterals.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Kestro {

/// One piece of a script: code, or a text that the script holds escaped (TextEscape.h).
/// The piece only views its text: the text must outlive the call that takes the pieces.
struct TScriptPiece {
    std::u16string_view Text;
    bool Escaped = false;  ///< the text goes in escaped (within quotes the code around it gives)
};
[[nodiscard]] constexpr TScriptPiece Code(std::u16string_view text) noexcept { return {text, false}; }
[[nodiscard]] constexpr TScriptPiece Text(std::u16string_view text) noexcept { return {text, true}; }

/// The length of the script the pieces make, in UTF-16 units.
[[nodiscard]] KESTROEDITOR_EXPORT std::size_t JoinedScriptLength(std::span<const TScriptPiece> pieces) noexcept;
/// The script the pieces make: code as it stands, each text escaped; allocated once at
/// its final size. May throw std::bad_alloc.
[[nodiscard]] KESTROEDITOR_EXPORT std::u16string JoinScriptPieces(std::span<const TScriptPiece> pieces);

/// What TakeLongLiterals(JoinScriptPieces(pieces), minimumUnits, reference) would take
/// out of band, taken from the pieces themselves: each text of at least `minimumUnits`
/// units that stands alone between single quotes of the code around it, that the joined
/// script reads as a literal where an expression stands, and that travels as UTF-8
/// exactly (no unpaired surrogate), is replaced, quotes and all, by `reference(n)`; its
/// UTF-8 is Texts[n]. Its cost is a UTF-8 conversion of those texts and a scan of the
/// rest. Nothing is taken (Texts and Script empty) when no text qualifies or the script
/// cannot be read for certain. May throw std::bad_alloc.
[[nodiscard]] KESTROEDITOR_EXPORT TLiteralsOutOfBand TakeLongTexts(std::span<const TScriptPiece> pieces, std::size_t minimumUnits,
                                               const TLiteralReference& reference);

}  // namespace Kestro
