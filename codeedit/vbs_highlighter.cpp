/*
 * Highlights VBScript one line at a time. The constructor creates seven styles, each ScanToken
 * call reads one token starting at run_, and GetTokenAttribute maps the token kind to its style.
 * One static keyword table serves both scanning and IsKeyword. No state crosses lines: every
 * token, strings and comments included, ends within the line.
 */
#include "codeedit/vbs_highlighter.h"

#include "codeedit/keyword_table.h"

namespace lum {

// Exposes the seven styles as named properties, each read through its getter and written through
// its setter.
LUM_REGISTER(TlbVbsSyn, Prop("CommentAttri", &Self::CommentAttri, &Self::SetCommentAttri),
             Prop("IdentifierAttri", &Self::IdentifierAttri, &Self::SetIdentifierAttri),
             Prop("KeyAttri", &Self::KeyAttri, &Self::SetKeyAttri),
             Prop("NumberAttri", &Self::NumberAttri, &Self::SetNumberAttri),
             Prop("SpaceAttri", &Self::SpaceAttri, &Self::SetSpaceAttri),
             Prop("StringAttri", &Self::StringAttri, &Self::SetStringAttri),
             Prop("SymbolAttri", &Self::SymbolAttri, &Self::SetSymbolAttri))

namespace {

const TceKeywordTable& Keywords()
{
    // Built on first use and shared by ScanToken and IsKeyword.
    static const TceKeywordTable table(
        133, {"If",     "Each",    "Do",       "And",      "End",       "Dim",     "Case",   "Call",  "Is",
              "On",     "Mod",     "Get",      "Or",       "Rem",       "Let",     "Imp",    "For",   "Else",
              "Sub",    "Eqv",     "Set",      "Wend",     "Then",      "Erase",   "ReDim",  "Not",   "Class",
              "Xor",    "While",   "Loop",     "Exit",     "Next",      "Public",  "Select", "Const", "Error",
              "Option", "Private", "Explicit", "Function", "Randomize", "property"});
    return table;
}

}  // namespace

TlbVbsSyn::TlbVbsSyn(TComponent* owner) : TceLineHighLighter(owner)
{
    // Comments start italic and reserved words bold; the other styles start plain.
    commentAttri_ = AddStyle("Comment", {fsItalic});
    identifierAttri_ = AddStyle("Identifier");
    keyAttri_ = AddStyle("Reserved word", {fsBold});
    numberAttri_ = AddStyle("Number");
    spaceAttri_ = AddStyle("Space");
    stringAttri_ = AddStyle("String");
    symbolAttri_ = AddStyle("Symbol");
    SetDefaultFilter(QStringLiteral("VBScript files (*.vbs)|*.vbs"));
}

// Default indexes 0, 1 and 2 give the space, comment and reserved-word styles; any other index has
// none.
TceHighLightAttributes* TlbVbsSyn::GetDefaultAttribute(int index) const
{
    switch (index) {
    case 0: return spaceAttri_;
    case 1: return commentAttri_;
    case 2: return keyAttri_;
    default: return nullptr;
    }
}

TceHighlighterCapabilities TlbVbsSyn::GetCapabilities() const
{
    return TceLineHighLighter::GetCapabilities() + TceHighlighterCapabilities{hcLanguage};
}

QString TlbVbsSyn::GetLanguageName() const { return QStringLiteral("MS VBScript"); }

bool TlbVbsSyn::IsKeyword(const QString& word)
{
    // The string's UTF-16 data is read in place as char16_t for the table.
    const auto* text = reinterpret_cast<const char16_t*>(word.constData());
    int length = 0;
    // Only a match whose length equals the whole word counts as a keyword.
    return Keywords().Match(text, text + word.size(), length) && length == word.size();
}

TceHighLightAttributes* TlbVbsSyn::GetTokenAttribute() const
{
    switch (tokenId_) {
    case tkComment: return commentAttri_;
    case tkIdentifier:
    case tkUnknown: return identifierAttri_;
    case tkKey: return keyAttri_;
    case tkNumber: return numberAttri_;
    case tkSpace: return spaceAttri_;
    case tkString: return stringAttri_;
    case tkSymbol: return symbolAttri_;
    case tkNull: return nullptr;
    }
    return nullptr;
}

void TlbVbsSyn::ScanToken()
{
    const char16_t* s = text_;
    const int n = length_;
    auto at = [this](int i) { return At(i); };
    // At or past the end the token is tkNull and run_ does not move.
    if (run_ >= n) {
        tokenId_ = tkNull;
        return;
    }
    const char16_t c = s[run_];
    switch (c) {
    case 0:  // a NUL inside the line hides nothing after it
        tokenId_ = tkUnknown;
        ++run_;
        return;
    case 10:
        tokenId_ = tkSpace;
        ++run_;
        return;
    case 13:
        tokenId_ = tkSpace;
        ++run_;
        // CR LF together form one space token of two characters.
        if (at(run_) == 10)
            ++run_;
        return;
    case u'"':
        tokenId_ = tkString;
        // A string opening with three quotes skips two of them, so for """x" the token covers all
        // five characters instead of ending at the second quote. An unclosed string runs to the
        // end of the line.
        if (at(run_ + 1) == u'"' && at(run_ + 2) == u'"')
            run_ += 2;
        do
            ++run_;
        while (run_ < n && s[run_] != u'"');
        if (run_ < n)
            ++run_;
        return;
    // Text between # signs gets the string style, running to the end of the line when unclosed.
    case u'#':
        tokenId_ = tkString;
        do
            ++run_;
        while (run_ < n && s[run_] != u'#');
        if (run_ < n)
            ++run_;
        return;
    case u'\'':
        tokenId_ = tkComment;
        run_ = n;
        return;
    case u'&':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u':':
    case u';':
    case u'=':
    case u'^':
    case u'{':
    case u'}':
        tokenId_ = tkSymbol;
        ++run_;
        return;
    case u'<':
        tokenId_ = tkSymbol;
        ++run_;
        // <=, <> and >= each form one symbol token of two characters.
        if (at(run_) == u'=' || at(run_) == u'>')
            ++run_;
        return;
    case u'>':
        tokenId_ = tkSymbol;
        ++run_;
        if (at(run_) == u'=')
            ++run_;
        return;
    default: break;
    }
    // Characters the switch does not handle become a run of spaces, a number, a keyword or
    // identifier, or else a single character.
    if (IsSpaceRunChar(c)) {
        tokenId_ = tkSpace;
        while (run_ < n && IsSpaceRunChar(s[run_]))
            ++run_;
    } else if (c >= u'0' && c <= u'9') {
        tokenId_ = tkNumber;
        // Digits, dots and E or e continue a number, so 1.5e3 is one token, while in 1e-3 the
        // minus ends it.
        while (run_ < n &&
               ((s[run_] >= u'0' && s[run_] <= u'9') || s[run_] == u'.' || s[run_] == u'E' || s[run_] == u'e'))
            ++run_;
    } else if (TceKeywordTable::IsIdentChar(c)) {
        int length = 0;
        // Keyword or not, the token ends at the length Match reports.
        tokenId_ = Keywords().Match(s + run_, s + n, length) ? tkKey : tkIdentifier;
        run_ += length;
    } else {
        // Anything else is a one-character token drawn in the identifier style, the same style
        // GetTokenAttribute gives tkUnknown.
        tokenId_ = tkIdentifier;
        ++run_;
    }
}

}  // namespace lum
