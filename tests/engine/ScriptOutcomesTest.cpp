// The calls that run the host's scripts, as data (engine_scripts.js runs them in node),
// what one call gave, as the page hands it back (a list of [succeeded, JSON] pairs, or
// anything else when the call went wrong), and the JSON results as values.
#include "platform/qt/QtText.h"
#include "platform/qt/ScriptRunner.h"

#include <gtest/gtest.h>

#include <QVariantList>
#include <QVariantMap>

#include <string>
#include <utility>
#include <vector>

namespace {

using KestroQt::JsonToVariant;
using KestroQt::ReadOutcomes;
using KestroQt::TScriptOutcome;

// Turns UTF-16 into UTF-8, so that a failed check can print the JSON it was about.
std::string U8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

// Both halves are QVariants, so that a case can put a wrong type in either place, such as 1 for
// the flag or 3 for the text.
QVariant Pair(QVariant succeeded, QVariant json) { return QVariantList{std::move(succeeded), std::move(json)}; }

TEST(ReadOutcomes, GivesOneOutcomePerScriptAndCountsWhatIsMissingOrUnreadableAsNotRun) {
    // A default outcome is what a script that did not run gets, so the cases compare with it and
    // not with a fixed text.
    const TScriptOutcome notRun;
    const TScriptOutcome three{true, u"3"};
    const TScriptOutcome threw{false, u"\"Error: x\""};
    struct TCase {
        const char* Name;
        QVariant Value;
        // How many scripts the call carried. It alone sets the length of the result: with 3
        // scripts and one pair the list is filled up to {three, notRun, notRun}, and with 1 script
        // and two pairs the second pair is dropped. A bad entry costs only its own place, so those
        // after it keep their index.
        qsizetype Count;
        std::vector<TScriptOutcome> Outcomes;
    } const cases[] = {
        {"every script ran", QVariantList{Pair(true, "3"), Pair(false, "\"Error: x\"")}, 2, {three, threw}},
        {"no script", QVariantList{}, 0, {}},
        // A long script that did not parse stops its call before any outcome is written.
        {"the call gave nothing", QVariant(), 2, {notRun, notRun}},
        {"the call gave no list", QVariant(QStringLiteral("text")), 1, {notRun}},
        {"fewer outcomes than scripts", QVariantList{Pair(true, "3")}, 3, {three, notRun, notRun}},
        {"more outcomes than scripts", QVariantList{Pair(true, "3"), Pair(true, "4")}, 1, {three}},
        {"an outcome that is no pair", QVariantList{Pair(true, "3"), QVariantList{true}, Pair(false, "\"Error: x\"")}, 3,
         {three, notRun, threw}},
        {"a pair of three", QVariantList{QVariantList{true, "3", "4"}}, 1, {notRun}},
        {"a flag that is no Boolean", QVariantList{Pair(1, "3"), Pair("true", "3")}, 2, {notRun, notRun}},
        {"a result that is no text", QVariantList{Pair(true, 3), Pair(true, QVariant())}, 2, {notRun, notRun}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TScriptOutcome> outcomes = ReadOutcomes(c.Value, c.Count);
        // The loop below indexes both lists with one counter, so a wrong length has to stop the
        // test first.
        ASSERT_EQ(outcomes.size(), c.Outcomes.size());
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            EXPECT_EQ(outcomes[i].Succeeded, c.Outcomes[i].Succeeded) << i;
            EXPECT_EQ(outcomes[i].ResultAsJson, c.Outcomes[i].ResultAsJson) << i;
        }
    }
    // A script that did not run fails with a text that reads as a JSON string.
    EXPECT_FALSE(notRun.Succeeded);
    // Whoever reads the result of a failed script can parse it the same way whether the script
    // threw or did not run at all.
    EXPECT_EQ(JsonToVariant(notRun.ResultAsJson).typeId(), QMetaType::QString);
}

TEST(JsonToVariant, ReadsEveryKindOfJsonValue) {
    struct TCase {
        std::u16string Json;
        QVariant Value;
    } const cases[] = {
        {u"3", QVariant(3.0)},
        {u"-2.5e3", QVariant(-2500.0)},
        {u"true", QVariant(true)},
        {u"false", QVariant(false)},
        {u"\"\"", QVariant(QString())},
        {u"\"text \\u00e9 \\\" \\\\ \\n\"", QVariant(QStringLiteral("text \u00e9 \" \\ \n"))},
        {u"\"\u4e2d\U0001F600\"", QVariant(QStringLiteral("\u4e2d\U0001F600"))},
        // JSON.stringify writes an unpaired surrogate as an escape; it stays one unit.
        {u"\"a\\ud800b\"", QVariant(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"))},
        {u"[1,\"x\",null]", QVariant(QVariantList{1.0, QStringLiteral("x"), QVariant::fromValue(nullptr)})},
        {u"{\"a\":{\"b\":[true]}}", QVariant(QVariantMap{{QStringLiteral("a"), QVariantMap{{QStringLiteral("b"), QVariantList{true}}}}})},
        {u" 7 ", QVariant(7.0)},
        // No value: invalid.
        {u"null", QVariant()},
        {u"", QVariant()},
        {u"{", QVariant()},
        {u"undefined", QVariant()},
    };
    for (const auto& c : cases) {
        const QVariant value = JsonToVariant(c.Json);
        // Compared on its own because an invalid QVariant and a null value both become a null
        // QJsonValue; the line below could not tell them apart.
        EXPECT_EQ(value.isValid(), c.Value.isValid()) << U8(c.Json);
        // As JSON values, nested lists and maps are compared in one go, whatever variant types
        // hold them.
        EXPECT_EQ(value.toJsonValue(), c.Value.toJsonValue()) << U8(c.Json);
        // Other types can turn into the same JSON string, so for texts the type itself is checked
        // too.
        if (c.Value.typeId() == QMetaType::QString) {
            EXPECT_EQ(value.typeId(), QMetaType::QString) << U8(c.Json);
        }
    }
    const QString longText(100000, QLatin1Char('x'));
    std::u16string json = u"\"";  // appended: g++ 12 takes `u"..." + std::u16string&&` for an overlapping copy
    json.append(longText.toStdU16String()).append(u"\"");
    EXPECT_EQ(JsonToVariant(json), QVariant(longText));
}

TEST(ScriptCalls, ShortScriptsShareACallAsLiteralsAndEveryOtherLongOneHasACallOfItsOwn) {
    using KestroQt::LongScriptLength;
    // One unit over LongScriptLength, so it is long by the smallest margin. The blanks mean
    // nothing to JavaScript, which leaves the script `x`.
    const QString longText = QString(LongScriptLength, QLatin1Char(' ')) + QStringLiteral("x");
    // Adjacent short scripts share one call, each as a string given to run(). The call ends with
    // take(), so the value of that last statement is what the call gives back.
    const QString shortOnes = QStringLiteral("kestroScripts.take();\nkestroScripts.run(\"1\");\nkestroScripts.run(\"2\");\n\nkestroScripts.take();");
    // A long script stands in the call as code and not as a literal. The line break after it ends
    // a line comment the script may close with, and the semicolon ends its last statement.
    // succeeded() is reached only if nothing was thrown; otherwise the catch passes the error to
    // failed().
    const QString longCall = QStringLiteral("kestroScripts.take();\ntry {\n") + longText +
                             QStringLiteral("\n;kestroScripts.succeeded();\n} catch (kestroError) { kestroScripts.failed(kestroError); }"
                                            "\nkestroScripts.take();");
    // Only what a literal cannot hold raw is escaped; an unpaired surrogate stays as it is.
    QString raw = QStringLiteral("\" \\ \n \r \t ") + QChar(0x01) + QChar(0x2028) + QChar(0x2029) + QChar(0xD800) + QStringLiteral(" '&");
    QString escaped = QStringLiteral("\\\" \\\\ \\n \\r \\u0009 \\u0001\\u2028\\u2029") + QChar(0xD800) + QStringLiteral(" '&");
    struct TCase {
        const char* Name;
        // The first flag asks for the script's result to be kept, the second says the text is a
        // complete call already. succeeded() is given no value, so a long script that keeps its
        // result goes through run() as a literal despite its length. A complete call is passed on
        // unchanged and shares with no other script.
        std::vector<KestroQt::TScriptText> Scripts;
        // The source of each call with the number of scripts it carries. The numbers add up to the
        // scripts given and the order is kept: a long one between two short ones makes three calls
        // of 1, because joining the short ones would run the last before the long one.
        std::vector<std::pair<QString, qsizetype>> Calls;
    } const cases[] = {
        {"short ones together", {{QStringLiteral("1")}, {QStringLiteral("2")}}, {{shortOnes, 2}}},
        {"a literal", {{raw}},
         {{QStringLiteral("kestroScripts.take();\nkestroScripts.run(\"") + escaped + QStringLiteral("\");\n\nkestroScripts.take();"), 1}}},
        {"a long one between", {{QStringLiteral("1")}, {longText}, {QStringLiteral("2")}},
         {{QStringLiteral("kestroScripts.take();\nkestroScripts.run(\"1\");\n\nkestroScripts.take();"), 1}, {longCall, 1},
          {QStringLiteral("kestroScripts.take();\nkestroScripts.run(\"2\");\n\nkestroScripts.take();"), 1}}},
        {"a long one that keeps its result", {{longText, true}},
         {{QStringLiteral("kestroScripts.take();\nkestroScripts.run(\"") + longText + QStringLiteral("\");\n\nkestroScripts.take();"), 1}}},
        {"a call already", {{QStringLiteral("the call"), false, true}, {QStringLiteral("1")}, {QStringLiteral("2")}},
         {{QStringLiteral("the call"), 1}, {shortOnes, 2}}},
        {"nothing", {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<KestroQt::TScriptCall> calls = KestroQt::ScriptCalls(c.Scripts);
        ASSERT_EQ(calls.size(), c.Calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].Source, c.Calls[i].first) << i;
            EXPECT_EQ(calls[i].Count, c.Calls[i].second) << i;
        }
    }
    // The wrapper made directly from the units must match what ScriptCalls gave for the same text
    // above.
    EXPECT_EQ(KestroQt::LongScriptCall(KestroQt::UnitsOf(longText)), longCall);
}

}  // namespace
