// The engine's own URL scheme for texts too long to go through the page's script parser:
// the engine puts a text here under a token no one can guess, a script reads it once, in
// its place among the other scripts, with a synchronous request (the page's
// kestroScripts.text(token), ScriptRunner.cpp), and the text is served no more.
//
//     RegisterTextScheme();                          // in PrepareWebEngineProcess, before the application
//     TTextScheme& texts = TTextScheme::Of(profile);  // once per profile, on the GUI thread
//     const QString token = NewTextToken();
//     texts.Put(token, std::move(utf8), {engine, document});
//     ... a script runs kestroScripts.text('<token>') ...
//     texts.Forget(token);                          // if the script never ran
//
// A text that was read stays (in memory, not to be served again) while the page may still
// name it instead of sending its model's whole text back (TakeRead, PageChangeStream.h's
// T message): until its owner releases its document, or forgets it all.
#pragma once

#include "platform/qt/TextStore.h"

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class QWebEngineProfile;
class QWebEngineUrlRequestJob;

namespace KestroQt {

/// The scheme's name ("kestro-text").
inline constexpr char TextSchemeName[] = "kestro-text";

/// Registers the scheme with Qt WebEngine; must run before the application object
/// exists (PrepareWebEngineProcess calls it). Without it, texts go as script literals.
void RegisterTextScheme();
/// True when the scheme was registered in time for this process.
[[nodiscard]] bool TextSchemeRegistered();

/// The texts waiting to be read, for the pages of one profile. Each text is served once,
/// as UTF-8 behind a byte order mark (which the page's decoder takes off, so a text that
/// begins with one keeps it); then it is kept for TakeRead while its document is open.
class TTextScheme final : public QWebEngineUrlSchemeHandler, public TTextStore {
public:
    /// The scheme of `profile`, installed on it the first time (the profile owns it).
    /// Call only when TextSchemeRegistered().
    static TTextScheme& Of(QWebEngineProfile& profile);

    void Put(const QString& token, std::string utf8, TTextOwner owner) override;
    /// Lets the text of `token` go, if it has not been read.
    void Forget(const QString& token) override;
    /// Appends the text read as `token`, handed over by `owner`, to `into` as UTF-16,
    /// without the byte order mark it begins with when `byteOrderMark` (it must not begin
    /// with one otherwise); false when there is no such text. May throw std::bad_alloc.
    bool TakeRead(std::u16string_view token, TTextOwner owner, bool byteOrderMark, std::u16string& into) const;
    /// Lets go of the texts that `owner.Engine` handed over for documents up to
    /// `owner.Document` and that were read; texts of those documents read later are let
    /// go at once.
    void Release(TTextOwner owner);
    /// Lets go of every text of `engine`, waiting or read.
    void ForgetEngine(const void* engine);
    /// The number of texts waiting, of texts served so far, and of texts read and kept
    /// (for tests and figures).
    [[nodiscard]] std::size_t Waiting() const noexcept { return fTexts.size(); }
    [[nodiscard]] std::size_t Served() const noexcept { return fServed; }
    [[nodiscard]] std::size_t Kept() const noexcept { return fRead.size(); }

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    explicit TTextScheme(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

    struct TText {
        std::shared_ptr<const std::string> Utf8;  // shared with the request that serves it
        TTextOwner Owner;
    };
    [[nodiscard]] bool Open(TTextOwner owner) const;

    std::map<QString, TText> fTexts;  // waiting to be read
    std::map<QString, TText> fRead;   // read, kept while their document is open
    std::map<const void*, std::uint64_t> fReleased;  // per engine, the documents released up to
    std::size_t fServed = 0;
};

}  // namespace KestroQt
