#include "platform/browser/WebMessage.h"

#include "platform/text/TextEscape.h"

namespace Kestro {

void TPlainText::AssignTo(std::u16string& out) const {
    static constexpr char16_t Mark = 0xFEFF;
    const std::size_t size = Size();
    // Room to spare up to a tenth of the text (and a little for short texts) is kept; a
    // new buffer has a sixteenth to spare, so that the next edits (a key, a paste) fit
    // into it instead of taking and filling fresh memory each time.
    const bool reuse = out.capacity() >= size && out.capacity() <= size + size / 10 + 64;
    std::u16string fresh;
    std::u16string& target = reuse ? out : fresh;
    target.clear();
    if (!reuse) target.reserve(size + size / 16);
    if (ByteOrderMark) target.push_back(Mark);
    target.append(Front);
    target.append(Back);
    if (!reuse) out.swap(fresh);  // a swap, as a move from a short string keeps the old buffer
}

const std::u16string& TWebMessageReceivedEventArgs::MessageText() const {
    if (!fPlain) return fText;
    if (!fBuilt) {
        static constexpr char16_t Mark = 0xFEFF;
        std::u16string message;
        ReserveEscapedText(message, fText.size() + 2 + EscapedTextLength(fPlain->Front) + EscapedTextLength(fPlain->Back));
        message.append(fText);
        message.push_back(u';');
        if (fPlain->ByteOrderMark) message.push_back(Mark);  // the escape leaves it as it is
        AppendEscapedTextInPlace(message, fPlain->Front);
        AppendEscapedTextInPlace(message, fPlain->Back);
        fBuilt = std::move(message);
    }
    return *fBuilt;
}

void TWebMessageReceivedEventArgs::OwnText() {
    if (!fPlain) return;
    std::u16string message = MessageText();
    fText = std::move(message);
    fPlain.reset();
    fBuilt.reset();
}

}  // namespace Kestro
