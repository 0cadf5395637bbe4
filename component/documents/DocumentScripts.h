// The fixed texts of the scripts that the editor's documents (EditorDocuments.h) send to the
// page (page/src/documents.js). Their data goes as one escaped string literal of JSON.
#pragma once

#include <string_view>

namespace Kestroeditor::DocumentScripts {

// kestroShowDocument('{"show":2,"aside":1,"kept":true,"view":null}');
//   sets the model on show aside as document "aside" (null: none, it goes) and shows
//   document "show": its kept model when "kept", otherwise the next model a transfer
//   brings, with the view state "view" (a JSON text as a string; null: none). A kept
//   model shown while the page reports on the save point comes with
//   "savePoint":{the save point's data, as kestroSavePoint takes it}: the reports name
//   its number from then on, and a model without a save point of its own takes it.
inline constexpr std::u16string_view ShowBegin = u"kestroShowDocument('";
// kestroCloseDocument('{"close":3}'): the kept model of document "close" goes.
inline constexpr std::u16string_view CloseBegin = u"kestroCloseDocument('";
// kestroDocumentSavePoint('{"document":2,"modified":false}'): the kept model of the
//   document set aside "document" is at its save point as it is now (modified: it has none
//   until the next).
inline constexpr std::u16string_view SavePointBegin = u"kestroDocumentSavePoint('";
// kestroDocumentEdit('{"document":2,"edit":5,"base":7,"prior":0,"edits":[{"from":[1,1],"to":[1,4],"text":"..."}]}')
//   applies the host's edit number "edit" to the kept model of the document set aside
//   "document" as one step of its undo history, placed over the model's changes since the
//   basis as kestroHostEdit places an edit of the model on show; the host's text holds
//   the result already.
inline constexpr std::u16string_view EditBegin = u"kestroDocumentEdit('";

// The page's confirmation of such an edit, once every change of the page before it has
// been reported:
//   kestro_document_edited;<document>;<edit>
//       the model holds the host's text with the edit (nothing else changed it since the basis)
//   kestro_document_edited;<document>;<edit>;<why>;<version>;<the model's whole text, escaped>
//       the model's text after the edit, at <version>: <why> is empty when the edit was
//       placed over changes the host's text lacked, otherwise why it was not applied
//       ("overlap", "stale", "failed", as for kestro_edited)
inline constexpr std::u16string_view EditedMessagePrefix = u"kestro_document_edited;";

// The message the page posts for a document's view state:
//   kestro_document_view;<document>;<the view state's JSON text, escaped>
inline constexpr std::u16string_view ViewMessagePrefix = u"kestro_document_view;";

}  // namespace Kestroeditor::DocumentScripts
