// Mouse and key messages: button words, flags and numbers, with missing fields and
// fields that do not convert.
#include "MessageTest.h"

#include <functional>

namespace KestroTest {
namespace {

struct TCase {
    std::u16string Message;
    std::string Event;
};

// Posts each message with `post` and expects exactly its one event in `log`.
void ExpectEvents(std::vector<std::string>& log, const std::vector<TCase>& cases, const std::function<void(std::u16string)>& post) {
    for (const TCase& c : cases) {
        log.clear();
        post(c.Message);
        EXPECT_EQ(log, Lines{c.Event}) << U8(c.Message);
    }
}

TEST_F(MessageTest, MouseMessagesCarryButtonFlagsAndPosition) {
    ExpectEvents(Log, {
        {u"mouse_down;left;0;0;0;10;20", "MouseDown left none 10 20"},
        {u"mouse_down;middle;0;0;0;10;20", "MouseDown middle none 10 20"},
        {u"mouse_down;right;0;0;0;10;20", "MouseDown right none 10 20"},
        // Other words and other letter case give the left button.
        {u"mouse_down;Right;0;0;0;1;2", "MouseDown left none 1 2"},
        {u"mouse_down;Left;0;0;0;1;2", "MouseDown left none 1 2"},
        {u"mouse_down;back;0;0;0;1;2", "MouseDown left none 1 2"},
        {u"mouse_down; right;0;0;0;1;2", "MouseDown left none 1 2"},
        {u"mouse_down;;0;0;0;1;2", "MouseDown left none 1 2"},
        // Each flag in its place; only "1" sets one.
        {u"mouse_up;left;1;0;0;1;2", "MouseUp left shift 1 2"},
        {u"mouse_up;left;0;1;0;1;2", "MouseUp left alt 1 2"},
        {u"mouse_up;left;0;0;1;1;2", "MouseUp left ctrl 1 2"},
        {u"mouse_up;left;1;1;1;1;2", "MouseUp left shift+alt+ctrl 1 2"},
        {u"mouse_up;left;true;01;2;1;2", "MouseUp left none 1 2"},
        {u"mouse_up;left; 1;1 ;-1;1;2", "MouseUp left none 1 2"},
        {u"mouse_up;left;;;;1;2", "MouseUp left none 1 2"},
        // Negative positions pass as they are.
        {u"mouse_move;left;0;0;0;-5;-2147483648", "MouseMove left none -5 -2147483648"},
    }, [this](std::u16string m) { Post(std::move(m)); });
}

TEST_F(MessageTest, NumbersThatDoNotConvertGiveZeroForThatNumberOnly) {
    const std::u16string cases[][2] = {
        // X field, expected X
        {u"", u"0"},
        {u"abc", u"0"},
        {u"12px", u"0"},
        {u" 12", u"0"},
        {u"12 ", u"0"},
        {u"1.5", u"0"},
        {u"1e3", u"0"},
        {u"0x10", u"0"},
        {u"$10", u"0"},
        {u"-", u"0"},
        {u"+", u"0"},
        {u"--1", u"0"},
        {u"+7", u"7"},
        {u"007", u"7"},
        {u"-0", u"0"},
        {u"2147483647", u"2147483647"},
        {u"2147483648", u"0"},
        {u"-2147483648", u"-2147483648"},
        {u"-2147483649", u"0"},
        {u"4294967296", u"0"},
        {u"99999999999999999999999999", u"0"},
        {u"\uFF11", u"0"},  // a full-width digit is not a decimal digit here
    };
    for (const auto& [field, x] : cases) {
        Log.clear();
        Post(u"mouse_move;right;1;0;1;" + field + u";33");
        EXPECT_EQ(Log, Lines{"MouseMove right shift+ctrl " + U8(x) + " 33"}) << U8(field);
        Log.clear();
        Post(u"mouse_move;right;1;0;1;33;" + field);
        EXPECT_EQ(Log, Lines{"MouseMove right shift+ctrl 33 " + U8(x)}) << U8(field);
    }
}

TEST_F(MessageTest, MissingMouseFieldsAreEmpty) {
    ExpectEvents(Log, {
        // No separator after the word: every field is empty and the word stays as the
        // remainder, which does not convert to Y.
        {u"mouse_down;right", "MouseDown left none 0 0"},
        {u"mouse_down;", "MouseDown left none 0 0"},
        {u"mouse_down", "MouseDown left none 0 0"},
        {u"mouse_down;right;1", "MouseDown right none 0 1"},
        {u"mouse_down;right;1;1;1;7", "MouseDown right shift+alt+ctrl 0 7"},
        {u"mouse_down;right;1;1;1;7;", "MouseDown right shift+alt+ctrl 7 0"},
    }, [this](std::u16string m) { Post(std::move(m)); });
}

TEST_F(MessageTest, KeyMessagesCarryTheLow16BitsOfTheKeyCodeAndTheFlags) {
    ExpectEvents(Log, {
        {u"key_down;65;0;0;0", "KeyDown 65 none"},
        {u"key_up;13;1;0;0", "KeyUp 13 shift"},
        {u"key_up;13;0;1;0", "KeyUp 13 alt"},
        {u"key_up;13;0;0;1", "KeyUp 13 ctrl"},
        {u"key_up;13;1;1;1", "KeyUp 13 shift+alt+ctrl"},
        {u"key_up;65601;0;0;0", "KeyUp 65 none"},       // 65536 + 65
        {u"key_up;-1;0;0;0", "KeyUp 65535 none"},
        {u"key_up;65535;0;0;0", "KeyUp 65535 none"},
        {u"key_up;65536;0;0;0", "KeyUp 0 none"},
        {u"key_up;2147483647;0;0;0", "KeyUp 65535 none"},
        {u"key_up;-2147483648;0;0;0", "KeyUp 0 none"},
        {u"key_up;2147483713;0;0;0", "KeyUp 0 none"},   // beyond 32 bits: 0, not 65
        {u"key_up;A;1;1;1", "KeyUp 0 shift+alt+ctrl"},
        {u"key_up;;;;", "KeyUp 0 none"},
        // Ctrl is the whole remainder: a field after it leaves Ctrl out.
        {u"key_up;13;0;0;1;", "KeyUp 13 none"},
        {u"key_up;13;0;0;1;0", "KeyUp 13 none"},
        {u"key_up;13;0;0;01", "KeyUp 13 none"},
    }, [this](std::u16string m) { Post(std::move(m)); });
}

TEST_F(MessageTest, MissingKeyFieldsAreEmpty) {
    ExpectEvents(Log, {
        {u"key_down", "KeyDown 0 none"},
        {u"key_down;", "KeyDown 0 none"},
        // No separator after the code: the code field is empty, and "65" stays as the
        // remainder, which is not "1".
        {u"key_down;65", "KeyDown 0 none"},
        // "1" left alone as the remainder is the Ctrl flag.
        {u"key_down;1", "KeyDown 0 ctrl"},
        {u"key_down;65;1", "KeyDown 65 ctrl"},
        {u"key_down;65;1;1", "KeyDown 65 shift+ctrl"},
    }, [this](std::u16string m) { Post(std::move(m)); });
}

}  // namespace
}  // namespace KestroTest
