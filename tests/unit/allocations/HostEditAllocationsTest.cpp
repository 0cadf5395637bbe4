// The application's edits of a large document take no memory of the document's size: the
// text changes in its own buffer, and the page's report of an edit (the engine's plain
// text, equal to Content()) is held without a copy. This program replaces the global
// operator new to count the large allocations made while a test has the count armed.
#include "unit/programming/ProgrammingTest.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gArmed{false};
std::atomic<std::size_t> gLargest{0};  // the size from which an allocation counts
std::atomic<std::size_t> gLarge{0};

void* Allocate(std::size_t size) {
    if (gArmed.load(std::memory_order_relaxed) && size >= gLargest.load(std::memory_order_relaxed)) ++gLarge;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

// Every form that takes memory from the one below and gives it back, so that no part of
// the program (a sanitizer's own forms among them) frees what another allocated.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using namespace KestroTest;
using Kestro::TPlainText;

constexpr std::size_t DocumentUnits = 1u << 20;

class HostEditAllocationsTest : public ProgrammingTest {
protected:
    /// A document of `DocumentUnits` units in lines of 64, its string holding no room to spare.
    static std::u16string Document() {
        std::u16string text;
        while (text.size() < DocumentUnits) text += u"    int value = compute(first, second) + offset; // a comment\n";
        text.resize(DocumentUnits);
        text.shrink_to_fit();
        return text;
    }
    /// Counts the allocations of half the document's bytes or more while `work` runs.
    template <typename TWork>
    static std::size_t LargeAllocations(TWork&& work) {
        gLargest = DocumentUnits;  // bytes: half the UTF-16 text
        gLarge = 0;
        gArmed = true;
        work();
        gArmed = false;
        return gLarge;
    }
    /// The engine's report of the page's text after an edit, as it delivers it: plainly.
    void Reported(const std::u16string& pageText) { Page().PostPlainTextMessage(u"content_change", TPlainText{false, pageText, {}}); }
};

TEST_F(HostEditAllocationsTest, AThousandEditsAndTheirReportsTakeNoMemoryOfTheDocumentsSize) {
    std::u16string pageText = Document();
    auto& editor = Showing(pageText);
    pageText.reserve(pageText.size() + 64);  // the page's side, as the test keeps it
    struct TEdit {
        std::size_t Offset, Length;
        std::u16string_view Text;
    };
    // A deletion at the start, an insertion in the middle, a replacement near the end (by
    // turns of two texts, so that none leaves the text as it was): the text never
    // outgrows the string it was handed over in.
    const TEdit cycle[] = {{0, 3, u""}, {DocumentUnits / 2, 0, u"abc"}, {DocumentUnits - 10, 2, u"xy"}, {DocumentUnits - 10, 2, u"yx"}};
    std::size_t edits = 0;
    const std::size_t large = LargeAllocations([&] {
        for (int i = 0; i < 1000; ++i) {
            const TEdit& edit = cycle[i % 3 == 2 && i % 2 == 1 ? 3 : i % 3];
            const std::uint64_t number = editor.Edits().ReplaceRange(edit.Offset, edit.Length, std::u16string(edit.Text));
            pageText.replace(edit.Offset, edit.Length, edit.Text);
            Reported(pageText);
            Confirm(number);
            Page().ClearScripts();
            edits += number != 0 ? 1 : 0;
        }
    });
    EXPECT_EQ(edits, 1000u);
    EXPECT_EQ(large, 0u);
    EXPECT_EQ(editor.Content(), pageText);
    EXPECT_TRUE(Contents.empty()) << "an edit's own report raises no content event: " << Contents.size();
}

TEST_F(HostEditAllocationsTest, AnEditThatOutgrowsTheStringGrowsItOnceWithRoomForTheNext) {
    std::u16string pageText = Document();
    auto& editor = Showing(pageText);
    std::size_t first = 0;
    std::size_t next = 0;
    first = LargeAllocations([&] { editor.Edits().ReplaceRange(DocumentUnits / 2, 0, u"grows"); });
    next = LargeAllocations([&] {
        for (int i = 0; i < 200; ++i) editor.Edits().ReplaceRange(DocumentUnits / 2, 0, u"grows");
    });
    EXPECT_EQ(first, 1u) << "one new string of the text's size";
    EXPECT_EQ(next, 0u);
    for (int i = 0; i < 201; ++i) pageText.insert(DocumentUnits / 2, u"grows");
    EXPECT_EQ(editor.Content(), pageText);
}

TEST_F(HostEditAllocationsTest, AReportThatDiffersFromContentStillBecomesContent) {
    // The user typed before the edit's report: the page's text, not Content(), is the text.
    std::u16string pageText = Document();
    auto& editor = Showing(pageText);
    const std::uint64_t number = editor.Edits().ReplaceRange(0, 0, u"edit ");
    pageText.insert(0, u"edit ");
    pageText.insert(DocumentUnits / 2, u"typed");
    Reported(pageText);
    EXPECT_NE(editor.Content(), pageText) << "held until the edit's confirmation";
    Confirm(number);
    EXPECT_EQ(editor.Content(), pageText);
    ASSERT_EQ(Contents.size(), 1u);
    EXPECT_EQ(Contents.back(), pageText);
}

}  // namespace
