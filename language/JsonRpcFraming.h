// The base protocol of a language server: JSON-RPC messages, each one a frame of
//
//     Content-Length: <bytes>\r\n
//     (other header fields)\r\n
//     \r\n
//     <bytes of UTF-8 JSON>
//
// TFrameReader takes the server's output as it comes (any split of the bytes) and gives
// the bodies of whole frames in order. It is bounded: a header longer than
// LongestHeader, a header without a Content-Length or one that cannot be read is a
// malformed frame, which is counted and skipped up to the next "Content-Length:"; a body
// larger than the reader's limit is skipped as it arrives without ever being held. So a
// server that writes garbage or floods costs memory of at most the limit plus one header.
// Bodies that are not JSON are the caller's to drop (ParseMessage).
#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <cstddef>
#include <optional>

namespace KestroQt {

/// One frame for `body` (UTF-8 JSON), ready to write to the server.
[[nodiscard]] QByteArray Frame(const QByteArray& body);
/// The frame of the JSON object `message`.
[[nodiscard]] QByteArray Frame(const QJsonObject& message);
/// The JSON object of a frame's body; nothing when the body is not a JSON object.
[[nodiscard]] std::optional<QJsonObject> ParseMessage(const QByteArray& body);

class TFrameReader {
public:
    /// The longest header the reader waits for, in bytes.
    static constexpr qsizetype LongestHeader = 8192;
    /// The default bound of a body: 64 MiB.
    static constexpr qsizetype DefaultLargestBody = qsizetype{64} << 20;

    explicit TFrameReader(qsizetype largestBody = DefaultLargestBody) : fLargestBody(largestBody) {}

    /// Takes the next bytes of the server's output.
    void Append(const QByteArray& bytes);
    /// The body of the next whole frame, if one has arrived.
    [[nodiscard]] std::optional<QByteArray> Next();

    /// Frames skipped: malformed headers and bodies beyond the limit.
    [[nodiscard]] std::size_t Skipped() const noexcept { return fSkipped; }
    /// Bytes waiting (a partial frame).
    [[nodiscard]] qsizetype Buffered() const noexcept { return fBuffer.size() - fStart; }
    /// Forgets everything buffered (a new server process).
    void Reset();

private:
    /// Drops the buffer up to the next "Content-Length:" after `from`, counting a skip.
    void SkipToNextHeader(qsizetype from);
    void Compact();

    QByteArray fBuffer;
    qsizetype fStart = 0;           // where the unread bytes begin in fBuffer
    qsizetype fBodyLength = -1;     // the body being waited for, once its header is read
    qsizetype fDiscarding = 0;      // bytes of an oversized body still to skip
    qsizetype fLargestBody;
    std::size_t fSkipped = 0;
};

}  // namespace KestroQt
