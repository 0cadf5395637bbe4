// Page messages: what the page reports keeps the component's state current and reaches
// the application's handlers.
#include "component/KestroEditor.h"
#include "component/documents/EditorDocuments_p.h"
#include "component/edits/EditTracking.h"

#include "component/data/AnnotationScripts.h"
#include "component/ContractTexts_p.h"
#include "component/MessageFields.h"
#include "platform/text/TextEscape.h"

#include <algorithm>
#include <optional>

namespace Kestroeditor {

void TKestroEditor::WebMessageReceived(Kestro::TCustomEdgeBrowser&, Kestro::TWebMessageReceivedEventArgs& Args) {
    // Nothing of one message may reach the browser control: an exception from decoding,
    // from running out of memory or from an application's handler ends this message
    // only, and what was stored before it stays stored.
    try {
        // The text is read where the arguments hold it: a content message carries the
        // whole document, and copying it first would cost as much as decoding it. An
        // engine that holds the text plainly hands it over so, and the message string is
        // never built: the same text is stored, without an escape and a decode between.
        std::u16string_view plainKind;
        Kestro::TPlainText plain;
        const bool isPlain = Args.TryGetPlainText(plainKind, plain);
        std::u16string_view message;
        if (!isPlain && !Args.TryGetWebMessageAsStringView(message)) return;
        if (!isPlain && fDocuments.MessageReceived(message)) return;  // documents in one editor

        // Everything below is local to this call, so a handler that runs an event loop
        // of its own may receive the next message from inside an event. Calling the
        // event is the last step of each kind: nothing reads the message after it.
        TMouseButton Button = Kestro::mbLeft;
        TShiftState Shift;
        const TMessageKind kind = FindMessageKind(KindField(isPlain ? plainKind : message));
        if (kind == TMessageKind::mkNone) {
            // The messages of the additions, which only an application that uses them gets
            // (never a plain text).
            if (isPlain) return;
            if (const TAdditionKind addition = FindAdditionKind(KindField(message)); addition != TAdditionKind::akNone)
                AdditionMessage(addition, TextAfterSeparator(message));
            else if (!fAnnotations.MessageReceived(message) && KindField(message) == AnnotationScripts::ThemeFailedKind)
                ThemeFailed(TextAfterSeparator(message));
            return;
        }
        const bool plainText = isPlain && (kind == TMessageKind::mkContentChange || kind == TMessageKind::mkLanguageChange ||
                                           kind == TMessageKind::mkSelectionChange);
        if (isPlain && !plainText && !Args.TryGetWebMessageAsStringView(message)) return;
        std::u16string_view remainder = plainText ? std::u16string_view() : TextAfterSeparator(message);
        // Stores a text field: plainly, or decoded (held at its length: the decode
        // reserves for the escaped length).
        const auto store = [&](std::u16string& field) {
            if (plainText) {
                plain.AssignTo(field);
                return;
            }
            Kestro::AssignUnescapedText(field, remainder);
            if (field.capacity() > field.size() + field.size() / 10 + 64) field.shrink_to_fit();
        };

        // Each slot is called through a copy, so that a handler may replace it while it runs.
        switch (kind) {
        case TMessageKind::mkContentChange:
            if (fEdits.Tracking().Awaiting()) {
                // A text from before the application's edit is all reported: the latest
                // waits for the edit's confirmation (EditTracking.h). The edit's own
                // report is Content() already, and is held without a copy.
                if (plainText && HoldsShownText(plain.ByteOrderMark, plain.Front, plain.Back)) {
                    fEdits.Tracking().HoldShown();
                    break;
                }
                std::u16string held;
                store(held);
                fEdits.Tracking().Hold(std::move(held));
                break;
            }
            if (!plainText || !HoldsShownText(plain.ByteOrderMark, plain.Front, plain.Back)) {
                store(fContent);
                fEdits.ShownTextReplaced();
            }
            fEdits.Tracking().ContentTaken();
            fAnnotations.FollowContentTaken();
            fEdits.ContentReported();
            if (auto handler = FOnEditorContentChange) handler(*this, fContent);
            break;
        case TMessageKind::mkMouseUp:
        case TMessageKind::mkMouseDown:
        case TMessageKind::mkMouseMove: {
            Button = ButtonFromWord(TakeField(remainder));
            if (FlagIsSet(TakeField(remainder))) Shift.Include(Kestro::ssShift);
            if (FlagIsSet(TakeField(remainder))) Shift.Include(Kestro::ssAlt);
            if (FlagIsSet(TakeField(remainder))) Shift.Include(Kestro::ssCtrl);
            const std::int32_t X = DecimalToInt32(TakeField(remainder));
            const std::int32_t Y = DecimalToInt32(remainder);
            auto handler = kind == TMessageKind::mkMouseUp     ? FOnEditorMouseUp
                           : kind == TMessageKind::mkMouseDown ? FOnEditorMouseDown
                                                               : FOnEditorMouseMove;
            if (handler) handler(*this, Button, Shift, X, Y);
            break;
        }
        case TMessageKind::mkKeyUp:
        case TMessageKind::mkKeyDown: {
            const Word Key = LowWord(DecimalToInt32(TakeField(remainder)));
            if (FlagIsSet(TakeField(remainder))) Shift.Include(Kestro::ssShift);
            if (FlagIsSet(TakeField(remainder))) Shift.Include(Kestro::ssAlt);
            if (FlagIsSet(remainder)) Shift.Include(Kestro::ssCtrl);
            auto handler = kind == TMessageKind::mkKeyUp ? FOnEditorKeyUp : FOnEditorKeyDown;
            if (handler) handler(*this, Key, Shift);
            break;
        }
        case TMessageKind::mkLanguageChange:
            store(fLanguage);
            if (auto handler = FOnEditorLanguageChange) handler(*this, fLanguage);
            break;
        case TMessageKind::mkSelectionChange:
            store(fSelectedContent);
            if (auto handler = FOnEditorSelectionChange) handler(*this, fSelectedContent);
            break;
        case TMessageKind::mkNone:
            break;
        }
    } catch (...) {
        // Discarded on purpose: the page gets no answer and the control sees nothing.
    }
}

void TKestroEditor::AdditionMessage(TAdditionKind kind, std::u16string_view fields) {
    switch (kind) {
    case TAdditionKind::akEditReported: {
        // "<edit>" or "<edit>;<why>": "overlap", "stale", "failed" when the page did not
        // apply it; its text has come then (or comes with the held one) in the edit's place.
        const std::size_t separator = fields.find(u';');
        const std::optional<std::uint64_t> edit = DecimalToUInt64(fields.substr(0, separator));
        if (!edit) return;
        const std::u16string_view refused = separator == std::u16string_view::npos ? std::u16string_view() : fields.substr(separator + 1);
        if (!fEdits.Tracking().Awaits(*edit)) {
            fDocuments.AsideEditConfirmed(*edit);
        } else {
            std::optional<std::u16string> held = fEdits.Tracking().EditConfirmed(*edit);
            // Else the edit's own report: Content() had it. A text that differs: the user
            // typed meanwhile, or the edit was refused.
            const bool changed = held && *held != fContent;
            if (changed) {
                fContent = std::move(*held);
                fEdits.ShownTextReplaced();
            }
            fAnnotations.FollowEditConfirmed(*edit);
            if (changed) {
                fEdits.ContentReported();
                if (auto handler = FOnEditorContentChange) handler(*this, fContent);
            }
        }
        if (!refused.empty())
            fEdits.RaiseEditRefused(*edit, EditRefusalReason(refused));
        return;
    }
    case TAdditionKind::akModified:
        fEdits.ModifiedReported(fields);
        return;
    case TAdditionKind::akAction: {
        fEditorActions.Triggered(Kestro::UnescapeText(fields));
        return;
    }
    case TAdditionKind::akNone:
        return;
    }
}

std::u16string TKestroEditor::JavaScriptStringDecode(std::u16string_view s) { return ContractTexts::JavaScriptStringDecode(s); }

std::u16string TKestroEditor::SafeCopy(std::u16string_view s, std::int32_t index, std::int32_t count, std::u16string_view defaultText) {
    return ContractTexts::SafeCopy(s, index, count, defaultText);
}

void TKestroEditor::DocumentChanged(Kestro::TDocumentChanges& changes) {
    // Nothing may reach the engine: a handler's exception ends this event only.
    try {
        fEdits.VersionNoted(changes);
        fAnnotations.FollowChanges(changes);  // before the handler, which may take the texts
        fEdits.ChangesReported(changes);
    } catch (...) {
        // Discarded on purpose, as for page messages.
    }
}

void TKestroEditor::ThemeFailed(std::u16string_view report) {
    std::optional<TEditorThemes::TRefusal> refusal = fThemes.Refused(report);
    if (!refusal) return;
    // The page shows what it showed before; Theme() says so unless a later choice is on its way.
    if (!refusal->Shown.empty()) {
        if (refusal->Latest) fTheme = refusal->Shown;
        if (fLostView && fLostView->Theme == refusal->Theme) fLostView->Theme = refusal->Shown;
    }
    fThemes.RaiseError(std::move(*refusal));
}

}  // namespace Kestroeditor
