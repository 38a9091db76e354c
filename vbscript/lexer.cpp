/*
 * Turns VBScript source text into a vector of tokens ending with an End token. TLexer::Run scans
 * one character at a time and hands each kind of token to a helper that advances pos_ and appends
 * through Push. Lines count from startLine, and columns are measured from lineStart_. space_
 * records whether blanks came before a token; it feeds spaceBefore, line continuation and the
 * choice between a member dot and a leading-dot number. On the first error the helper fills the
 * syntax error's number and position and Run returns false, leaving the tokens pushed so far.
 */
#include "vbscript/lexer.h"

#include "vbscript/date_text.h"
#include "vbscript/errors.h"

#include <QHash>

#include <charconv>
#include <cmath>
#include <string>

namespace lum {

namespace {

struct TKeyword {
    const char* text;
    TVbsTok kind;
};

// Serves both for lookup (lower-cased in KeywordTable) and for VbsKeywordText, which returns these
// spellings.
constexpr TKeyword kKeywords[] = {
    {"And", TVbsTok::And},         {"ByRef", TVbsTok::ByRef},
    {"ByVal", TVbsTok::ByVal},     {"Call", TVbsTok::Call},
    {"Case", TVbsTok::Case},       {"Class", TVbsTok::Class},
    {"Const", TVbsTok::Const},     {"Dim", TVbsTok::Dim},
    {"Do", TVbsTok::Do},           {"Each", TVbsTok::Each},
    {"Else", TVbsTok::Else},       {"ElseIf", TVbsTok::ElseIf},
    {"Empty", TVbsTok::Empty},     {"End", TVbsTok::End_},
    {"Eqv", TVbsTok::Eqv},         {"Erase", TVbsTok::Erase},
    {"Exit", TVbsTok::Exit},       {"False", TVbsTok::False},
    {"For", TVbsTok::For},         {"Function", TVbsTok::Function},
    {"If", TVbsTok::If},           {"Imp", TVbsTok::Imp},
    {"In", TVbsTok::In},           {"Is", TVbsTok::Is},
    {"Loop", TVbsTok::Loop},       {"Me", TVbsTok::Me},
    {"Mod", TVbsTok::Mod},         {"New", TVbsTok::New},
    {"Next", TVbsTok::Next},       {"Not", TVbsTok::Not},
    {"Nothing", TVbsTok::Nothing}, {"Null", TVbsTok::Null},
    {"On", TVbsTok::On},           {"Option", TVbsTok::Option},
    {"Or", TVbsTok::Or},           {"Preserve", TVbsTok::Preserve},
    {"Private", TVbsTok::Private}, {"Property", TVbsTok::Property},
    {"Public", TVbsTok::Public},   {"ReDim", TVbsTok::ReDim},
    {"Select", TVbsTok::Select},   {"Set", TVbsTok::Set},
    {"Step", TVbsTok::Step},       {"Stop", TVbsTok::Stop},
    {"Sub", TVbsTok::Sub},         {"Then", TVbsTok::Then},
    {"To", TVbsTok::To},           {"True", TVbsTok::True},
    {"Until", TVbsTok::Until},     {"Wend", TVbsTok::Wend},
    {"While", TVbsTok::While},     {"With", TVbsTok::With},
    {"Xor", TVbsTok::Xor},
};

const QHash<QString, TVbsTok>& KeywordTable()
{
    // Built once on first use; keys are lower-case, so keyword matching ignores case.
    static const QHash<QString, TVbsTok> table = [] {
        QHash<QString, TVbsTok> t;
        for (const TKeyword& k : kKeywords)
            t.insert(QString::fromLatin1(k.text).toLower(), k.kind);
        return t;
    }();
    return table;
}

// An identifier must start with a Unicode letter. A lone underscore that is not a line
// continuation reaches the switch and is rejected as an invalid character.
bool IsIdentStart(QChar c) { return c.isLetter(); }
bool IsIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Besides space and tab, this accepts no-break space, form feed and vertical tab.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0xA0) || c == u'\f' || c == u'\v'; }

class TLexer {
public:
    TLexer(const QString& text, int startLine, std::vector<TVbsToken>& out, TVbsSyntaxError& error)
        : s_(text), n_(text.size()), line_(startLine), out_(out), error_(error)
    {}

    bool Run()
    {
        while (pos_ < n_) {
            const QChar c = s_[pos_];
            if (IsBlank(c)) {
                ++pos_;
                space_ = true;
                continue;
            }
            if (c == u'\r' || c == u'\n') {
                Emit(TVbsTok::Newline, 1);
                // CRLF yields a single Newline token: Emit has already stepped past the CR, and
                // this skips the LF.
                if (c == u'\r' && pos_ < n_ && s_[pos_] == u'\n')
                    ++pos_;
                NewLine();
                continue;
            }
            if (c == u'\'') {
                SkipComment();
                continue;
            }
            // Only an underscore preceded by a blank can continue a line.
            if (c == u'_' && space_ && Continuation())
                continue;
            if (IsIdentStart(c)) {
                if (!Identifier())
                    return false;
                continue;
            }
            // A dot followed by a digit starts a number unless it directly follows an operand. "x
            // .5" holds the number 0.5, but in "a.5" the dot is member access.
            if (IsAsciiDigit(c) || (c == u'.' && pos_ + 1 < n_ && IsAsciiDigit(s_[pos_ + 1]) && !AfterOperand())) {
                if (!Number())
                    return false;
                continue;
            }
            switch (c.unicode()) {
            case u'"':
                if (!String())
                    return false;
                continue;
            case u'#':
                if (!DateLiteral())
                    return false;
                continue;
            case u'[':
                if (!BracketIdentifier())
                    return false;
                continue;
            case u'&':
                // &H and &O start hexadecimal and octal literals; any other & is string
                // concatenation.
                if (pos_ + 1 < n_ &&
                    (s_[pos_ + 1] == u'H' || s_[pos_ + 1] == u'h' || s_[pos_ + 1] == u'O' || s_[pos_ + 1] == u'o')) {
                    if (!RadixNumber())
                        return false;
                    continue;
                }
                Emit(TVbsTok::Amp, 1);
                continue;
            case u':': Emit(TVbsTok::Colon, 1); continue;
            case u'(': Emit(TVbsTok::LParen, 1); continue;
            case u')': Emit(TVbsTok::RParen, 1); continue;
            case u',': Emit(TVbsTok::Comma, 1); continue;
            case u'.': Emit(TVbsTok::Dot, 1); continue;
            case u'+': Emit(TVbsTok::Plus, 1); continue;
            case u'-': Emit(TVbsTok::Minus, 1); continue;
            case u'*': Emit(TVbsTok::Star, 1); continue;
            case u'/': Emit(TVbsTok::Slash, 1); continue;
            case u'\\': Emit(TVbsTok::Backslash, 1); continue;
            case u'^': Emit(TVbsTok::Caret, 1); continue;
            case u'=':
                // "=<" and "=>" are accepted as Le and Ge, just like "<=" and ">=".
                if (Next(u'<'))
                    Emit(TVbsTok::Le, 2);
                else if (Next(u'>'))
                    Emit(TVbsTok::Ge, 2);
                else
                    Emit(TVbsTok::Eq, 1);
                continue;
            case u'<':
                if (Next(u'>'))
                    Emit(TVbsTok::Ne, 2);
                else if (Next(u'='))
                    Emit(TVbsTok::Le, 2);
                else
                    Emit(TVbsTok::Lt, 1);
                continue;
            case u'>':
                if (Next(u'='))
                    Emit(TVbsTok::Ge, 2);
                else
                    Emit(TVbsTok::Gt, 1);
                continue;
            default: return Fail(kVbsInvalidCharacter, pos_);
            }
        }
        TVbsToken end;
        end.kind = TVbsTok::End;
        end.line = line_;
        // The End token carries the position just past the input, for errors about an unexpected
        // end.
        end.character = static_cast<int>(pos_ - lineStart_);
        out_.push_back(std::move(end));
        return true;
    }

private:
    // Looks one character past the current one, which is still at pos_.
    bool Next(char16_t c) const { return pos_ + 1 < n_ && s_[pos_ + 1] == c; }

    void NewLine()
    {
        ++line_;
        // pos_ already points past the line break, so columns on the new line start from 0.
        lineStart_ = pos_;
        space_ = false;
    }

    bool Fail(int number, qsizetype at)
    {
        error_.number = number;
        error_.line = line_;
        // Columns are zero-based offsets from the start of the current line.
        error_.character = static_cast<int>(at - lineStart_);
        return false;
    }

    TVbsToken& Push(TVbsTok kind, qsizetype begin)
    {
        TVbsToken t;
        t.kind = kind;
        // Each token records the blank before it and then clears it, so the flag only ever
        // describes the gap before the next token.
        t.spaceBefore = space_;
        t.line = line_;
        t.character = static_cast<int>(begin - lineStart_);
        out_.push_back(std::move(t));
        space_ = false;
        return out_.back();
    }

    void Emit(TVbsTok kind, int length)
    {
        Push(kind, pos_);
        pos_ += length;
    }

    // A token that ends an operand: a '.' after it is member access.
    bool AfterOperand() const
    {
        // A blank in between, or no earlier token, means the dot cannot be member access.
        if (out_.empty() || space_)
            return false;
        const TVbsTok k = out_.back().kind;
        return k == TVbsTok::Identifier || k == TVbsTok::RParen || k == TVbsTok::Literal;
    }

    void SkipComment()
    {
        while (pos_ < n_ && s_[pos_] != u'\r' && s_[pos_] != u'\n')
            ++pos_;
    }

    // " _" then blanks to the line end joins the next line to this one.
    bool Continuation()
    {
        // Only blanks may follow the underscore; anything else leaves it to be rejected. An
        // underscore at the very end of the input is also a continuation.
        qsizetype p = pos_ + 1;
        while (p < n_ && IsBlank(s_[p]))
            ++p;
        if (p < n_ && s_[p] != u'\r' && s_[p] != u'\n')
            return false;
        if (p < n_ && s_[p] == u'\r' && p + 1 < n_ && s_[p + 1] == u'\n')
            ++p;
        // Steps past the line break (both characters of a CRLF) and counts the line, but emits no
        // Newline token, which joins the two lines into one statement.
        pos_ = p < n_ ? p + 1 : p;
        ++line_;
        lineStart_ = pos_;
        // Treated as a blank, so the next token shows a space before it.
        space_ = true;
        return true;
    }

    bool Identifier()
    {
        const qsizetype begin = pos_;
        while (pos_ < n_ && IsIdentPart(s_[pos_]))
            ++pos_;
        // The limit is checked before building the text; the error points at the identifier's
        // start.
        if (pos_ - begin > kVbsMaxIdentifier)
            return Fail(kVbsIdentifierTooLong, begin);
        const QString text = s_.mid(begin, pos_ - begin);
        const QString key = text.toLower();
        // Rem is a comment only at the start of a statement, after a line break, a colon, Then or
        // Else. Anywhere else it is an ordinary identifier.
        if (key == QLatin1String("rem") && AtStatementStart()) {
            SkipComment();
            return true;
        }
        const auto it = KeywordTable().constFind(key);
        TVbsToken& t = Push(it == KeywordTable().constEnd() ? TVbsTok::Identifier : it.value(), begin);
        t.text = text;
        // text keeps the source casing for messages, while key is the lower-case form used for
        // lookups.
        t.key = key;
        return true;
    }

    bool AtStatementStart() const
    {
        if (out_.empty())
            return true;
        const TVbsTok k = out_.back().kind;
        return k == TVbsTok::Newline || k == TVbsTok::Colon || k == TVbsTok::Then || k == TVbsTok::Else;
    }

    bool BracketIdentifier()
    {
        const qsizetype begin = pos_++;
        // The bracketed name must close on the same line. Its text may hold any characters, and it
        // is never looked up as a keyword, so [End] is an identifier.
        while (pos_ < n_ && s_[pos_] != u']' && s_[pos_] != u'\r' && s_[pos_] != u'\n')
            ++pos_;
        if (pos_ >= n_ || s_[pos_] != u']')
            return Fail(kVbsExpectedCloseBracket, pos_);
        const QString text = s_.mid(begin + 1, pos_ - begin - 1);
        if (text.size() > kVbsMaxIdentifier)
            return Fail(kVbsIdentifierTooLong, begin);
        ++pos_;
        TVbsToken& t = Push(TVbsTok::Identifier, begin);
        t.text = text;
        t.key = text.toLower();
        return true;
    }

    bool Number()
    {
        const qsizetype begin = pos_;
        std::string digits;
        bool isFloat = false;
        // The digits go into an ASCII buffer for std::from_chars.
        while (pos_ < n_ && IsAsciiDigit(s_[pos_]))
            digits += static_cast<char>(s_[pos_++].unicode());
        if (pos_ < n_ && s_[pos_] == u'.') {
            isFloat = true;
            digits += '.';
            ++pos_;
            while (pos_ < n_ && IsAsciiDigit(s_[pos_]))
                digits += static_cast<char>(s_[pos_++].unicode());
        }
        if (pos_ < n_ && (s_[pos_] == u'e' || s_[pos_] == u'E')) {
            isFloat = true;
            digits += 'e';
            ++pos_;
            if (pos_ < n_ && (s_[pos_] == u'+' || s_[pos_] == u'-'))
                digits += static_cast<char>(s_[pos_++].unicode());
            // An exponent needs at least one digit: "1e" and "1e+" fail.
            if (pos_ >= n_ || !IsAsciiDigit(s_[pos_]))
                return Fail(kVbsInvalidNumber, begin);
            while (pos_ < n_ && IsAsciiDigit(s_[pos_]))
                digits += static_cast<char>(s_[pos_++].unicode());
        }
        // A letter, digit or underscore directly after the number, as in "12abc", ends the
        // statement with an error.
        if (pos_ < n_ && IsIdentPart(s_[pos_]))
            return Fail(kVbsExpectedEndOfStatement, pos_);
        // A leading-dot number gets a zero in front, so ".5" is parsed as "0.5".
        if (digits.front() == '.')
            digits.insert(digits.begin(), '0');
        double d = 0;
        const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), d);
        // Out-of-range or infinite values, as in 1e999, are invalid numbers.
        if (res.ec != std::errc() || !std::isfinite(d))
            return Fail(kVbsInvalidNumber, begin);
        TVbsToken& t = Push(TVbsTok::Literal, begin);
        t.text = s_.mid(begin, pos_ - begin);
        // Any dot or exponent, or a value above 2147483647, makes a Double. Otherwise 100 becomes
        // an Integer and 40000 a Long; "3000000000" becomes a Double.
        if (isFloat || d > 2147483647.0)
            t.value = TVbsValue::Double(d);
        else if (d <= 32767.0)
            t.value = TVbsValue::Integer(static_cast<int16_t>(d));
        else
            t.value = TVbsValue::Long(static_cast<int32_t>(d));
        return true;
    }

    bool RadixNumber()
    {
        const qsizetype begin = pos_;
        const bool hex = s_[pos_ + 1] == u'H' || s_[pos_ + 1] == u'h';
        pos_ += 2;
        uint64_t v = 0;
        int count = 0;
        while (pos_ < n_) {
            const QChar c = s_[pos_];
            int d = -1;
            if (IsAsciiDigit(c))
                d = c.unicode() - u'0';
            else if (hex && c.toUpper() >= u'A' && c.toUpper() <= u'F')
                d = c.toUpper().unicode() - u'A' + 10;
            // Reading stops at the first character that is not a digit of the radix. So "&O8"
            // reads no digits and fails.
            if (d < 0 || d >= (hex ? 16 : 8))
                break;
            v = v * (hex ? 16 : 8) + static_cast<uint64_t>(d);
            // Values beyond 32 bits are refused as soon as they overflow.
            if (v > 0xFFFFFFFFull)
                return Fail(kVbsInvalidNumber, begin);
            ++count;
            ++pos_;
        }
        if (count == 0)
            return Fail(kVbsInvalidNumber, begin);
        bool forceLong = false;
        // A trailing & forces a Long, as in &HFF& giving Long 255.
        if (pos_ < n_ && s_[pos_] == u'&') {
            forceLong = true;
            ++pos_;
        }
        if (pos_ < n_ && IsIdentPart(s_[pos_]))
            return Fail(kVbsExpectedEndOfStatement, pos_);
        TVbsToken& t = Push(TVbsTok::Literal, begin);
        t.text = s_.mid(begin, pos_ - begin);
        // Up to four hex digits are taken as a 16-bit pattern, so &HFFFF is Integer -1 while
        // &H10000 is Long 65536. &HFFFFFFFF is Long -1.
        if (!forceLong && v <= 0xFFFF)
            t.value = TVbsValue::Integer(static_cast<int16_t>(static_cast<uint16_t>(v)));
        else
            t.value = TVbsValue::Long(static_cast<int32_t>(static_cast<uint32_t>(v)));
        return true;
    }

    bool String()
    {
        const qsizetype begin = pos_++;
        QString value;
        for (;;) {
            // A string must close on its own line; the error points at the opening quote.
            if (pos_ >= n_ || s_[pos_] == u'\r' || s_[pos_] == u'\n')
                return Fail(kVbsUnterminatedString, begin);
            if (s_[pos_] == u'"') {
                // A doubled quote inside the string stands for one quote character.
                if (pos_ + 1 < n_ && s_[pos_ + 1] == u'"') {
                    value += u'"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            value += s_[pos_++];
        }
        // A string token carries only its value; text and key stay empty.
        TVbsToken& t = Push(TVbsTok::Literal, begin);
        t.value = TVbsValue::String(std::move(value));
        return true;
    }

    bool DateLiteral()
    {
        const qsizetype begin = pos_++;
        while (pos_ < n_ && s_[pos_] != u'#' && s_[pos_] != u'\r' && s_[pos_] != u'\n')
            ++pos_;
        if (pos_ >= n_ || s_[pos_] != u'#')
            return Fail(kVbsSyntax, begin);
        double d = 0;
        // The text between the # signs is handed to VbsParseDateLiteral; any refusal is a syntax
        // error at the opening #.
        if (!VbsParseDateLiteral(QStringView(s_).mid(begin + 1, pos_ - begin - 1), d))
            return Fail(kVbsSyntax, begin);
        ++pos_;
        TVbsToken& t = Push(TVbsTok::Literal, begin);
        t.value = TVbsValue::Date(d);
        return true;
    }

    // A reference to the caller's text, which must outlive the lexer, as it does inside
    // VbsTokenize.
    const QString& s_;
    const qsizetype n_;
    qsizetype pos_ = 0;
    qsizetype lineStart_ = 0;
    int line_;
    bool space_ = false;
    std::vector<TVbsToken>& out_;
    TVbsSyntaxError& error_;
};

}  // namespace

bool VbsTokenize(const QString& text, int startLine, std::vector<TVbsToken>& tokens, TVbsSyntaxError& error)
{
    tokens.clear();
    // Reserves about one token per three characters, so 300 characters reserve 108.
    tokens.reserve(static_cast<size_t>(text.size() / 3) + 8);
    return TLexer(text, startLine, tokens, error).Run();
}

QString VbsKeywordText(TVbsTok kind)
{
    // Returns the table's spelling; token kinds that are not keywords give an empty string.
    for (const TKeyword& k : kKeywords)
        if (k.kind == kind)
            return QString::fromLatin1(k.text);
    return QString();
}

}  // namespace lum
