/*
 * Lets a page call through only while the engine lives and its own page is calling, and keeps the
 * one list of channels from which the host script's text is built.
 */
#include "platform/qt/EngineChannel.h"

#include "platform/qt/ScriptResource.h"

#include <QWebChannel>

namespace KestroQt {

void TEngineChannel::Forward(const std::function<void()>& deliver) const {
    const std::shared_ptr<TEngineLifetime> life = fContext.Life;
    if (!life->Alive() || !fContext.FromNavigatedPage()) return;
    // Named so that the mark lasts through `deliver`: an engine destroyed in there sees
    // Delivering() and puts off deleting its view.
    const auto delivery = life->Deliver();
    deliver();
}

TEngineChannels::TEngineChannels(QWebChannel& web, TChannelContext context) : fWeb(web), fContext(std::move(context)) {}

TEngineChannels::~TEngineChannels() = default;

void TEngineChannels::Register(std::unique_ptr<TEngineChannel> channel) {
    fWeb.registerObject(channel->ObjectName(), channel.get());
    fChannels.push_back(std::move(channel));
}

QString TEngineChannels::PageScripts() const {
    QString scripts;
    for (const auto& channel : fChannels) scripts += ScriptResource(channel->PageScript()) + QLatin1Char('\n');
    return scripts;
}

QString TEngineChannels::PageParts() const {
    QString parts = QStringLiteral("[");
    for (const auto& channel : fChannels) {
        if (parts.size() > 1) parts += QLatin1Char(',');
        // The function stands unquoted, as an identifier: the cursor channel alone gives
        // [[kestroCursorChannel,"kestroCursor"]], no channels give [].
        parts += QStringLiteral("[%1,\"%2\"]").arg(channel->PageFunction(), channel->ObjectName());
    }
    return parts + QLatin1Char(']');
}

void TEngineChannels::ReleaseTo(QObject* parent) {
    // Releasing first leaves `parent` the sole owner, so nothing is deleted twice.
    for (auto& channel : fChannels) channel.release()->setParent(parent);
    fChannels.clear();
}

}  // namespace KestroQt
