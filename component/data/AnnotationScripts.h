// The fixed texts of the scripts with which the component hands the page its
// annotations and answers (EditorAnnotations.h, AssistRequest.h, CustomThemes.h,
// and the rest). Data goes in as escaped string literals that the page reads with
// JSON.parse (page/src/markers.js, gutter.js, highlights.js, assist.js, themes.js,
// differences.js); only the component's own numbers go in as digits.
#pragma once

#include "component/data/PageData.h"
#include "platform/text/TextEscape.h"

#include <string>
#include <string_view>

namespace Kestroeditor::AnnotationScripts {

// kestroSetMarkers('{"owner":<owner>,"markers":[[severity,startLine,startColumn,endLine,endColumn,message,source,code],...]}');
inline constexpr std::u16string_view SetMarkersBegin = u"kestroSetMarkers('";
// kestroDefineMarkKind('{"kind":<kind>,"glyph":<glyph>,"color":<color>,"description":<text>}');
inline constexpr std::u16string_view DefineMarkKindBegin = u"kestroDefineMarkKind('";
// kestroAddMarks('[[id,<kind>,line],...]');
inline constexpr std::u16string_view AddMarksBegin = u"kestroAddMarks('";
// kestroRemoveMarks('[id,...]');
inline constexpr std::u16string_view RemoveMarksBegin = u"kestroRemoveMarks('";
// kestroUseGlyphMargin(<report clicks: true|false>);
inline constexpr std::u16string_view UseGlyphMarginBegin = u"kestroUseGlyphMargin(";
// kestroDefineHighlightKind('{"kind":<kind>,"background":<color>,"border":<color>,"wholeLine":<bool>}');
inline constexpr std::u16string_view DefineHighlightKindBegin = u"kestroDefineHighlightKind('";
// kestroSetHighlights('{"kind":<kind>,"ranges":[[startLine,startColumn,endLine,endColumn],...]}');
inline constexpr std::u16string_view SetHighlightsBegin = u"kestroSetHighlights('";
// kestroDefineTheme('<name>', '<theme, a JSON object text>');
inline constexpr std::u16string_view DefineThemeBegin = u"kestroDefineTheme('";
inline constexpr std::u16string_view DefineThemeMiddle = u"', '";
// kestroSetTheme(<number>, '<theme>'); the theme writer's script once a theme was defined.
inline constexpr std::u16string_view SetThemeBegin = u"kestroSetTheme(";
// kestroSetAssist('{"kind":"completion"|"hover","language":<language>,"on":<bool>,"triggers":<characters>}');
inline constexpr std::u16string_view SetAssistBegin = u"kestroSetAssist('";
// kestroSetAssistTimeout(<milliseconds>);
inline constexpr std::u16string_view SetAssistTimeoutBegin = u"kestroSetAssistTimeout(";
// kestroAnswer(<id>, '<answer, a JSON text; "null" for nothing>');
inline constexpr std::u16string_view AnswerBegin = u"kestroAnswer(";
inline constexpr std::u16string_view AnswerMiddle = u", '";
// The differences of the diff editor on show.
inline constexpr std::u16string_view WatchDifferences = u"kestroWatchDifferences();";
inline constexpr std::u16string_view NextDifference = u"kestroGoToDifference(1);";
inline constexpr std::u16string_view PreviousDifference = u"kestroGoToDifference(-1);";

// The end of a script whose last piece is a literal, and of one whose last piece is a call's argument.
inline constexpr std::u16string_view LiteralEnd = u"');";
inline constexpr std::u16string_view CallEnd = u");";

// The page messages that report them (fields separated by ";"), posted only once the
// application uses what they report:
//   kestro_glyph_click;line;button;shift;alt;ctrl     a press in the glyph margin
//   kestro_marks;id;line[;id;line...]                  marks that edits moved
//   kestro_differences;count;current                   the diff editor's differences
//   kestro_theme_failed;{"request":"<number>","theme":<name>,"shown":<name>,"reason":<text>}
//                                                      the editor library refused a theme
inline constexpr std::u16string_view GlyphClickKind = u"kestro_glyph_click";
inline constexpr std::u16string_view MarksKind = u"kestro_marks";
inline constexpr std::u16string_view DifferencesKind = u"kestro_differences";
inline constexpr std::u16string_view ThemeFailedKind = u"kestro_theme_failed";

// The page's requests (platform/browser/BrowserEngine.h) and their arguments:
//   completion  [language, line, column, word, wordStartColumn, wordEndColumn, trigger, triggerCharacter]
//               trigger: "invoked", "character" or "incomplete"
//   hover       [language, line, column, word, wordStartColumn, wordEndColumn]
//   cancel      []   the page gave the request up
//   signature   [language, line, column, word, wordStartColumn, wordEndColumn, trigger, triggerCharacter, retrigger]
//               trigger: "invoked", "character" or "content"; retrigger: "1" while signatures show
//   resolve     [language, line, column, label, wordStartColumn, wordEndColumn, "", "", "", completionId, itemIndex]
inline constexpr std::u16string_view CompletionRequest = u"completion";
inline constexpr std::u16string_view HoverRequest = u"hover";
inline constexpr std::u16string_view CancelRequest = u"cancel";
inline constexpr std::u16string_view SignatureHelpRequest = u"signature";
inline constexpr std::u16string_view ResolveRequest = u"resolve";
// kestroSetAssist('{"kind":"signature","language":<language>,"on":<bool>,"triggers":<characters>,"retriggers":<characters>}');
// kestroSetAssist('{"kind":"resolve","language":<language>,"on":<bool>}');

// Their data goes in with LiteralCall (PageData.h): `<begin><data escaped>');`.
using Kestroeditor::LiteralCall;

}  // namespace Kestroeditor::AnnotationScripts
