// The names people know Monaco's languages by ("C++" for cpp, "Plain Text" for
// plaintext): the first of each language's aliases, as the page's Monaco registers them.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace KestroExample {

class TLanguageNames {
public:
    /// A script for the page whose result lists every language Monaco knows, as
    /// [identifier, name] pairs.
    [[nodiscard]] static QString QueryScript();

    /// Takes the page's answer to QueryScript; false (and nothing known) when it is
    /// not a list of pairs of texts.
    bool Take(const QVariant& answer);
    /// True before an answer was taken.
    [[nodiscard]] bool IsEmpty() const noexcept { return fNames.isEmpty(); }

    /// The name of the language `id`: Monaco's first alias, the identifier itself when
    /// it has none or is not known, "Plain Text" for none (empty).
    [[nodiscard]] QString Name(const QString& id) const;
    /// Every identifier known, ordered by name (plain text first).
    [[nodiscard]] QStringList Ids() const;

private:
    QHash<QString, QString> fNames;
};

}  // namespace KestroExample
