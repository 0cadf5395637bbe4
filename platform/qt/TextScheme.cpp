#include "platform/qt/TextScheme.h"

#include "platform/text/Unicode.h"

#include <QIODevice>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <algorithm>
#include <cstring>
#include <utility>

namespace KestroQt {
namespace {

bool gRegistered = false;

// The byte order mark before each text: the page's decoder takes one off the front, so
// a text that begins with one keeps it.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t MarkSize = 3;

// Reads a byte order mark and then one text it shares, without copying the text into a
// QByteArray first. Qt WebEngine reads it on a thread of its own; nothing changes the
// text while it is shared.
class TTextDevice final : public QIODevice {
public:
    TTextDevice(std::shared_ptr<const std::string> text, QObject* parent) : QIODevice(parent), fText(std::move(text)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return static_cast<qint64>(MarkSize + fText->size()); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        auto at = static_cast<std::size_t>(pos());
        auto room = static_cast<std::size_t>(maxSize);
        std::size_t given = 0;
        if (at < MarkSize) {
            const std::size_t count = std::min(room, MarkSize - at);
            std::memcpy(data, ByteOrderMark + at, count);
            given += count;
            at += count;
            room -= count;
        }
        if (at >= MarkSize && at - MarkSize < fText->size() && room > 0) {
            const std::size_t count = std::min(room, fText->size() - (at - MarkSize));
            std::memcpy(data + given, fText->data() + (at - MarkSize), count);
            given += count;
        }
        return static_cast<qint64>(given);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<const std::string> fText;
};

}  // namespace

void RegisterTextScheme() {
    if (gRegistered || !QWebEngineUrlScheme::schemeByName(TextSchemeName).name().isEmpty()) {
        gRegistered = true;
        return;
    }
    QWebEngineUrlScheme scheme(TextSchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local like the page's own files, which may read it; nothing else may.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    gRegistered = true;
}

bool TextSchemeRegistered() { return gRegistered; }

TTextScheme& TTextScheme::Of(QWebEngineProfile& profile) {
    if (auto* installed = dynamic_cast<TTextScheme*>(const_cast<QWebEngineUrlSchemeHandler*>(profile.urlSchemeHandler(TextSchemeName))))
        return *installed;
    auto* scheme = new TTextScheme(&profile);  // the profile's child: it goes with the profile
    profile.installUrlSchemeHandler(TextSchemeName, scheme);
    return *scheme;
}

void TTextScheme::Put(const QString& token, std::string utf8, TTextOwner owner) {
    fTexts.insert_or_assign(token, TText{std::make_shared<const std::string>(std::move(utf8)), owner});
}

void TTextScheme::Forget(const QString& token) { fTexts.erase(token); }

bool TTextScheme::Open(TTextOwner owner) const {
    const auto released = fReleased.find(owner.Engine);
    return released == fReleased.end() || owner.Document > released->second;
}

bool TTextScheme::TakeRead(std::u16string_view token, TTextOwner owner, bool byteOrderMark, std::u16string& into) const {
    const auto found = fRead.find(QString(reinterpret_cast<const QChar*>(token.data()), static_cast<qsizetype>(token.size())));
    if (found == fRead.end() || found->second.Owner.Engine != owner.Engine || found->second.Owner.Document != owner.Document)
        return false;
    std::string_view utf8 = *found->second.Utf8;
    if ((utf8.substr(0, MarkSize) == std::string_view(ByteOrderMark, MarkSize)) != byteOrderMark) return false;
    if (byteOrderMark) utf8.remove_prefix(MarkSize);
    try {
        Kestro::AppendUtf8AsUtf16(into, utf8, true);
    } catch (const Kestro::EEncodingError&) {
        return false;  // not a text this scheme was given: it came from UTF-16 without unpaired surrogates
    }
    return true;
}

void TTextScheme::Release(TTextOwner owner) {
    std::uint64_t& released = fReleased[owner.Engine];
    if (owner.Document > released) released = owner.Document;
    std::erase_if(fRead, [&](const auto& entry) { return entry.second.Owner.Engine == owner.Engine && !Open(entry.second.Owner); });
}

void TTextScheme::ForgetEngine(const void* engine) {
    std::erase_if(fTexts, [&](const auto& entry) { return entry.second.Owner.Engine == engine; });
    std::erase_if(fRead, [&](const auto& entry) { return entry.second.Owner.Engine == engine; });
    fReleased.erase(engine);
}

void TTextScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    const auto found = fTexts.find(job->requestUrl().path());
    if (found == fTexts.end()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    TText text = std::move(found->second);
    const QString token = found->first;
    fTexts.erase(found);
    ++fServed;
    job->reply("text/plain;charset=utf-8", new TTextDevice(text.Utf8, job));  // the job's child
    if (Open(text.Owner)) fRead.insert_or_assign(token, std::move(text));
}

}  // namespace KestroQt
