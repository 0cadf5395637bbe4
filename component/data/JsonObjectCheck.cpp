#include "component/data/JsonObjectCheck.h"

#include <vector>

namespace Kestroeditor {
namespace {

class TChecker {
public:
    explicit TChecker(std::u16string_view text) : fText(text) {}

    std::optional<TJsonFault> Run() {
        SkipBlanks();
        if (AtEnd()) return Fault("the text is empty or blank");
        if (fText[fPos] != u'{') return Fault("the text does not begin with '{'");
        bool haveValue = false;  // a value has just ended; otherwise one is expected
        while (!fFault) {
            if (!haveValue) {
                Value(haveValue);
                continue;
            }
            SkipBlanks();
            if (fOpen.empty()) {
                if (!AtEnd()) Fail("text after the object");
                break;
            }
            const char16_t close = fOpen.back() == u'{' ? u'}' : u']';
            if (AtEnd()) {
                Fail(close == u'}' ? "the text ends inside an object" : "the text ends inside an array");
            } else if (fText[fPos] == close) {
                ++fPos;
                fOpen.pop_back();
            } else if (fText[fPos] == u',') {
                ++fPos;
                if (fOpen.back() == u'{') Key();
                haveValue = false;
            } else {
                Fail(close == u'}' ? "expected ',' or '}'" : "expected ',' or ']'");
            }
        }
        return fFault;
    }

private:
    bool AtEnd() const { return fPos >= fText.size(); }

    std::optional<TJsonFault> Fault(const char* what) const { return TJsonFault{fPos, what}; }

    void Fail(const char* what) {
        if (!fFault) fFault = TJsonFault{fPos, what};
    }

    void SkipBlanks() {
        while (!AtEnd() && (fText[fPos] == u' ' || fText[fPos] == u'\t' || fText[fPos] == u'\n' || fText[fPos] == u'\r')) ++fPos;
    }

    // A value begins here; on return either it is whole (`haveValue`), or an object or
    // array has been opened (with its first key read) and its first value is expected.
    void Value(bool& haveValue) {
        SkipBlanks();
        if (AtEnd()) return Fail("the text ends where a value is expected");
        const char16_t c = fText[fPos];
        if (c == u'{' || c == u'[') {
            ++fPos;
            fOpen.push_back(c);
            SkipBlanks();
            if (!AtEnd() && fText[fPos] == (c == u'{' ? u'}' : u']')) {
                ++fPos;
                fOpen.pop_back();
                haveValue = true;
            } else if (c == u'{') {
                Key();
            }
            return;
        }
        haveValue = true;
        if (c == u'"') return String();
        if (c == u'-' || (c >= u'0' && c <= u'9')) return Number();
        if (c == u't') return Word(u"true");
        if (c == u'f') return Word(u"false");
        if (c == u'n') return Word(u"null");
        Fail("expected a value");
    }

    // A member's name and its colon; the value follows.
    void Key() {
        SkipBlanks();
        if (AtEnd() || fText[fPos] != u'"') return Fail("expected a member name in double quotes");
        String();
        SkipBlanks();
        if (AtEnd() || fText[fPos] != u':') return Fail("expected ':'");
        ++fPos;
    }

    void Word(std::u16string_view word) {
        for (const char16_t c : word) {
            if (AtEnd() || fText[fPos] != c) return Fail("expected true, false or null");
            ++fPos;
        }
    }

    static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    static bool IsHex(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

    void Digits() {
        if (AtEnd() || !IsDigit(fText[fPos])) return Fail("expected a digit");
        while (!AtEnd() && IsDigit(fText[fPos])) ++fPos;
    }

    void Number() {
        if (fText[fPos] == u'-') ++fPos;
        if (!AtEnd() && fText[fPos] == u'0') ++fPos;
        else Digits();
        if (!AtEnd() && fText[fPos] == u'.') {
            ++fPos;
            Digits();
        }
        if (!AtEnd() && (fText[fPos] == u'e' || fText[fPos] == u'E')) {
            ++fPos;
            if (!AtEnd() && (fText[fPos] == u'+' || fText[fPos] == u'-')) ++fPos;
            Digits();
        }
    }

    void String() {
        ++fPos;  // the opening quotation mark
        while (!fFault) {
            if (AtEnd()) return Fail("the text ends inside a string");
            const char16_t c = fText[fPos];
            if (c == u'"') {
                ++fPos;
                return;
            }
            if (c < 0x20) return Fail("a control character in a string (write it as an escape)");
            ++fPos;
            if (c != u'\\') continue;
            if (AtEnd()) return Fail("the text ends inside a string");
            const char16_t e = fText[fPos];
            if (e == u'u') {
                ++fPos;
                for (int i = 0; i < 4; ++i, ++fPos)
                    if (AtEnd() || !IsHex(fText[fPos])) return Fail("expected four hexadecimal digits after \\u");
            } else if (e == u'"' || e == u'\\' || e == u'/' || e == u'b' || e == u'f' || e == u'n' || e == u'r' || e == u't') {
                ++fPos;
            } else {
                return Fail("an unknown escape in a string");
            }
        }
    }

    std::u16string_view fText;
    std::size_t fPos = 0;
    std::vector<char16_t> fOpen;  // the objects and arrays open at fPos, innermost last
    std::optional<TJsonFault> fFault;
};

}  // namespace

std::optional<TJsonFault> JsonObjectFault(std::u16string_view text) { return TChecker(text).Run(); }

std::size_t JsonNestingDepth(std::u16string_view text) noexcept {
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (inString) {
            if (c == u'\\') ++i;  // the escaped unit is no quotation mark
            else if (c == u'"') inString = false;
            continue;
        }
        switch (c) {
            case u'"': inString = true; break;
            case u'{':
            case u'[':
                if (++depth > deepest) deepest = depth;
                break;
            case u'}':
            case u']':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

}  // namespace Kestroeditor
