// An editor on the recording engine for the tests of the programming additions: the
// data of a page call read back exactly, and a log of the events.
#pragma once

#include "support/TestSupport.h"

#include "platform/text/TextEscape.h"
#include "component/PageScripts.h"

#include <string>
#include <vector>

namespace KestroTest {

class ProgrammingTest : public EditorTest {
protected:
    std::vector<std::u16string> Contents;   // what OnEditorContentChange received
    std::vector<bool> ModifiedReports;      // what OnEditorModifiedChange received

    /// Creates the editor with its content and modified handlers recording, showing `text`,
    /// and forgets the scripts so far.
    Kestroeditor::TKestroEditor& Showing(const std::u16string& text) {
        auto& editor = Create();
        editor.SetOnEditorContentChange([this](Kestro::TObject&, std::u16string content) { Contents.push_back(std::move(content)); });
        editor.SetContent(text);
        Page().ClearScripts();
        return editor;
    }

    /// The JSON object text that `script`, a call of `function` with one quoted argument,
    /// hands to the page; fails the test when the script is not such a call, or when its
    /// literal holds a raw apostrophe (it could end the literal).
    static std::u16string DataOf(const std::u16string& script, std::u16string_view function) {
        const std::u16string begin = std::u16string(function) + u"('";
        if (script.rfind(begin, 0) != 0 || script.size() < begin.size() + 3 || script.substr(script.size() - 3) != u"');") {
            ADD_FAILURE() << "not a call of " << U8(function) << ": " << U8(script);
            return {};
        }
        const std::u16string body = script.substr(begin.size(), script.size() - begin.size() - 3);
        EXPECT_EQ(body.find(u'\''), std::u16string::npos) << "a raw apostrophe in " << U8(script);
        return Kestro::UnescapeText(body);
    }
    /// The data of each script, all calls of `function`.
    std::vector<std::u16string> DataOfAll(std::u16string_view function) const {
        std::vector<std::u16string> data;
        for (const std::u16string& script : Scripts()) data.push_back(DataOf(script, function));
        return data;
    }
    /// Posts the page's confirmation of edit `edit`.
    void Confirm(std::uint64_t edit) { Page().PostWebMessageAsString(u"kestro_edited;" + U16(std::string_view(std::to_string(edit)))); }
    /// Posts a content message of `text`, as the page does.
    void Typed(std::u16string_view text) { Page().PostWebMessageAsString(u"content_change;" + Kestro::EscapeText(text)); }
    /// Hands the editor the engine's report of the page's version `version`, with no change.
    void Version(std::uint64_t version) { Page().SimulateDocumentChanges({version, false, {}}); }
};

}  // namespace KestroTest
