// Offers the language highlighters (VBScript, SQL) in the program's
// highlighter list. Called once at start-up; a second call changes nothing.
#pragma once

namespace lum {

void RegisterHighlighters();

}  // namespace lum
