/*
 * Packs JSON messages into length-prefixed frames and cuts an incoming byte stream back into
 * bodies. The reader is fed by Append and drained by calling Next until it gives nothing. fStart
 * marks how far the buffer has been read, so taking one frame need not move the bytes behind it. A
 * header already read leaves its length in fBodyLength and an oversized body its outstanding bytes
 * in fDiscarding, so both states last across calls.
 */
#include "language/JsonRpcFraming.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace KestroQt {

namespace {

constexpr QByteArrayView HeaderEnd = "\r\n\r\n";
constexpr QByteArrayView LengthField = "content-length:";

/// The Content-Length of a header block (without its closing blank line); -1 when it has
/// none or one that is not a number.
qsizetype ContentLength(QByteArrayView header) {
    // A later Content-Length overrides an earlier one, while one unreadable value refuses the
    // whole block. Lines before the field do no harm: "noise\nContent-Length: 12\r" gives 12, as
    // trimming drops the \r.
    qsizetype length = -1;
    for (const QByteArray& field : header.toByteArray().split('\n')) {
        const QByteArrayView line = QByteArrayView(field).trimmed();
        if (line.size() < LengthField.size()) continue;
        if (line.first(LengthField.size()).toByteArray().toLower() != LengthField) continue;
        bool ok = false;
        const qlonglong value = line.sliced(LengthField.size()).trimmed().toByteArray().toLongLong(&ok);
        if (!ok || value < 0) return -1;
        length = static_cast<qsizetype>(value);
    }
    return length;
}

}  // namespace

QByteArray Frame(const QByteArray& body) {
    QByteArray frame = "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    frame += body;
    return frame;
}

QByteArray Frame(const QJsonObject& message) { return Frame(QJsonDocument(message).toJson(QJsonDocument::Compact)); }

std::optional<QJsonObject> ParseMessage(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

void TFrameReader::Append(const QByteArray& bytes) {
    QByteArrayView rest(bytes);
    // Of an oversized body of 100 bytes, 30 had arrived and fDiscarding is 70: a chunk of 90 loses
    // its first 70 bytes and 20 reach the buffer.
    if (fDiscarding > 0) {
        const qsizetype skipped = std::min(fDiscarding, rest.size());
        fDiscarding -= skipped;
        rest = rest.sliced(skipped);
    }
    if (!rest.isEmpty()) fBuffer.append(rest);
}

std::optional<QByteArray> TFrameReader::Next() {
    for (;;) {
        if (fDiscarding > 0) return std::nullopt;
        const QByteArrayView unread = QByteArrayView(fBuffer).sliced(fStart);
        if (fBodyLength < 0) {
            const qsizetype end = unread.indexOf(HeaderEnd);
            if (end < 0) {
                // Searching from one byte further on keeps a bad header that begins with the field
                // name from being found again, which would loop forever.
                if (unread.size() > LongestHeader) SkipToNextHeader(fStart + 1);
                else Compact();
                if (fBuffer.size() - fStart > LongestHeader) continue;
                return std::nullopt;
            }
            if (end > LongestHeader) {
                SkipToNextHeader(fStart + 1);
                continue;
            }
            const qsizetype length = ContentLength(unread.first(end));
            if (length < 0) {
                SkipToNextHeader(fStart + 1);
                continue;
            }
            fStart += end + HeaderEnd.size();
            if (length > fLargestBody) {
                // Skip the body as it comes, without holding it.
                ++fSkipped;
                const qsizetype here = std::min(length, fBuffer.size() - fStart);
                fStart += here;
                fDiscarding = length - here;
                Compact();
                continue;
            }
            // Keeps the header from being parsed again while the body is incomplete; Compact may
            // move fStart, but the length stays true.
            fBodyLength = length;
        }
        if (fBuffer.size() - fStart < fBodyLength) {
            Compact();
            return std::nullopt;
        }
        QByteArray body = fBuffer.mid(fStart, fBodyLength);
        fStart += fBodyLength;
        fBodyLength = -1;
        if (fStart == fBuffer.size()) {
            fBuffer.clear();
            fStart = 0;
        }
        return body;
    }
}

void TFrameReader::SkipToNextHeader(qsizetype from) {
    ++fSkipped;
    // A header field's name is matched without regard to case.
    const QByteArray lowered = fBuffer.sliced(from).toLower();
    const qsizetype next = lowered.indexOf(LengthField);
    if (next < 0) {
        // Keep a tail that may be the start of the next field name.
        const qsizetype keep = std::min<qsizetype>(LengthField.size() - 1, fBuffer.size() - from);
        // The name has 15 characters, so at most 14 are kept: a tail "Content-Le" can still join
        // the "ngth:" of the next Append.
        fStart = fBuffer.size() - keep;
    } else {
        fStart = from + next;
    }
    Compact();
}

void TFrameReader::Compact() {
    if (fStart == 0) return;
    fBuffer.remove(0, fStart);
    fStart = 0;
}

void TFrameReader::Reset() {
    fBuffer.clear();
    fStart = 0;
    fBodyLength = -1;
    fDiscarding = 0;
}

}  // namespace KestroQt
