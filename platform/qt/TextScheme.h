// The engine's own URL scheme for texts too long to go through the page's script parser:
// the engine puts a text here under a token no one can guess, a script reads it once, in
// its place among the other scripts, with a synchronous request (the page's
// kestroScripts.text(token), ScriptRunner.cpp), and the text is gone.
//
//     RegisterTextScheme();                          // in PrepareWebEngineProcess, before the application
//     TTextScheme& texts = TTextScheme::Of(profile);  // once per profile, on the GUI thread
//     const QString token = NewTextToken();
//     texts.Put(token, std::move(utf8));
//     ... a script runs kestroScripts.text('<token>') ...
//     texts.Forget(token);                          // if the script never ran
#pragma once

#include "platform/qt/TextStore.h"

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

#include <map>
#include <string>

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
/// begins with one keeps it), and then let go.
class TTextScheme final : public QWebEngineUrlSchemeHandler, public TTextStore {
public:
    /// The scheme of `profile`, installed on it the first time (the profile owns it).
    /// Call only when TextSchemeRegistered().
    static TTextScheme& Of(QWebEngineProfile& profile);

    void Put(const QString& token, std::string utf8) override;
    void Forget(const QString& token) override;
    /// The number of texts waiting, and of texts served so far (for tests and figures).
    [[nodiscard]] std::size_t Waiting() const noexcept { return fTexts.size(); }
    [[nodiscard]] std::size_t Served() const noexcept { return fServed; }

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    explicit TTextScheme(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

    std::map<QString, std::string> fTexts;
    std::size_t fServed = 0;
};

}  // namespace KestroQt
