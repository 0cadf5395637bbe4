// UTF-16 texts between the core and Qt, unit for unit: unpaired surrogates included.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace KestroQt {

/// A QString holding exactly the code units of `text`.
inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

/// A view of exactly the code units of `text`, valid while `text` lives unchanged.
inline std::u16string_view UnitsOf(const QString& text) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size()));
}

/// A std::u16string holding exactly the code units of `text`.
inline std::u16string ToU16String(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size()));
}

}  // namespace KestroQt
