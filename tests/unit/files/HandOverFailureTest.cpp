// When the page cannot take the text: OpenFile gives false, CompareFile lets the error
// through, and either way the fields already hold the new file.
#include "FileCommandsFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace KestroTest;

/// The recording engine, failing every script while armed.
class TFailingEngine : public Kestro::TRecordingBrowserEngine {
public:
    // Off at first, so that opening files in a test's setup goes through; a test arms it just
    // before the call whose failure it checks.
    bool Armed = false;
    void ExecuteScript(std::u16string script) override {
        // The throw comes before the base class sees the script, so a failed script is not
        // recorded either.
        if (Armed) throw std::runtime_error("the page is gone");
        TRecordingBrowserEngine::ExecuteScript(std::move(script));
    }
};

class HandOverFailureTest : public ::testing::Test {
protected:
    // Declared first because AppData, Doc and Other are initialised from it, in declaration order.
    TTemporaryFolder Folder;
    TCapturedDialogs Dialogs;
    TRedirectedAppData AppData{Folder / "appdata"};
    TFailingEngine* Engine = nullptr;
    std::unique_ptr<Kestroeditor::TKestroEditor> Editor;
    fs::path Doc = Folder.WriteFile("doc.txt", "document text");
    fs::path Other = Folder.WriteFile("other.cpp", "other text");

    HandOverFailureTest() {
        Folder.WriteFile("appdata/Monaco/index.html", "<html></html>");
        auto engine = std::make_unique<TFailingEngine>();
        // The raw pointer is taken before the move, which leaves the local unique_ptr empty. It
        // owns nothing and is used only while Editor lives.
        Engine = engine.get();
        Editor = Kestro::CreateComponent<Kestroeditor::TKestroEditor>(nullptr, std::move(engine));
    }
};

TEST_F(HandOverFailureTest, OpenFileGivesFalseWithTheNewFileAlreadyStored) {
    Engine->Armed = true;
    EXPECT_FALSE(Editor->OpenFile(U16(Other)));
    EXPECT_EQ(Editor->FileName(), U16(Other));
    EXPECT_EQ(Editor->Content(), u"other text");
}

TEST_F(HandOverFailureTest, CompareFileLetsTheErrorThroughWithTheNewOriginalAlreadyStored) {
    // Both calls run unarmed and leave Doc as the original, so Other's name and text below can
    // only come from the call that throws.
    ASSERT_TRUE(Editor->OpenFile(U16(Doc)));
    ASSERT_TRUE(Editor->CompareFile(U16(Doc)));
    Engine->Armed = true;
    EXPECT_THROW(Editor->CompareFile(U16(Other)), std::runtime_error);
    EXPECT_EQ(Editor->OriginalFileName(), U16(Other));
    EXPECT_EQ(Editor->OriginalContent(), u"other text");
    EXPECT_EQ(Editor->Mode(), emCompare);
}

}  // namespace
