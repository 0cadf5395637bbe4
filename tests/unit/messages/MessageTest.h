// An editor on the recording engine with every event handler set, each call written
// to a log line that names the event and its arguments, so that a test compares what
// the application saw with one list.
#pragma once

#include "support/TestSupport.h"

#include <string>
#include <vector>

namespace KestroTest {

/// "left", "right" or "middle".
inline std::string ButtonName(Kestro::TMouseButton button) {
    switch (button) {
    case Kestro::mbLeft: return "left";
    case Kestro::mbRight: return "right";
    case Kestro::mbMiddle: return "middle";
    }
    return "button " + std::to_string(static_cast<int>(button));
}

/// The members of a modifier set as "shift+alt+ctrl" (in that order), "none" when empty,
/// or the raw bits when anything else is in it.
inline std::string ShiftNames(Kestro::TShiftState shift) {
    const Kestro::TShiftState known{Kestro::ssShift, Kestro::ssAlt, Kestro::ssCtrl};
    if ((shift.Bits() & ~known.Bits()) != 0) return "bits " + std::to_string(shift.Bits());
    std::string names;
    for (const auto& [member, name] : {std::pair{Kestro::ssShift, "shift"}, {Kestro::ssAlt, "alt"}, {Kestro::ssCtrl, "ctrl"}})
        if (shift.Contains(member)) names.append(names.empty() ? "" : "+").append(name);
    return names.empty() ? "none" : names;
}

class MessageTest : public EditorTest {
protected:
    /// One line per event call, e.g. "MouseDown right shift+ctrl 10 -3", "KeyUp 65 none",
    /// "ContentChange <text as UTF-8>", "LanguageChange cpp".
    std::vector<std::string> Log;
    /// The texts that OnEditorContentChange received, exactly.
    std::vector<std::u16string> Contents;

    void SetUp() override {
        auto& editor = Create();
        auto sender = [&editor](Kestro::TObject& object) { return &object == &editor ? "" : " (wrong sender)"; };
        editor.SetOnEditorContentChange([this, sender](Kestro::TObject& s, std::u16string content) {
            // The state is stored before the event: Content() reads what the event gets.
            Log.push_back("ContentChange " + U8(content) + sender(s) + (Editor().Content() == content ? "" : " (not stored)"));
            Contents.push_back(std::move(content));
        });
        editor.SetOnEditorLanguageChange([this, sender](Kestro::TObject& s, std::u16string language) {
            Log.push_back("LanguageChange " + U8(language) + sender(s) + (Editor().Language() == language ? "" : " (not stored)"));
        });
        auto mouse = [this, sender](std::string name) {
            return [this, sender, name](Kestro::TObject& s, Kestro::TMouseButton button, Kestro::TShiftState shift, std::int32_t x, std::int32_t y) {
                Log.push_back(name + " " + ButtonName(button) + " " + ShiftNames(shift) + " " + std::to_string(x) + " " +
                              std::to_string(y) + sender(s));
            };
        };
        editor.SetOnEditorMouseUp(mouse("MouseUp"));
        editor.SetOnEditorMouseDown(mouse("MouseDown"));
        editor.SetOnEditorMouseMove(mouse("MouseMove"));
        auto key = [this, sender](std::string name) {
            return [this, sender, name](Kestro::TObject& s, Kestro::Word key, Kestro::TShiftState shift) {
                Log.push_back(name + " " + std::to_string(key) + " " + ShiftNames(shift) + sender(s));
            };
        };
        editor.SetOnEditorKeyUp(key("KeyUp"));
        editor.SetOnEditorKeyDown(key("KeyDown"));
    }

    /// Posts `message` as a string, as the page does.
    void Post(std::u16string message) { Page().PostWebMessageAsString(std::move(message)); }

    /// Gives the content, selection and language fields known values, to see that a
    /// message leaves them alone.
    void SetKnownState() {
        Editor().SetModifiedContent(u"old content");
        Editor().SetLanguage(u"old language");
        Post(u"selection_change;old selection");
        Log.clear();
    }
    void ExpectKnownState() const {
        EXPECT_EQ(Editor().Content(), u"old content");
        EXPECT_EQ(Editor().Language(), u"old language");
        EXPECT_EQ(Editor().SelectedContent(), u"old selection");
    }
};

using Lines = std::vector<std::string>;

}  // namespace KestroTest
