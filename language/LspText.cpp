/*
 * Translates between the JSON that a language server exchanges and the editor's own structures,
 * and applies text edits to a string. PlaceOf is the base of EditsOf and LocationsOf, as
 * PositionOf is of RangeOf, so the shift between counting from 0 and from 1 stays in those two.
 * Applied turns places into offsets through LineStarts and OffsetOf, then replaces in the order
 * LastFirst gives. Nothing here reports a parse error: JSON of an unexpected type reads as empty
 * or zero.
 */
#include "language/LspText.h"

#include <QJsonArray>
#include <QUrl>

#include <algorithm>

namespace KestroQt {

QJsonObject PositionOf(TLspPlace place) {
    return QJsonObject{{QStringLiteral("line"), std::max(0, place.line - 1)},
                       {QStringLiteral("character"), std::max(0, place.column - 1)}};
}

TLspPlace PlaceOf(const QJsonValue& position) {
    const QJsonObject object = position.toObject();
    return TLspPlace{std::max(0, object.value(QStringLiteral("line")).toInt()) + 1,
                     std::max(0, object.value(QStringLiteral("character")).toInt()) + 1};
}

QJsonObject RangeOf(TLspPlace start, TLspPlace end) {
    return QJsonObject{{QStringLiteral("start"), PositionOf(start)}, {QStringLiteral("end"), PositionOf(end)}};
}

QList<TLspEdit> EditsOf(const QJsonValue& edits) {
    QList<TLspEdit> result;
    for (const QJsonValue& edit : edits.toArray()) {
        const QJsonObject object = edit.toObject();
        const QJsonObject range = object.value(QStringLiteral("range")).toObject();
        result.append(TLspEdit{PlaceOf(range.value(QStringLiteral("start"))), PlaceOf(range.value(QStringLiteral("end"))),
                               object.value(QStringLiteral("newText")).toString()});
    }
    return result;
}

QList<TLspEdit> LastFirst(QList<TLspEdit> edits) {
    // Reversing first and sorting stably keeps edits at one place in the server's order
    // once they are applied last first.
    std::reverse(edits.begin(), edits.end());
    // Only the starts are compared. For inserts A then B at one place, the list becomes B, A: B
    // goes in first, then A in front of it, and the text reads AB.
    std::stable_sort(edits.begin(), edits.end(), [](const TLspEdit& a, const TLspEdit& b) { return b.start < a.start; });
    return edits;
}

namespace {

/// The offsets where each line of `text` starts.
QList<qsizetype> LineStarts(const QString& text) {
    // The list is never empty: an empty text has one line, starting at 0. "a\r\nb" gives 0 and 3,
    // and a text ending in a line break has a last, empty line starting at its size.
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            starts.append(i + 1);
        } else if (text[i] == u'\n') {
            starts.append(i + 1);
        }
    }
    return starts;
}

qsizetype OffsetOf(const QString& text, const QList<qsizetype>& starts, TLspPlace place) {
    if (place.line > starts.size()) return text.size();
    const qsizetype start = starts[place.line - 1];
    qsizetype end = place.line < starts.size() ? starts[place.line] : text.size();
    while (end > start && (text[end - 1] == u'\n' || text[end - 1] == u'\r')) --end;
    return std::min(start + place.column - 1, end);
}

}  // namespace

QString Applied(QString text, const QList<TLspEdit>& edits) {
    const QList<qsizetype> starts = LineStarts(text);
    // Offsets are taken on the original text; applying last first keeps them right.
    struct TSpan {
        qsizetype from, to;
        QString text;
    };
    // Every span is computed before the first replacement, because OffsetOf needs `text` and
    // `starts` to describe the same string.
    QList<TSpan> spans;
    for (const TLspEdit& edit : LastFirst(edits)) {
        const qsizetype from = OffsetOf(text, starts, edit.start);
        // An end before its start is raised to the start, which makes the edit an insertion and
        // keeps the length from going negative.
        spans.append(TSpan{from, std::max(from, OffsetOf(text, starts, edit.end)), edit.text});
    }
    for (const TSpan& span : spans) text.replace(span.from, span.to - span.from, span.text);
    return text;
}

QList<TLspLocation> LocationsOf(const QJsonValue& value) {
    QList<TLspLocation> result;
    // A single object is handled as an array of one; null, the answer for nothing found, gives an
    // empty list.
    const QJsonArray items = value.isArray() ? value.toArray() : (value.isObject() ? QJsonArray{value} : QJsonArray{});
    for (const QJsonValue& item : items) {
        const QJsonObject object = item.toObject();
        // A LocationLink is known by its targetUri. Its targetSelectionRange covers the name
        // itself, where targetRange would cover the whole declaration.
        const bool link = object.contains(QStringLiteral("targetUri"));
        const QString uri = object.value(link ? QStringLiteral("targetUri") : QStringLiteral("uri")).toString();
        const QJsonObject range =
            object.value(link ? QStringLiteral("targetSelectionRange") : QStringLiteral("range")).toObject();
        if (uri.isEmpty()) continue;
        result.append(TLspLocation{uri, PathOfUri(uri), PlaceOf(range.value(QStringLiteral("start"))),
                                   PlaceOf(range.value(QStringLiteral("end")))});
    }
    return result;
}

QString UriOfPath(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

QString PathOfUri(const QString& uri) {
    const QUrl url(uri);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString PlainTextOfSnippet(const QString& snippet) {
    QString plain;
    plain.reserve(snippet.size());
    // Only the placeholders' own text remains: ${1:text} -> text, ${2|a,b|} -> a, $1 -> "".
    for (qsizetype i = 0; i < snippet.size(); ++i) {
        const QChar c = snippet[i];
        // An escaped character is taken literally, so "\$1" gives "$1". A backslash at the very
        // end is copied as it is.
        if (c == u'\\' && i + 1 < snippet.size()) {
            plain += snippet[++i];
        } else if (c == u'$' && i + 1 < snippet.size() && snippet[i + 1].isDigit()) {
            while (i + 1 < snippet.size() && snippet[i + 1].isDigit()) ++i;
        } else if (c == u'$' && i + 1 < snippet.size() && snippet[i + 1] == u'{') {
            // Skips "${" and the number or name. In "${1}" this stops at the brace, neither branch
            // below applies, and the outer loop steps past it, adding nothing.
            i += 2;
            while (i < snippet.size() && (snippet[i].isDigit() || snippet[i].isLetter() || snippet[i] == u'_')) ++i;
            if (i < snippet.size() && snippet[i] == u'|') {
                // A choice: its first option.
                ++i;
                while (i < snippet.size() && snippet[i] != u',' && snippet[i] != u'|') plain += snippet[i++];
                while (i < snippet.size() && snippet[i] != u'}') ++i;
            } else if (i < snippet.size() && snippet[i] == u':') {
                // The placeholder's text is read on as plain text; its closing brace is
                // dropped when it comes (nested placeholders alike).
                int depth = 1;
                for (++i; i < snippet.size() && depth > 0; ++i) {
                    if (snippet[i] == u'\\' && i + 1 < snippet.size()) {
                        plain += snippet[++i];
                    } else if (snippet[i] == u'$' && i + 1 < snippet.size() && snippet[i + 1] == u'{') {
                        // Each nested placeholder needs its own closing brace: "${1:a${2:b}c}"
                        // goes to depth 2 and back, giving "abc". One without text, such as
                        // "${2}", is closed again at once.
                        ++depth;
                        i += 2;
                        while (i < snippet.size() && snippet[i] != u':' && snippet[i] != u'}') ++i;
                        if (i < snippet.size() && snippet[i] == u'}') --depth;
                    } else if (snippet[i] == u'}') {
                        --depth;
                    } else {
                        plain += snippet[i];
                    }
                }
                // The inner loop has already moved past the closing brace; stepping back lets the
                // outer loop's increment land on the character after it.
                --i;
            }
        } else {
            plain += c;
        }
    }
    return plain;
}

QStringList MarkdownOf(const QJsonValue& contents) {
    QStringList paragraphs;
    const auto one = [&paragraphs](const QJsonValue& value) {
        if (value.isString()) {
            if (!value.toString().isEmpty()) paragraphs.append(value.toString());
            return;
        }
        const QJsonObject object = value.toObject();
        const QString text = object.value(QStringLiteral("value")).toString();
        if (text.isEmpty()) return;
        if (object.contains(QStringLiteral("language"))) {
            // Both arguments go into one arg call, so a "%1" or "%2" within the code is not taken
            // for a marker.
            paragraphs.append(QStringLiteral("```%1\n%2\n```").arg(object.value(QStringLiteral("language")).toString(), text));
        } else if (object.value(QStringLiteral("kind")).toString() == QStringLiteral("plaintext")) {
            QString escaped = text;
            // Backslashes come first; later, they would double the ones added before the other
            // characters.
            escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("*"), QStringLiteral("\\*"))
                .replace(QStringLiteral("_"), QStringLiteral("\\_")).replace(QStringLiteral("`"), QStringLiteral("\\`"));
            paragraphs.append(escaped);
        } else {
            paragraphs.append(text);
        }
    };
    if (contents.isArray()) {
        for (const QJsonValue& value : contents.toArray()) one(value);
    } else {
        one(contents);
    }
    return paragraphs;
}

}  // namespace KestroQt
