// The errors that the file services raise.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Kestro {

/// A file could not be read or written. The message says what was being done, names
/// the file and gives the reason ("cannot write 'a.txt': No space left on device").
class EFileError : public std::runtime_error {
public:
    EFileError(const std::string& what, std::u16string fileName, std::error_code code)
        : std::runtime_error(what), fFileName(std::move(fileName)), fCode(code) {}

    /// The path as the caller gave it.
    [[nodiscard]] const std::u16string& FileName() const noexcept { return fFileName; }
    /// The system's reason; std::errc::illegal_byte_sequence for text that cannot be
    /// decoded or encoded.
    [[nodiscard]] std::error_code Code() const noexcept { return fCode; }

private:
    std::u16string fFileName;
    std::error_code fCode;
};

/// A file whose bytes are not well-formed text in the encoding that it declares (or,
/// without a byte-order mark, in UTF-8).
class EFileEncodingError : public EFileError {
public:
    EFileEncodingError(const std::string& what, std::u16string fileName, std::size_t byteOffset)
        : EFileError(what, std::move(fileName), std::make_error_code(std::errc::illegal_byte_sequence)),
          fByteOffset(byteOffset) {}

    /// Offset of the first bad byte from the start of the file, byte-order mark included.
    [[nodiscard]] std::size_t ByteOffset() const noexcept { return fByteOffset; }

private:
    std::size_t fByteOffset;
};

}  // namespace Kestro
