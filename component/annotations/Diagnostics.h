// Diagnostics: messages of a compiler, a linter or any other checker of the application,
// shown under the text of the document as the editor shows its own (a squiggle, the
// message when the pointer rests on it, a mark in the overview ruler).
//
//     editor->SetDiagnostics(u"lint", {{Kestroeditor::dsWarning, {3, 5, 3, 9}, u"unused variable 'x'", u"lint", u"W101"}});
//     editor->SetDiagnostics(u"lint", {});   // the owner's diagnostics are gone
//
// Each owner (the checker's name) has one list; a new list replaces the owner's old one
// and leaves other owners' alone. The lists belong to the document: a new document
// (SetContent, OpenFile, NewFile, CloseFile) starts with none; comparing the document
// with a file shows them on the modified side, and a restored page shows them again.
// In the page they move with the edits as the editor moves them, and the component moves
// its lists with the same edits (the page's verified changes; TextFollower.h), so that
// Diagnostics(), a compare, a restored page and a document shown again give them where
// the text now has them. A diagnostic whose text is deleted becomes an empty range at the
// place of the deletion (shown as the word there); one partly deleted keeps the rest.
// With no verified changes (an engine that keeps no copy of the text, such as the
// recording engine unless the test simulates changes) the lists stay as they were set.
#pragma once

#include "component/annotations/TextRange.h"

#include <cstdint>
#include <string>

namespace Kestroeditor {

/// How serious a diagnostic is.
enum class TDiagnosticSeverity : std::uint8_t { dsHint, dsInformation, dsWarning, dsError };
inline constexpr TDiagnosticSeverity dsHint = TDiagnosticSeverity::dsHint;
inline constexpr TDiagnosticSeverity dsInformation = TDiagnosticSeverity::dsInformation;
inline constexpr TDiagnosticSeverity dsWarning = TDiagnosticSeverity::dsWarning;
inline constexpr TDiagnosticSeverity dsError = TDiagnosticSeverity::dsError;

struct TDiagnostic {
    TDiagnosticSeverity Severity = dsError;
    /// Where it applies; an empty range marks the word at its start.
    TTextRange Range;
    /// What is wrong; not empty (the editor shows no diagnostic without a message).
    std::u16string Message;
    /// Who says so (shown beside the message); may be empty.
    std::u16string Source;
    /// The checker's code for it (shown beside the message); may be empty.
    std::u16string Code;
    friend bool operator==(const TDiagnostic&, const TDiagnostic&) = default;
};

/// The most diagnostics of one owner in one call, the most UTF-16 units of one
/// diagnostic's texts (message, source and code together: a long template error of a C++
/// compiler is a few thousand) and of all the call's texts together; more is refused
/// (EAnnotationError) before anything is sent. The page makes the editor's markers of a
/// call at once, on the page's one thread, which every editor of the process shares: a
/// call of 10,000 (what the editor has always shown in one call, and the scale benchmark
/// sets) holds it for several frames, 40 to 100 ms offscreen with software drawing, where
/// one typed key takes up to 30 ms (the browser tests log the figures): an application
/// with more splits them among owners, each call a step the other editors wait for.
inline constexpr std::size_t MostDiagnosticsPerOwner = 10000;
inline constexpr std::size_t LongestDiagnosticText = 16384;
inline constexpr std::size_t LongestDiagnosticsText = std::size_t{1} << 20;

}  // namespace Kestroeditor
