// Page messages: what the page reports keeps the component's state current and reaches
// the application's handlers.
#include "component/KestroEditor.h"

#include "component/JavaScriptString.h"
#include "component/MessageFields.h"

#include <algorithm>
#include <optional>

namespace Kestroeditor {

void TKestroEditor::WebMessageReceived(Kestro::TCustomEdgeBrowser&, Kestro::TWebMessageReceivedEventArgs& Args) {
    // Nothing of one message may reach the browser control: an exception from decoding,
    // from running out of memory or from an application's handler ends this message
    // only, and what was stored before it stays stored.
    try {
        // The text is read where the arguments hold it: a content message carries the
        // whole document, and copying it first would cost as much as decoding it.
        std::u16string_view message;
        if (!Args.TryGetWebMessageAsStringView(message)) return;

        // Everything below is local to this call, so a handler that runs an event loop
        // of its own may receive the next message from inside an event. Calling the
        // event is the last step of each kind: nothing reads the message after it.
        TMouseButton Button = Kestro::mbLeft;
        TShiftState Shift;
        const TMessageKind kind = FindMessageKind(KindField(message));
        if (kind == TMessageKind::mkNone) {
            // The messages of the additions, which only an application that uses them gets.
            if (const TAdditionKind addition = FindAdditionKind(KindField(message)); addition != TAdditionKind::akNone)
                AdditionMessage(addition, TextAfterSeparator(message));
            return;
        }
        std::u16string_view remainder = TextAfterSeparator(message);

        // Each slot is called through a copy, so that a handler may replace it while it runs.
        switch (kind) {
        case TMessageKind::mkContentChange:
            ContentMessage(remainder);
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
            AssignJavaScriptStringDecoded(fLanguage, remainder);
            if (auto handler = FOnEditorLanguageChange) handler(*this, fLanguage);
            break;
        case TMessageKind::mkSelectionChange:
            AssignJavaScriptStringDecoded(fSelectedContent, remainder);
            break;
        case TMessageKind::mkNone:
            break;
        }
    } catch (...) {
        // Discarded on purpose: the page gets no answer and the control sees nothing.
    }
}

void TKestroEditor::ContentMessage(std::u16string_view escaped) {
    if (fEdits.Awaiting()) {
        // A text from before the application's edit is all reported: the latest waits
        // for the edit's confirmation (EditTracking.h).
        fEdits.Hold(JavaScriptStringDecode(escaped));
        return;
    }
    AssignJavaScriptStringDecoded(fContent, escaped);
    fEdits.ContentTaken();
    if (!fSavePointTracked) fModified = true;
    if (auto handler = FOnEditorContentChange) handler(*this, fContent);
}

void TKestroEditor::AdditionMessage(TAdditionKind kind, std::u16string_view fields) {
    switch (kind) {
    case TAdditionKind::akEditReported: {
        const std::optional<std::uint64_t> edit = DecimalToUInt64(fields);
        if (!edit) return;
        std::optional<std::u16string> held = fEdits.EditConfirmed(*edit);
        if (!held || *held == fContent) return;  // the edit's own report: Content() had it
        fContent = std::move(*held);
        if (!fSavePointTracked) fModified = true;
        if (auto handler = FOnEditorContentChange) handler(*this, fContent);
        return;
    }
    case TAdditionKind::akModified: {
        const std::optional<std::uint64_t> savePoint = DecimalToUInt64(TakeField(fields));
        const std::u16string_view flag = TakeField(fields);
        const std::optional<std::uint64_t> edit = DecimalToUInt64(fields);
        // A report of a save point gone by, or from before the page took the last edit
        // sent (whose result the component already holds), is out of date.
        if (!savePoint || !edit || *savePoint != fSavePoint || *edit < fEdits.LastEdit() || !fSavePointTracked) return;
        if (flag == u"1" || flag == u"0") SetModifiedState(flag == u"1");
        return;
    }
    case TAdditionKind::akAction: {
        std::u16string id = JavaScriptStringDecode(fields);
        const bool own = std::any_of(fActions.begin(), fActions.end(), [&](const TEditorAction& a) { return a.Id == id; });
        if (!own) return;
        if (auto handler = FOnEditorAction) handler(*this, std::move(id));
        return;
    }
    case TAdditionKind::akNone:
        return;
    }
}

std::u16string TKestroEditor::JavaScriptStringDecode(std::u16string_view s) { return Kestroeditor::JavaScriptStringDecode(s); }

std::u16string TKestroEditor::SafeCopy(std::u16string_view s, std::int32_t index, std::int32_t count, std::u16string_view defaultText) {
    try {
        if (const auto range = SafeView(s, index, count)) return std::u16string(*range);
    } catch (...) {
        // A failed copy gives the default, like a range outside the text.
    }
    return std::u16string(defaultText);
}

}  // namespace Kestroeditor
