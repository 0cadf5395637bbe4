#include "platform/qt/TextScheme.h"

#include <QIODevice>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace KestroQt {
namespace {

bool gRegistered = false;

// The byte order mark before each text: the page's decoder takes one off the front, so
// a text that begins with one keeps it.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t MarkSize = 3;

// Reads a byte order mark and then one text it owns, without copying the text into a
// QByteArray first.
class TTextDevice final : public QIODevice {
public:
    TTextDevice(std::string text, QObject* parent) : QIODevice(parent), fText(std::move(text)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return static_cast<qint64>(MarkSize + fText.size()); }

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
        if (at >= MarkSize && at - MarkSize < fText.size() && room > 0) {
            const std::size_t count = std::min(room, fText.size() - (at - MarkSize));
            std::memcpy(data + given, fText.data() + (at - MarkSize), count);
            given += count;
        }
        return static_cast<qint64>(given);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::string fText;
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

void TTextScheme::Put(const QString& token, std::string utf8) { fTexts.insert_or_assign(token, std::move(utf8)); }

void TTextScheme::Forget(const QString& token) { fTexts.erase(token); }

void TTextScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    const auto found = fTexts.find(job->requestUrl().path());
    if (found == fTexts.end()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    std::string text = std::move(found->second);
    fTexts.erase(found);
    ++fServed;
    job->reply("text/plain;charset=utf-8", new TTextDevice(std::move(text), job));  // the job's child
}

}  // namespace KestroQt
