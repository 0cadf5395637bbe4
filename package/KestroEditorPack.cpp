#include "package/KestroEditorPack.h"

#include "component/KestroEditor.h"
#include "platform/object/Component.h"
#include "platform/text/Unicode.h"

namespace Kestroeditor {

void Register() { Kestro::RegisterComponents(u"Odrin Soft", {Kestro::ClassOf<TKestroEditor>()}); }

std::u16string PackageDescription() { return Kestro::Utf8ToUtf16(KESTRO_PACK_DESCRIPTION); }
std::u16string PackageFileVersion() { return Kestro::Utf8ToUtf16(KESTRO_PACK_VERSION); }
std::u16string PackageProductVersion() { return Kestro::Utf8ToUtf16(KESTRO_PACK_VERSION); }

}  // namespace Kestroeditor

// The identity as plain text in the binary, so that tools such as `strings` show it.
extern "C" __attribute__((used, visibility("default"))) const char KestroEditorPackIdentity[] =
    "Description=" KESTRO_PACK_DESCRIPTION ";FileVersion=" KESTRO_PACK_VERSION ";ProductVersion=" KESTRO_PACK_VERSION;
