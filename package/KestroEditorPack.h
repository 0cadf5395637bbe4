// The component package: registration on the designer's palette and its identity.
#pragma once

#include <string>

namespace Kestroeditor {

/// Registers TKestroEditor on the palette page "Odrin Soft".
void Register();

/// The package's description: "KestroEditorPack".
[[nodiscard]] std::u16string PackageDescription();
/// The package's file version: "1.0.1.0".
[[nodiscard]] std::u16string PackageFileVersion();
/// The package's product version: "1.0.1.0".
[[nodiscard]] std::u16string PackageProductVersion();

}  // namespace Kestroeditor
