/*
 * Reads one level of a JSON object or array in a single forward pass, recording for each value its
 * kind and where it is written. Strings are decoded on the way, while nested values are only
 * stepped over, so a caller who wants their contents cuts the text out by the recorded offset and
 * reads it again. The position in the text is the state that the reading steps share, and each
 * step leaves it just after what it consumed. Malformed text raises no error; reading may just end
 * with the members found so far.
 */
#include "component/data/JsonMembers.h"

#include <algorithm>

namespace Kestroeditor {
namespace {

class TReader {
public:
    explicit TReader(std::u16string_view text) : fText(text) {}

    // The members of an object (`keyed`) or the elements of an array.
    std::vector<TJsonMember> Members(bool keyed) {
        std::vector<TJsonMember> members;
        Blanks();
        if (!Take(keyed ? u'{' : u'[')) return members;
        for (;;) {
            Blanks();
            if (AtEnd() || Peek() == (keyed ? u'}' : u']')) break;
            // Commas are skipped wherever a member could start, not counted, so "[1,,2]" gives two
            // elements and a trailing comma adds none.
            if (Peek() == u',') {
                ++fPos;
                continue;
            }
            TJsonMember member;
            if (keyed) {
                if (Peek() != u'"') break;
                member.Key = String();
                Blanks();
                if (!Take(u':')) break;
                Blanks();
                if (AtEnd()) break;
            }
            member.Kind = KindAt(Peek());
            member.ValueOffset = fPos;
            if (member.Kind == TJsonKind::jkString) member.Text = String();
            else SkipValue();
            // String() steps over a closing quote even where the text ends without one, which puts
            // fPos one past the end. For {"a":"x cut off there, 7 units long, the value starts at
            // 5 and fPos ends at 8; the bound makes the length 2.
            member.ValueLength = std::min(fPos, fText.size()) - member.ValueOffset;
            members.push_back(std::move(member));
        }
        return members;
    }

private:
    bool AtEnd() const { return fPos >= fText.size(); }
    // Requires that AtEnd() is false; callers test that first.
    char16_t Peek() const { return fText[fPos]; }
    bool Take(char16_t c) {
        if (AtEnd() || Peek() != c) return false;
        ++fPos;
        return true;
    }
    void Blanks() {
        while (!AtEnd() && (Peek() == u' ' || Peek() == u'\t' || Peek() == u'\n' || Peek() == u'\r')) ++fPos;
    }
    static TJsonKind KindAt(char16_t c) {
        switch (c) {
            case u'{': return TJsonKind::jkObject;
            case u'[': return TJsonKind::jkArray;
            case u'"': return TJsonKind::jkString;
            case u't': return TJsonKind::jkTrue;
            case u'f': return TJsonKind::jkFalse;
            case u'n': return TJsonKind::jkNull;
            default: return TJsonKind::jkNumber;
        }
    }
    static int HexValue(char16_t c) {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    }
    // A string from its opening quote to after its closing one, decoded.
    std::u16string String() {
        std::u16string value;
        ++fPos;
        while (!AtEnd() && Peek() != u'"') {
            char16_t c = fText[fPos++];
            if (c == u'\\' && !AtEnd()) {
                const char16_t e = fText[fPos++];
                switch (e) {
                    case u'b': c = u'\b'; break;
                    case u'f': c = u'\f'; break;
                    case u'n': c = u'\n'; break;
                    case u'r': c = u'\r'; break;
                    case u't': c = u'\t'; break;
                    case u'u': {
                        unsigned unit = 0;
                        for (int i = 0; i < 4 && !AtEnd(); ++i) {
                            const int digit = HexValue(fText[fPos++]);
                            unit = unit * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
                        }
                        c = static_cast<char16_t>(unit);
                        break;
                    }
                    default: c = e;  // \" \\ \/
                }
            }
            value += c;
        }
        ++fPos;  // the closing quote
        return value;
    }
    // Skips a value that is not a string: a nested object or array (strings inside it
    // included), or a literal or number.
    void SkipValue() {
        std::size_t depth = 0;
        while (!AtEnd()) {
            const char16_t c = Peek();
            // Strings are consumed whole, so a bracket or an escaped quote inside one cannot
            // change the depth.
            if (c == u'"') {
                String();
                if (depth == 0) return;
                continue;
            }
            if (c == u'{' || c == u'[') ++depth;
            else if (c == u'}' || c == u']') {
                if (depth == 0) return;  // the end of the top-level object
                if (--depth == 0) {
                    ++fPos;
                    return;
                }
            } else if (depth == 0 && (c == u',' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')) {
                // The separator is left unread for Members, and stays out of the value's length.
                return;
            }
            ++fPos;
        }
    }

    std::u16string_view fText;
    std::size_t fPos = 0;
};

}  // namespace

std::vector<TJsonMember> JsonTopLevelMembers(std::u16string_view text) { return TReader(text).Members(true); }

std::vector<TJsonMember> JsonArrayElements(std::u16string_view text) { return TReader(text).Members(false); }

std::u16string_view JsonValueText(std::u16string_view text, const TJsonMember& member) {
    // The offset is bounded because substr throws for a start past the end. The result is a view
    // into the given text, which must outlive it.
    return text.substr(std::min(member.ValueOffset, text.size()), member.ValueLength);
}

std::optional<TJsonMember> JsonMember(const std::vector<TJsonMember>& members, std::u16string_view key) {
    // Searched from the back so that the last duplicate wins: {"a":1,"a":2} gives the member with
    // 2. Keys are compared decoded.
    for (auto member = members.rbegin(); member != members.rend(); ++member)
        if (member->Key == key) return *member;
    return std::nullopt;
}

}  // namespace Kestroeditor
