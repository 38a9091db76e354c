#include "codeedit/sql_highlighter.h"

#include "codeedit/keyword_table.h"
#include "framework/core/strings.h"

namespace lum {

LUM_REGISTER(TwmSQLSyn, Prop("CommentAttri", &Self::CommentAttri, &Self::SetCommentAttri),
             Prop("IdentifierAttri", &Self::IdentifierAttri, &Self::SetIdentifierAttri),
             Prop("KeyAttri", &Self::KeyAttri, &Self::SetKeyAttri),
             Prop("NumberAttri", &Self::NumberAttri, &Self::SetNumberAttri),
             Prop("StringAttri", &Self::StringAttri, &Self::SetStringAttri),
             Prop("SymbolAttri", &Self::SymbolAttri, &Self::SetSymbolAttri))

namespace {

const TceKeywordTable& Keywords()
{
    // 156 is the highest letter sum the table keeps; words above it are dropped. "SELECT" sums
    // 19+5+12+5+3+20 = 64, so it goes to bucket 64.
    static const TceKeywordTable table(
        156, {"IF",          "AND",       "DO",         "AS",         "CACHE",       "AT",          "OF",
              "END",         "IN",        "ASC",        "ALL",        "BY",          "READ",        "IS",
              "NO",          "ON",        "CHECK",      "DESC",       "OR",          "TO",          "LIKE",
              "BEGIN",       "FOR",       "DEBUG",      "ANY",        "TABLE",       "ELSE",        "KEY",
              "LEFT",        "CAST",      "PLAN",       "SET",        "THEN",        "MERGE",       "DECLARE",
              "JOIN",        "SCHEMA",    "ESCAPE",     "NOT",        "AFTER",       "WHEN",        "DELETE",
              "FULL",        "BEFORE",    "FROM",       "SOME",       "CREATE",      "NAMES",       "DROP",
              "WAIT",        "DATABASE",  "SHARED",     "DOMAIN",     "INDEX",       "LEVEL",       "ALTER",
              "WHILE",       "AUTO",      "INTO",       "EXIT",       "VIEW",        "NULL",        "WHERE",
              "ACTIVE",      "ORDER",     "BASE_NAME",  "GRANT",      "INNER",       "WITH",        "HAVING",
              "RIGHT",       "USER",      "SELECT",     "ONLY",       "RETAIN",      "UPDATE",      "WORK",
              "DEFAULT",     "FILTER",    "SHADOW",     "USING",      "UNION",       "COUNT",       "COMMIT",
              "ROLLBACK",    "BETWEEN",   "FOREIGN",    "ASCENDING",  "REVOKE",      "GROUP",       "COLUMN",
              "OUTER",       "EXECUTE",   "INACTIVE",   "DESCENDING", "TRIGGER",     "INSERT",      "UNIQUE",
              "EXTRACT",     "CURSOR",    "EXISTS",     "PARAMETER",  "COMPUTED",    "DISTINCT",    "SUSPEND",
              "EXTERNAL",    "CURRENT",   "PRIMARY",    "FUNCTION",   "COMMITTED",   "GENERATOR",   "PROCEDURE",
              "CONTAINING",  "PROTECTED", "EXCEPTION",  "SNAPSHOT",   "ISOLATION",   "PASSWORD",    "RETURNS",
              "CONDITIONAL", "POSITION",  "PRIVILEGES", "CONSTRAINT", "TRANSACTION", "UNCOMMITTED", "ENTRY_POINT"});
    return table;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Hex letters, x, "_", "." and "-" may continue a number once it has started; the scanner below
// limits where "." and "-" may appear.
bool IsNumberChar(char16_t c)
{
    return IsDigit(c) || c == u'-' || c == u'.' || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f') || c == u'X' ||
        c == u'x' || c == u'_';
}

}  // namespace

TwmSQLSyn::TwmSQLSyn(TComponent* owner) : TceLineHighLighter(owner)
{
    // Each style's name is the registry subkey that UseUserSettings reads it from, so renaming a
    // style changes which subkey is loaded.
    commentAttri_ = AddStyle("Comment", {fsItalic});
    identifierAttri_ = AddStyle("Identifier");
    keyAttri_ = AddStyle("Reserved word", {fsBold});
    numberAttri_ = AddStyle("Number");
    stringAttri_ = AddStyle("String");
    symbolAttri_ = AddStyle("Symbol");
    SetDefaultFilter(QStringLiteral("SQL files (*.sql)|*.sql"));
}

TceHighLightAttributes* TwmSQLSyn::GetDefaultAttribute(int index) const
{
    // Only index 1 (comment) and index 2 (reserved word) have a default style; any other index
    // gives nullptr.
    switch (index) {
    case 1: return commentAttri_;
    case 2: return keyAttri_;
    default: return nullptr;
    }
}

TceHighlighterCapabilities TwmSQLSyn::GetCapabilities() const
{
    return TceLineHighLighter::GetCapabilities() + TceHighlighterCapabilities{hcUserSettings, hcLanguage};
}

QString TwmSQLSyn::GetLanguageName() const { return QStringLiteral("SQL"); }

QString TwmSQLSyn::UserSettingsKey() { return QStringLiteral("\\Software\\ceEdit team\\Highlighters\\SQL\\"); }

bool TwmSQLSyn::IsKeyword(const QString& word)
{
    const auto* text = reinterpret_cast<const char16_t*>(word.constData());
    int length = 0;
    // The whole word must be one identifier run: "select" is true, while "SELECT x" stops after 6
    // characters and is false.
    return Keywords().Match(text, text + word.size(), length) && length == word.size();
}

void TwmSQLSyn::EnumUserSettings(TStrings& settings)
{
    // Any registry error is caught and leaves the list empty.
    settings.Clear();
    try {
        TRegistry reg;
        if (reg.OpenKeyReadOnly(UserSettingsKey()))
            reg.GetKeyNames(settings);
    } catch (const Exception&) {
        settings.Clear();
    }
}

bool TwmSQLSyn::UseUserSettings(int settingIndex)
{
    TStringList settings;
    EnumUserSettings(settings);
    // The names are enumerated again on each call, and the index refers to that fresh list.
    if (settingIndex < 0 || settingIndex >= settings.Count())
        return false;
    TceHighLightAttributes* const styles[] = {commentAttri_, identifierAttri_, keyAttri_,
                                              numberAttri_,  stringAttri_,     symbolAttri_};
    // All six or none: what was there before comes back on any failure.
    std::vector<std::unique_ptr<TceHighLightAttributes>> saved;
    // Copies all six styles first, so that a failure on a later style can restore the ones already
    // overwritten.
    for (TceHighLightAttributes* style : styles) {
        saved.push_back(std::make_unique<TceHighLightAttributes>());
        saved.back()->Assign(style);
    }
    // The base key plus the chosen setting name; each style is then read from its own subkey under
    // it.
    const QString key = UserSettingsKey() + settings[settingIndex] + QLatin1Char('\\');
    bool ok = true;
    try {
        TRegistry reg;
        for (TceHighLightAttributes* style : styles) {
            // Stops at the first style whose subkey does not open or does not load.
            ok = reg.OpenKeyReadOnly(key + style->Name()) && style->LoadFromRegistry(reg);
            if (!ok)
                break;
        }
    } catch (const Exception&) {
        ok = false;
    }
    // Restores all six styles, not only the failed one.
    if (!ok)
        for (size_t i = 0; i < saved.size(); ++i)
            styles[i]->Assign(saved[i].get());
    return ok;
}

void TwmSQLSyn::ScanToken()
{
    // Any range other than rsComment is reset, so only the open-comment state carries over from
    // one token to the next.
    if (range_ != rsComment)
        range_ = rsUnknown;
    if (range_ == rsComment)
        ScanBlockComment();
    else
        ScanNormal();
}

TceHighLightAttributes* TwmSQLSyn::GetTokenAttribute() const
{
    switch (tokenId_) {
    case tkComment: return commentAttri_;
    case tkIdentifier: return identifierAttri_;
    case tkKey: return keyAttri_;
    case tkNumber: return numberAttri_;
    case tkString: return stringAttri_;
    case tkSymbol:
    // Unknown characters are drawn in the symbol style; tkNull, which marks the end of the line,
    // has no style.
    case tkUnknown: return symbolAttri_;
    case tkNull: return nullptr;
    }
    return nullptr;
}

// Inside a block comment: the line ends, a line break, or comment text up to
// and including its closing mark.
void TwmSQLSyn::ScanBlockComment()
{
    // If no closing mark follows, run_ reaches the line end and range_ stays rsComment for the
    // next line.
    const char16_t* s = text_;
    const int n = length_;
    if (run_ >= n) {
        tokenId_ = tkNull;
        return;
    }
    // NUL, LF and CR are checked only at the start of a token; inside the comment loop they become
    // part of the comment text.
    switch (s[run_]) {
    case 0:
        tokenId_ = tkUnknown;
        ++run_;
        return;
    case 10:
        tokenId_ = tkSymbol;
        ++run_;
        return;
    case 13:
        tokenId_ = tkSymbol;
        ++run_;
        if (run_ < n && s[run_] == 10)
            ++run_;
        return;
    default: break;
    }
    tokenId_ = tkComment;
    while (run_ < n) {
        if (s[run_] == u'*' && run_ + 1 < n && s[run_ + 1] == u'/') {
            run_ += 2;
            range_ = rsUnknown;
            return;
        }
        ++run_;
    }
}

void TwmSQLSyn::ScanNormal()
{
    const char16_t* s = text_;
    const int n = length_;
    auto at = [this](int i) { return At(i); };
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
        tokenId_ = tkSymbol;
        ++run_;
        return;
    // CR LF is taken as one token.
    case 13:
        tokenId_ = tkSymbol;
        ++run_;
        if (at(run_) == 10)
            ++run_;
        return;
    case u'"':
        tokenId_ = tkString;
        // A triple quote skips two characters: in """abc" the scan starts at the third quote and
        // runs to the closing quote, giving one 7-character token.
        if (at(run_ + 1) == u'"' && at(run_ + 2) == u'"')
            run_ += 2;
        // A backslash before a quote keeps the string open.
        do {
            // In "a\"b" the escaped quote is stepped over, so the token ends at the final quote.
            if (s[run_] == u'\\' && at(run_ + 1) == u'"')
                ++run_;
            ++run_;
        } while (run_ < n && s[run_] != u'"');
        // A string with no closing quote runs to the line end; no range is set, so the next line
        // starts fresh.
        if (run_ < n)
            ++run_;
        return;
    case u'\'':
        tokenId_ = tkString;
        // There is no escape handling here: 'it''s' becomes two string tokens, 'it' and then 's'.
        do
            ++run_;
        while (run_ < n && s[run_] != u'\'');
        if (run_ < n)
            ++run_;
        return;
    case u'#':
        // "#" starts a comment that runs to the line end.
        tokenId_ = tkComment;
        run_ = n;
        return;
    case u'-':
        // "--" comments out the rest of the line; a single "-" is a symbol.
        if (at(run_ + 1) == u'-') {
            tokenId_ = tkComment;
            run_ = n;
        } else {
            tokenId_ = tkSymbol;
            ++run_;
        }
        return;
    case u'/':
        if (at(run_ + 1) == u'*') {
            tokenId_ = tkComment;
            range_ = rsComment;
            run_ += 2;
            while (run_ < n) {
                if (s[run_] == u'*' && at(run_ + 1) == u'/') {
                    run_ += 2;
                    range_ = rsUnknown;
                    return;
                }
                ++run_;
            }
        } else if (at(run_ + 1) == u'/') {
            tokenId_ = tkComment;
            run_ = n;
        } else {
            tokenId_ = tkSymbol;
            ++run_;
        }
        return;
    case u'&':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u',':
    case u':':
    case u';':
    case u'<':
    case u'=':
    case u'>':
    case u'?':
    case u'[':
    case u'\\':
    case u']':
    case u'^':
    case u'|':
        tokenId_ = tkSymbol;
        ++run_;
        return;
    default: break;
    }
    // A run of blanks and control characters forms one symbol token.
    if (IsSpaceRunChar(c)) {
        tokenId_ = tkSymbol;
        while (run_ < n && IsSpaceRunChar(s[run_]))
            ++run_;
    } else if (IsDigit(c) || c == u'.') {
        // A lone digit or point is a symbol; a number needs a second digit.
        ++run_;
        // "." followed by a non-digit, or a digit followed by a non-digit as in "x = 7;", is a
        // one-character symbol; ".5" and "12" are numbers.
        if (!IsDigit(at(run_))) {
            tokenId_ = tkSymbol;
            return;
        }
        tokenId_ = tkNumber;
        while (run_ < n && IsNumberChar(s[run_])) {
            // "-" continues a number only when e or E follows it, and ".." ends it, so "12..20"
            // gives the number "12" first.
            if (s[run_] == u'-' && at(run_ + 1) != u'e' && at(run_ + 1) != u'E')
                break;
            if (s[run_] == u'.' && at(run_ + 1) == u'.')
                break;
            ++run_;
        }
    } else if (TceKeywordTable::IsIdentChar(c)) {
        int length = 0;
        // The whole identifier run becomes one token, classed as a key word or an identifier.
        tokenId_ = Keywords().Match(s + run_, s + n, length) ? tkKey : tkIdentifier;
        run_ += length;
    } else {
        // Any other character, such as "!", "@" or a non-ASCII letter, is a one-character unknown
        // token.
        tokenId_ = tkUnknown;
        ++run_;
    }
}

}  // namespace lum
