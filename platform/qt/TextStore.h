// Where the long texts of scripts wait until the page reads them out of band
// (TextScheme.h serves them; ScriptQueue.h puts them there).
#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace KestroQt {

/// Whose text it is: an engine (any address that names it), and the document the text
/// was handed over for.
struct TTextOwner {
    const void* Engine = nullptr;
    std::uint64_t Document = 0;
};

/// Keeps texts under tokens until they are read or forgotten.
class TTextStore {
public:
    /// Keeps `utf8` under `token` (from NewTextToken) until it is read or forgotten.
    virtual void Put(const QString& token, std::string utf8, TTextOwner owner) = 0;
    /// Lets the text of `token` go, if it is still here.
    virtual void Forget(const QString& token) = 0;

protected:
    ~TTextStore() = default;
};

/// A token no one can guess: 128 random bits from the system's source, in hexadecimal.
[[nodiscard]] QString NewTextToken();

}  // namespace KestroQt
