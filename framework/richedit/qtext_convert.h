// The rich-text model to and from a QTextDocument, for editing windows that
// use Qt's text editor. Lengths and what Qt has no place for (character
// sets, picture data and goal sizes) ride along as user properties, so an
// unedited document comes back equal.
#pragma once

#include "framework/richedit/rich_document.h"

class QTextDocument;

namespace lum {

// Fills target (cleared first) with document's paragraphs.
void ToQTextDocument(const TRichDocument& document, QTextDocument& target);
// The paragraphs of source; document's defaults are kept.
void FromQTextDocument(const QTextDocument& source, TRichDocument& document);

}  // namespace lum
