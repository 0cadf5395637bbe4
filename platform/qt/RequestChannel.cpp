/*
 * Checks a call from the page, hands it to the receiver as a request and returns the answer given
 * meanwhile. request() keeps a record on its stack and points fInCall at it; AnswerInCall fills
 * that record.
 */
#include "platform/qt/RequestChannel.h"

#include "platform/qt/QtText.h"

#include <QJsonValue>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace KestroQt {
namespace {

constexpr qsizetype LongestKind = 32;
constexpr qsizetype MostArguments = 16;

bool IsKind(const QString& kind) {
    return !kind.isEmpty() && kind.size() <= LongestKind &&
           std::all_of(kind.begin(), kind.end(), [](QChar c) { return (c >= u'a' && c <= u'z') || c == u'_'; });
}

}  // namespace

bool TRequestChannel::AnswerInCall(std::uint32_t id, std::u16string_view answer) {
    // With request 7 nested inside 5, an answer for 5 is refused until 7 has returned.
    if (fInCall == nullptr || fInCall->Id != id || fInCall->Answered || answer.empty()) return false;
    fInCall->Answered = true;
    fInCall->Answer = ToQString(answer);
    return true;
}

QString TRequestChannel::request(const QString& kind, double id, const QJsonArray& arguments) {
    // The negated range also refuses NaN, which keeps the cast below defined; 2.5 fails the floor
    // test.
    if (!fReceiver || !IsKind(kind) || !(id >= 1 && id < 4294967296.0) || std::floor(id) != id ||
        arguments.size() > MostArguments)
        return {};
    Kestro::TPageRequest request;
    request.Kind = ToU16String(kind);
    request.Id = static_cast<std::uint32_t>(id);
    request.Arguments.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QJsonValue& argument : arguments) {
        if (!argument.isString()) return {};
        request.Arguments.push_back(ToU16String(argument.toString()));
    }
    TInCall inCall;
    inCall.Id = request.Id;
    TInCall* const outer = std::exchange(fInCall, &inCall);
    const QPointer<TRequestChannel> self(this);
    Forward([&] {
        const TReceiver receiver = fReceiver;  // the call may destroy the engine, and this channel with it
        receiver(request);
    });
    // The record ends with this frame, so the enclosing delivery's comes back, unless the receiver
    // destroyed the channel.
    if (self) fInCall = outer;
    return inCall.Answered ? inCall.Answer : QString();
}

}  // namespace KestroQt
