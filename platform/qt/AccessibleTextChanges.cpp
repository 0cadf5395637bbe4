// Text updates of Chromium's text fields completed with what changed.
#include "platform/qt/AccessibleTextChanges.h"

#include <QAccessible>

#include <algorithm>
#include <utility>

namespace KestroQt {
namespace {

int Users = 0;
QAccessible::UpdateHandler Chained = nullptr;  // the handler installed before the first user
QAccessible::Id LastField = 0;                 // the field whose text is kept
QString LastText;

void Handle(QAccessibleEvent* event);

// Qt's own handling (the platform's bridge), or the handler installed before.
void Forward(QAccessibleEvent* event) {
    if (Chained != nullptr) {
        Chained(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Handle);
}

// A page's text field: the application's own widgets (a QPlainTextEdit with a long text,
// say) tell their changes in full and are left alone, at no cost; so is a field too long
// to compare on every event.
constexpr int LongestField = 1 << 20;

bool IsTextField(QAccessibleInterface* field) {
    if (field == nullptr || !field->isValid() || field->role() != QAccessible::EditableText || field->textInterface() == nullptr)
        return false;
    const QObject* object = field->object();
    return (object == nullptr || !object->isWidgetType()) && field->textInterface()->characterCount() <= LongestField;
}

QString TextOf(QAccessibleInterface* field) {
    QAccessibleTextInterface* text = field->textInterface();
    return text->text(0, text->characterCount());
}

void Handle(QAccessibleEvent* event) {
    QAccessibleInterface* field = event->accessibleInterface();
    const QAccessible::Event type = event->type();
    if (!IsTextField(field) ||
        (type != QAccessible::TextUpdated && type != QAccessible::TextCaretMoved && type != QAccessible::Focus &&
         type != QAccessible::TextSelectionChanged)) {
        Forward(event);
        return;
    }
    const QAccessible::Id id = QAccessible::uniqueId(field);
    QString now = TextOf(field);
    auto* update = type == QAccessible::TextUpdated ? static_cast<QAccessibleTextUpdateEvent*>(event) : nullptr;
    const bool bare = update != nullptr && update->changePosition() < 0 && update->textRemoved().isEmpty() &&
                      update->textInserted().isEmpty();
    const bool known = id == LastField;
    const QString before = std::exchange(LastText, now);
    LastField = id;
    if (!bare || !known) {
        Forward(event);
        return;
    }
    const TTextDifference difference = DifferenceOf(before, now);
    if (difference.Removed.isEmpty() && difference.Inserted.isEmpty()) {
        Forward(event);
        return;
    }
    QAccessibleTextUpdateEvent told(field, difference.Position, difference.Removed, difference.Inserted);
    Forward(&told);
}

}  // namespace

TTextDifference DifferenceOf(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head]) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    // A pair of surrogates stays whole on both edges.
    const auto splits = [](const QString& text, qsizetype at) {
        return at > 0 && at < text.size() && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate();
    };
    if (splits(before, head) || splits(after, head)) --head;
    if (tail > 0 && (splits(before, before.size() - tail) || splits(after, after.size() - tail))) --tail;
    TTextDifference difference;
    difference.Position = static_cast<int>(head);
    difference.Removed = before.mid(head, before.size() - head - tail);
    difference.Inserted = after.mid(head, after.size() - head - tail);
    return difference;
}

TAccessibleTextChanges::TAccessibleTextChanges() {
    if (Users++ == 0) Chained = QAccessible::installUpdateHandler(&Handle);
}

TAccessibleTextChanges::~TAccessibleTextChanges() {
    if (--Users > 0) return;
    QAccessible::installUpdateHandler(Chained);
    Chained = nullptr;
    LastField = 0;
    LastText.clear();
}

}  // namespace KestroQt
