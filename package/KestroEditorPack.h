// The component package: registration on the designer's palette and its identity.
#pragma once

#include "package/KestroEditorPackExport.h"

#include <string>

namespace Kestroeditor {

/// Registers TKestroEditor on the palette page "Odrin Soft".
KESTROEDITOR_EXPORT void Register();

/// The package's description: "KestroEditorPack".
[[nodiscard]] KESTROEDITOR_EXPORT std::u16string PackageDescription();
/// The package's file version: "1.0.1.0".
[[nodiscard]] KESTROEDITOR_EXPORT std::u16string PackageFileVersion();
/// The package's product version: "1.0.1.0".
[[nodiscard]] KESTROEDITOR_EXPORT std::u16string PackageProductVersion();

}  // namespace Kestroeditor
