/*
 * Converts between file bytes and text in the supported encodings, with Qt's converters doing the
 * work and an empty optional standing for any failure. EncodingByMark picks an encoding from the
 * first bytes, and DecodeText and EncodeText convert a whole text in one call. FirstInvalidUtf8
 * and FirstUnencodable walk the input themselves to give the position of the first problem, which
 * the converters do not tell.
 */
#include "TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace KestroExample {
namespace {

constexpr char Windows1252Name[] = "windows-1252";

bool StartsWith(QByteArrayView bytes, QByteArrayView mark) { return bytes.size() >= mark.size() && bytes.first(mark.size()) == mark; }

const QByteArrayView Utf8Mark("\xEF\xBB\xBF", 3);
const QByteArrayView Utf16LEMark("\xFF\xFE", 2);
const QByteArrayView Utf16BEMark("\xFE\xFF", 2);

// Length of the well-formed UTF-8 character at the start of `bytes`, 0 when there is
// none (the ranges of the Unicode standard's table of well-formed byte sequences).
qsizetype Utf8CharacterLength(QByteArrayView bytes) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    // Needs at least one byte; FirstInvalidUtf8 calls it only while some are left.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    // Length, and the range of the second byte.
    struct TForm {
        qsizetype Length;
        unsigned char Low, High;
    };
    TForm form{0, 0x80, 0xBF};
    if (lead >= 0xC2 && lead <= 0xDF) form = {2, 0x80, 0xBF};
    else if (lead == 0xE0) form = {3, 0xA0, 0xBF};                 // no overlong forms
    else if (lead == 0xED) form = {3, 0x80, 0x9F};                 // no surrogates
    else if (lead >= 0xE1 && lead <= 0xEF) form = {3, 0x80, 0xBF};
    else if (lead == 0xF0) form = {4, 0x90, 0xBF};                 // no overlong forms
    else if (lead >= 0xF1 && lead <= 0xF3) form = {4, 0x80, 0xBF};
    else if (lead == 0xF4) form = {4, 0x80, 0x8F};                 // nothing above U+10FFFF
    else return 0;
    const qsizetype length = form.Length;
    const unsigned char low = form.Low, high = form.High;
    // The size is checked before the second byte is read, so a character cut off at the end also
    // gives 0. E2 82 AC passes with length 3, while E0 80 80 fails because 80 is below A0.
    if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// True when Windows-1252 has a byte for `c` (a UTF-16 unit; the code page has nothing
// beyond the first plane).
bool InWindows1252(char16_t c) {
    // In these two ranges the byte equals the character's code, so no table is needed.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    // The characters of 0x80 to 0x9F, as the converter reads them.
    static const QString upper = [] {
        QByteArray bytes;
        for (int b = 0x80; b <= 0x9F; ++b) bytes.append(static_cast<char>(b));
        // Built once, on first use. Without a converter the string is empty, and every character
        // outside the ranges above then counts as missing from the code page. With one, the euro
        // sign U+20AC is found, as byte 0x80 decodes to it.
        return DecodeText(bytes, TTextEncoding::Windows1252).value_or(QString());
    }();
    return upper.contains(QChar(c));
}

}  // namespace

QString EncodingName(TTextEncoding encoding) {
    switch (encoding) {
        case TTextEncoding::Utf8: return QStringLiteral("UTF-8");
        case TTextEncoding::Utf8Bom: return QStringLiteral("UTF-8 with BOM");
        case TTextEncoding::Utf16LE: return QStringLiteral("UTF-16 LE");
        case TTextEncoding::Utf16BE: return QStringLiteral("UTF-16 BE");
        case TTextEncoding::Windows1252: return QStringLiteral("Windows-1252");
    }
    return QString();
}

TTextEncoding EncodingByMark(QByteArrayView bytes) {
    if (StartsWith(bytes, Utf8Mark)) return TTextEncoding::Utf8Bom;
    if (StartsWith(bytes, Utf16LEMark)) return TTextEncoding::Utf16LE;
    if (StartsWith(bytes, Utf16BEMark)) return TTextEncoding::Utf16BE;
    // UTF-8 is only the default for bytes without a mark; whether they are well formed is for
    // FirstInvalidUtf8 to tell.
    return TTextEncoding::Utf8;
}

std::optional<qsizetype> FirstInvalidUtf8(QByteArrayView bytes) {
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = Utf8CharacterLength(bytes.sliced(at));
        // Gives the start of the bad character, not the offending byte: for 61 E2 28 the result is
        // 1, although 28 at position 2 is what breaks it.
        if (length == 0) return at;
        at += length;
    }
    return std::nullopt;
}

// The converter is looked up by name and not every Qt build has it; without it, both conversions
// for this encoding give an empty optional.
bool CanUseWindows1252() { return QStringDecoder(Windows1252Name).isValid(); }

std::optional<QString> DecodeText(QByteArrayView bytes, TTextEncoding encoding) {
    const auto decode = [&](QStringDecoder decoder) -> std::optional<QString> {
        if (!decoder.isValid()) return std::nullopt;
        // decode returns a proxy that converts when it is assigned to a QString. Declared with
        // auto, the text would not be converted yet when hasError is asked.
        QString text = decoder.decode(bytes);  // skips a byte-order mark at the start
        if (decoder.hasError()) return std::nullopt;
        return text;
    };
    using Flag = QStringConverter::Flag;
    switch (encoding) {
        case TTextEncoding::Utf8:
        // Stateless makes an incomplete character at the end an error instead of keeping it for a
        // next call.
        case TTextEncoding::Utf8Bom: return decode(QStringDecoder(QStringConverter::Utf8, Flag::Stateless));
        case TTextEncoding::Utf16LE: return decode(QStringDecoder(QStringConverter::Utf16LE, Flag::Stateless));
        case TTextEncoding::Utf16BE: return decode(QStringDecoder(QStringConverter::Utf16BE, Flag::Stateless));
        case TTextEncoding::Windows1252: return decode(QStringDecoder(Windows1252Name, Flag::Stateless));
    }
    return std::nullopt;
}

std::optional<QByteArray> EncodeText(const QString& text, TTextEncoding encoding) {
    const auto encode = [&](QStringEncoder encoder) -> std::optional<QByteArray> {
        if (!encoder.isValid()) return std::nullopt;
        QByteArray bytes = encoder.encode(text);
        // A character the encoding lacks fails the whole text, so no caller gets bytes with
        // replacement characters in them.
        if (encoder.hasError()) return std::nullopt;
        return bytes;
    };
    using Flag = QStringConverter::Flag;
    switch (encoding) {
        case TTextEncoding::Utf8: return encode(QStringEncoder(QStringConverter::Utf8, Flag::Stateless));
        case TTextEncoding::Utf8Bom: return encode(QStringEncoder(QStringConverter::Utf8, Flag::WriteBom));
        // The mark is what EncodingByMark recognises UTF-16 by; without it the file would be taken
        // for UTF-8 when read again.
        case TTextEncoding::Utf16LE: return encode(QStringEncoder(QStringConverter::Utf16LE, Flag::WriteBom));
        case TTextEncoding::Utf16BE: return encode(QStringEncoder(QStringConverter::Utf16BE, Flag::WriteBom));
        case TTextEncoding::Windows1252: return encode(QStringEncoder(Windows1252Name, Flag::Stateless));
    }
    return std::nullopt;
}

std::optional<qsizetype> FirstUnencodable(const QString& text, TTextEncoding encoding) {
    // UTF-16 writes the units as they are, even half of a pair, so nothing can fail.
    if (encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE) return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool high = QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode());
        if (encoding == TTextEncoding::Windows1252) {
            // A pair lies beyond the first plane, which the code page does not reach. For "a"
            // followed by an emoji the result is 1, the index of the pair's first unit.
            if (high || !InWindows1252(c)) return i;
        } else if (high) {
            // Otherwise the second half would be met alone on the next turn and reported as a
            // stray surrogate.
            ++i;  // a pair is one character
        } else if (QChar::isSurrogate(c)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace KestroExample
