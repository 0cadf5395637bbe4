/*
 * Builds JavaScript for the editor page as text, and holds the fixed lists of languages and
 * themes; nothing is run here. The language and read-only scripts start with ActiveEditor, which
 * sets e to the editor to act on or to null. SetLanguageScript and OverwriteScript return an empty
 * string when they cannot build their script.
 */
#include "PageActions.h"

#include <QFile>

namespace KestroExample {
namespace {

// The editor that takes the keyboard: the single editor, or the modified side of the
// diff editor. Both globals are declared by the editor page.
constexpr char16_t ActiveEditor[] =
    u"var e = (typeof editor !== 'undefined' && editor != null) ? editor"
    u" : ((typeof diffeditor !== 'undefined' && diffeditor != null) ? diffeditor.getModifiedEditor() : null);";

// The function wrapper keeps e out of the page's globals, and its result tells whether there was
// an editor. Both arguments go to one arg call, so a percent sign and digit inside body are not
// taken for a placeholder.
QString OnActiveEditor(const QString& body) {
    return QStringLiteral("(function () { %1 if (e == null) return false; %2 return true; })();")
        .arg(QStringView(ActiveEditor), body);
}

// Admits ASCII letters, digits and + - _ . only, because SetLanguageScript puts the text between
// single quotes: "objective-c" passes, while a quote, a backslash, a space or an empty text is
// refused.
bool IsPlainIdentifier(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'+' && c != u'-' && c != u'_' && c != u'.') return false;
    return true;
}

}  // namespace

QString SetLanguageScript(const QString& language) {
    if (!IsPlainIdentifier(language)) return QString();
    return OnActiveEditor(QStringLiteral("if (e.getModel()) monaco.editor.setModelLanguage(e.getModel(), '%1');").arg(language));
}

QString LanguageQueryScript() {
    // Gives an empty string both without an editor and for an editor without a model.
    return QStringLiteral("(function () { %1 return (e != null && e.getModel()) ? e.getModel().getLanguageId() : ''; })();")
        .arg(QStringView(ActiveEditor));
}

QString ReadOnlyScript(bool readOnly) {
    return OnActiveEditor(QStringLiteral("e.updateOptions({ readOnly: %1 });").arg(readOnly ? u"true" : u"false"));
}

QString OverwriteScript(bool on) {
    QFile file(QStringLiteral(":/example/Overwrite.js"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    // The call starts on a new line, so that a line comment at the end of the file's text cannot
    // swallow it.
    return QString::fromUtf8(file.readAll()) + QStringLiteral("\nkestroExampleSetOverwrite(%1);").arg(on ? u"true" : u"false");
}

QStringList CommonLanguages() {
    return {QStringLiteral("plaintext"), QStringLiteral("c"),          QStringLiteral("cpp"),
            QStringLiteral("csharp"),    QStringLiteral("css"),        QStringLiteral("go"),
            QStringLiteral("html"),      QStringLiteral("java"),       QStringLiteral("javascript"),
            QStringLiteral("json"),      QStringLiteral("markdown"),   QStringLiteral("python"),
            QStringLiteral("rust"),      QStringLiteral("shell"),      QStringLiteral("sql"),
            QStringLiteral("typescript"), QStringLiteral("xml"),       QStringLiteral("yaml")};
}

QList<TTheme> OfferedThemes() {
    return {{QStringLiteral("vs-dark"), QStringLiteral("Dark")},
            {QStringLiteral("vs"), QStringLiteral("Light")},
            {QStringLiteral("hc-black"), QStringLiteral("High Contrast Dark")},
            {QStringLiteral("hc-light"), QStringLiteral("High Contrast Light")}};
}

}  // namespace KestroExample
