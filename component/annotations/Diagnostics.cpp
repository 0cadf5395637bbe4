// Diagnostics: the check of an owner's list against the document, and the script that
// hands it to the page's markers.
#include "component/annotations/EditorAnnotations.h"
#include "component/annotations/EditorAnnotations_p.h"

#include "component/EditorPage_p.h"

#include "component/data/AnnotationScripts.h"
#include "component/annotations/DocumentLines.h"
#include "component/data/JsonWriter.h"
#include "platform/text/Unicode.h"

namespace Kestroeditor {
namespace {

// The editor library's numbers of the severities.
int MarkerSeverity(TDiagnosticSeverity severity) {
    // There is no default case: a number cast to the enum that matches no severity falls out to 0,
    // which SetDiagnostics takes as the sign of an invalid one.
    switch (severity) {
        case dsHint: return 1;
        case dsInformation: return 2;
        case dsWarning: return 4;
        case dsError: return 8;
    }
    return 0;
}

std::string Quoted(std::u16string_view text) { return "\"" + Kestro::Utf16ToUtf8Lossy(text) + "\""; }

}  // namespace

// Replaces the owner's whole list; an empty list removes it. Every check that throws
// EAnnotationError comes before the first change to the stored lists, so a refused call leaves the
// owner's earlier diagnostics in place and sends nothing.
void TEditorAnnotations::SetDiagnostics(std::u16string owner, std::vector<TDiagnostic> diagnostics) {
    if (owner.empty()) throw EAnnotationError("diagnostics need an owner's name");
    // Counts from 1 in the message: index 2 is reported as "diagnostic 3".
    const auto fault = [&](std::size_t index, const std::string& what) {
        return EAnnotationError("diagnostic " + std::to_string(index + 1) + " of owner " + Quoted(owner) + ": " + what);
    };
    if (diagnostics.size() > MostDiagnosticsPerOwner)
        throw EAnnotationError("owner " + Quoted(owner) + " has " + std::to_string(diagnostics.size()) +
                               " diagnostics, and at most " + std::to_string(MostDiagnosticsPerOwner) + " are shown");
    // The size limits need no look at the document, so they are checked before the lines are
    // worked out. Each diagnostic is held to its own limit first, then the sum to the limit for
    // one call.
    std::size_t units = 0;
    for (std::size_t i = 0; i < diagnostics.size(); ++i) {
        const TDiagnostic& diagnostic = diagnostics[i];
        const std::size_t texts = diagnostic.Message.size() + diagnostic.Source.size() + diagnostic.Code.size();
        if (texts > LongestDiagnosticText)
            throw fault(i, "its texts are " + std::to_string(texts) + " UTF-16 units long, and at most " +
                               std::to_string(LongestDiagnosticText) + " are shown");
        units += texts;
    }
    if (units > LongestDiagnosticsText)
        throw EAnnotationError("the diagnostics of owner " + Quoted(owner) + " have " + std::to_string(units) +
                               " UTF-16 units of text, and at most " + std::to_string(LongestDiagnosticsText) + " are shown in one call");
    if (!diagnostics.empty()) {
        // Built once for the whole list, from the text on show; the ranges are judged against that
        // text.
        const TDocumentLines lines(fPage.ShownText());
        for (std::size_t i = 0; i < diagnostics.size(); ++i) {
            const TDiagnostic& diagnostic = diagnostics[i];
            if (MarkerSeverity(diagnostic.Severity) == 0)
                throw fault(i, "its severity " + std::to_string(static_cast<int>(diagnostic.Severity)) + " is none of hint, information, warning, error");
            if (diagnostic.Message.empty()) throw fault(i, "it has no message");
            if (const auto wrong = lines.RangeFault(diagnostic.Range)) throw fault(i, *wrong);
        }
    }
    // `added` tells whether the owner was new. For an empty list the entry made here is erased
    // again at once, and only an owner that had a list before gets a message.
    const auto [entry, added] = d->Document.Diagnostics.try_emplace(owner);
    if (diagnostics.empty()) {
        d->Document.Diagnostics.erase(entry);
        // Comes after the erase, because RangesSet goes on to FollowRangesChanged, which stops
        // following once no list is left. Passing false also drops a wait for an edit still on its
        // way.
        RangesSet(d->DiagnosticsAfterEdit, owner, false);
        if (!added) SendMarkers(owner, {});  // an owner that had none has nothing to tell
        return;
    }
    entry->second = std::move(diagnostics);
    // The list must be stored by now, or FollowRangesChanged could find nothing to follow and
    // clear the wait just noted.
    RangesSet(d->DiagnosticsAfterEdit, owner, true);
    SendMarkers(owner, entry->second);
}

void TEditorAnnotations::ClearDiagnostics() {
    // Keeps the old map for its owner names, since each owner's markers must be emptied by a
    // message of its own. The member is cleared explicitly because a moved-from map has no
    // promised content.
    const auto diagnostics = std::move(d->Document.Diagnostics);
    d->Document.Diagnostics.clear();
    d->DiagnosticsAfterEdit.clear();
    FollowRangesChanged();
    for (const auto& [owner, list] : diagnostics) SendMarkers(owner, {});
}

// Sends one owner's complete list. An empty one still makes a message,
// {"owner":"lint","markers":[]}, which is how the callers above take markers away.
void TEditorAnnotations::SendMarkers(const std::u16string& owner, const std::vector<TDiagnostic>& diagnostics) {
    std::u16string json = u"{\"owner\":";
    // Only an estimate to spare reallocations; escaped characters or a long owner name just make
    // the string grow further.
    std::size_t length = 32;
    for (const TDiagnostic& diagnostic : diagnostics)
        length += 48 + diagnostic.Message.size() + diagnostic.Source.size() + diagnostic.Code.size();
    json.reserve(length);
    AppendJsonString(json, owner);
    json += u",\"markers\":[";
    for (std::size_t i = 0; i < diagnostics.size(); ++i) {
        const TDiagnostic& diagnostic = diagnostics[i];
        if (i > 0) json += u',';
        // Each marker is an array without field names, so the order is the contract with the page
        // script: severity number, range, message, source, code. An error starts with 8.
        json += u'[';
        AppendJsonInteger(json, MarkerSeverity(diagnostic.Severity));
        json += u',';
        AppendJsonRange(json, diagnostic.Range);
        json += u',';
        AppendJsonString(json, diagnostic.Message);
        json += u',';
        AppendJsonString(json, diagnostic.Source);
        json += u',';
        AppendJsonString(json, diagnostic.Code);
        json += u']';
    }
    json += u"]}";
    fPage.RunScript(AnnotationScripts::LiteralCall(AnnotationScripts::SetMarkersBegin, json));
}

}  // namespace Kestroeditor
