/*
 * Writes an object tree as indented "object ... end" text and parses such text back into a tree.
 * TTextEncoder appends to one byte array and refuses any name, identifier or float that would read
 * back as something else. TTextDecoder walks a byte array with an index and a line counter,
 * throwing EParserError with the line on any syntax or range fault. Both sides share one value
 * syntax: the suffixes s, c, d and f mark Single, Currency, Date and Double, and the writer quotes
 * only printable ASCII, sending every other character as a #code. The stream reader parses the
 * remaining bytes and then moves the stream to just past the block.
 */
#include "framework/streams/text_form.h"

#include "framework/core/cp1252.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace lum {

namespace {

// Counted in UTF-16 units: a string longer than 64 units is split into pieces of 64, one piece per
// line.
constexpr int kStringLineLength = 64;  // characters of a string per line before "+"
constexpr int kBinaryLineLength = 32;  // bytes of a binary value per line
// Every written line ends in CR LF, which the reader counts as a single line.
const char kLineBreak[] = "\r\n";

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Form feeds and lone carriage returns are blanks too, skipped between tokens.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A name as the text form can carry it: an identifier, or identifiers joined
// by dots where dotted names are allowed (property paths, references).
bool IsTextIdent(const QString& s, bool dotted)
{
    // Example: "Font.Name" passes only when dotted is set. ".Name" and "Font..Name" fail because a
    // part may not start with a dot, and "Font." fails because it ends with atStart still true.
    // Any character above 0x7F fails, so the later toLatin1 loses nothing.
    if (s.isEmpty())
        return false;
    bool atStart = true;
    for (QChar qc : s) {
        const char16_t u = qc.unicode();
        if (u > 0x7F)
            return false;
        const char c = static_cast<char>(u);
        if (c == '.') {
            if (atStart || !dotted)
                return false;
            atStart = true;
        } else if (atStart ? IsIdentStart(c) : IsIdentChar(c)) {
            atStart = false;
        } else {
            return false;
        }
    }
    return !atStart;
}

// ---- writing

class TTextEncoder {
public:
    // The text built so far. Every method appends here and never rewrites earlier bytes.
    QByteArray out;

    void Object(const TStreamObject& o, int level)
    {
        Indent(level);
        // The flags pick the opening words. Inherited and inline together write both words, and
        // ffChildPos adds the bracketed position after the class.
        const bool both = (o.flags & ffInherited) && (o.flags & ffInline);
        if (both)
            out += "inherited inline ";
        else if (o.flags & ffInherited)
            out += "inherited ";
        else if (o.flags & ffInline)
            out += "inline ";
        else
            out += "object ";
        // An empty name writes only the class, which the reader takes as an unnamed component.
        if (!o.name.isEmpty())
            out += Name(o.name, "component name") + ": ";
        // After "inherited inline" a keyword would read as the class "inline".
        out += both ? Name(o.className, "class name", false, {"object", "inherited", "inline", "end"})
                    : Name(o.className, "class name");
        if (o.flags & ffChildPos)
            out += " [" + QByteArray::number(static_cast<qlonglong>(o.position)) + "]";
        out += kLineBreak;
        // Properties are written before children, one per line, one level deeper. The reader also
        // accepts them interleaved.
        for (const TStreamProperty& p : o.properties) {
            Indent(level + 1);
            Property(p, level + 1);
            out += kLineBreak;
        }
        for (const TStreamObject& child : o.children)
            Object(child, level + 1);
        Indent(level);
        out += "end";
        out += kLineBreak;
    }

    // afterEquals adds the single space that follows " =" for an inline value. List and collection
    // items pass false because Indent has already placed them.
    void Value(const TStreamValue& v, int level, bool afterEquals)
    {
        switch (v.kind) {
        case TStreamValueKind::Null: Inline("Null", afterEquals); break;
        case TStreamValueKind::Nil: Inline("nil", afterEquals); break;
        case TStreamValueKind::Boolean: Inline(v.integer ? "True" : "False", afterEquals); break;
        case TStreamValueKind::Integer: Inline(QByteArray::number(static_cast<qlonglong>(v.integer)), afterEquals); break;
        // Extended has no suffix, because a bare float reads back as Extended. FloatText therefore
        // must never yield text that looks like an integer.
        case TStreamValueKind::Extended: Inline(FloatText(v.real, false), afterEquals); break;
        case TStreamValueKind::Double: Inline(FloatText(v.real, false) + 'f', afterEquals); break;
        case TStreamValueKind::Date: Inline(FloatText(v.real, false) + 'd', afterEquals); break;
        case TStreamValueKind::Single: Inline(FloatText(v.real, true) + 's', afterEquals); break;
        case TStreamValueKind::Currency: Inline(CurrencyText(v.currency) + 'c', afterEquals); break;
        case TStreamValueKind::Ident:
            // Words the reader would take as Boolean, nil or Null are refused as identifiers, in
            // any case.
            Inline(Name(v.text, "identifier", true, {"True", "False", "nil", "Null"}), afterEquals);
            break;
        case TStreamValueKind::String: String(v.text, level, afterEquals); break;
        case TStreamValueKind::Set: {
            QByteArray s = "[";
            for (int i = 0; i < v.names.size(); ++i) {
                if (i)
                    s += ", ";
                s += Name(v.names[i], "set element");
            }
            Inline(s + "]", afterEquals);
            break;
        }
        // Each line holds 32 bytes as 64 upper-case hex digits, starting on a new line after the
        // brace. Example: 40 bytes give a line of 64 digits, then a line of 16, with the closing
        // brace right after the last digit. An empty value writes "{}".
        case TStreamValueKind::Binary: {
            if (afterEquals)
                out += ' ';
            out += '{';
            const QByteArray hex = v.bytes.toHex().toUpper();
            for (qsizetype i = 0; i < hex.size(); i += 2 * kBinaryLineLength) {
                out += kLineBreak;
                Indent(level);
                out += hex.mid(i, 2 * kBinaryLineLength);
            }
            out += '}';
            break;
        }
        // Items go one per line at level, and each item's own nested lines go one level deeper. An
        // empty list writes "()".
        case TStreamValueKind::List: {
            if (afterEquals)
                out += ' ';
            out += '(';
            for (const TStreamValue& item : v.items) {
                out += kLineBreak;
                Indent(level);
                Value(item, level + 1, false);
            }
            out += ')';
            break;
        }
        // Each item opens with "item" and an optional bracketed order, lists its properties one
        // level in, and closes with "end" at the item's level. The closing bracket follows the
        // last end directly.
        case TStreamValueKind::Collection: {
            if (afterEquals)
                out += ' ';
            out += '<';
            for (const TStreamCollectionItem& item : v.elements) {
                out += kLineBreak;
                Indent(level);
                out += "item";
                if (item.hasOrder)
                    out += " [" + QByteArray::number(static_cast<qlonglong>(item.order)) + "]";
                for (const TStreamProperty& p : item.properties) {
                    out += kLineBreak;
                    Indent(level + 1);
                    Property(p, level + 1);
                }
                out += kLineBreak;
                Indent(level);
                out += "end";
            }
            out += '>';
            break;
        }
        }
    }

private:
    // Two spaces per level.
    void Indent(int level) { out.append(2 * level, ' '); }

    void Property(const TStreamProperty& p, int level)
    {
        // These words are refused because the object reader would take them as a child component
        // or the closing end rather than a property.
        out += Name(p.name, "property name", true, {"object", "inherited", "inline", "end"});
        out += " =";
        // The value sits one level below its property, so continuation lines of long strings,
        // lists and binaries indent beneath it.
        Value(p.value, level + 1, true);
    }

    void Inline(const QByteArray& text, bool afterEquals)
    {
        if (afterEquals)
            out += ' ';
        out += text;
    }

    // Names and identifiers that would read back as something else are refused.
    static QByteArray Name(const QString& name, const char* what, bool dotted = false,
                           std::initializer_list<const char*> reserved = {})
    {
        // Fails on any name the reader could not tokenize back to the same name. Reserved words
        // are matched in any case, so "END" is refused like "end".
        bool ok = IsTextIdent(name, dotted);
        for (const char* word : reserved)
            ok = ok && name.compare(QLatin1String(word), Qt::CaseInsensitive) != 0;
        if (!ok)
            throw EWriteError(QStringLiteral("Cannot write %1 '%2' as text").arg(QLatin1String(what), name.left(40)));
        return name.toLatin1();
    }

    static QByteArray FloatText(double value, bool single)
    {
        // Infinities and NaN have no spelling that Number accepts, so they are refused.
        if (!std::isfinite(value))
            throw EWriteError(QStringLiteral("Cannot write the float value %1 as text").arg(value));
        char buf[64];
        // to_chars without a format gives the shortest text that reads back to the same value. For
        // Single it formats the float itself, so 0.1f is written as "0.1" rather than as the
        // double's longer digits.
        const auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                              : std::to_chars(buf, buf + sizeof buf, value);
        QByteArray s(buf, r.ptr - buf);
        // Example: 1e+20 becomes "1E20", 1e-05 keeps its sign as "1E-05", and 3 becomes "3.0".
        s.replace('e', 'E');
        s.replace("E+", "E");
        // A float always shows a point or an exponent, so it never reads back as an integer.
        if (!s.contains('.') && !s.contains('E'))
            s += ".0";
        return s;
    }

    static QByteArray CurrencyText(Currency c)
    {
        // scaled counts ten-thousandths. Example: 12500 gives the fraction "2500", trimmed to
        // "25", so "1.25". 30000 keeps one zero and gives "3.0". -5 gives "-0.0005".
        const bool negative = c.scaled < 0;
        // Through unsigned so the most negative value does not overflow.
        const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(c.scaled) : static_cast<uint64_t>(c.scaled);
        QByteArray fraction = QByteArray::number(static_cast<qulonglong>(magnitude % 10000)).rightJustified(4, '0');
        while (fraction.size() > 1 && fraction.endsWith('0'))
            fraction.chop(1);
        return (negative ? "-" : "") + QByteArray::number(static_cast<qulonglong>(magnitude / 10000)) + '.' + fraction;
    }

    // Printable ASCII goes inside quotes, with each quote doubled. Every other UTF-16 unit,
    // including 0x7F and above, becomes a decimal #code outside the quotes. Example: It's followed
    // by a line feed gives 'It''s'#10. Non-ASCII is never quoted because the reader decodes quoted
    // bytes as code page 1252.
    static QByteArray StringPiece(QStringView s)
    {
        if (s.isEmpty())
            return "''";
        QByteArray piece;
        bool quoted = false;
        for (QChar qc : s) {
            const char16_t u = qc.unicode();
            if (u >= 0x20 && u < 0x7F) {
                if (!quoted) {
                    piece += '\'';
                    quoted = true;
                }
                if (u == '\'')
                    piece += '\'';
                piece += static_cast<char>(u);
            } else {
                if (quoted) {
                    piece += '\'';
                    quoted = false;
                }
                piece += '#' + QByteArray::number(static_cast<uint>(u));
            }
        }
        if (quoted)
            piece += '\'';
        return piece;
    }

    // Example: a 130-unit string after " =" becomes three lines of 64, 64 and 2 units at level,
    // the first two ending in " +". A surrogate pair split between pieces still reads back whole,
    // since each half goes out as its own #code and the reader appends units as written.
    void String(const QString& s, int level, bool afterEquals)
    {
        if (s.size() <= kStringLineLength) {
            Inline(StringPiece(s), afterEquals);
            return;
        }
        // Long strings continue on the following lines, joined by "+"; inside a
        // list the pieces line up with the item.
        const int lineLevel = afterEquals ? level : level - 1;
        // Inside a list, the caller has already indented the item at level - 1, so the first piece
        // stays on that line and later pieces use the same indent.
        for (qsizetype i = 0; i < s.size(); i += kStringLineLength) {
            if (afterEquals || i > 0) {
                out += kLineBreak;
                Indent(lineLevel);
            }
            out += StringPiece(QStringView(s).mid(i, kStringLineLength));
            if (i + kStringLineLength < s.size())
                out += " +";
        }
    }
};

// ---- reading

class TTextDecoder {
public:
    // t_ is held by reference, so the text must outlive the decoder. A leading UTF-8 byte order
    // mark is skipped, and Offset counts those three bytes.
    TTextDecoder(const QByteArray& text, int firstLine) : t_(text), line_(firstLine)
    {
        if (t_.startsWith("\xEF\xBB\xBF"))
            i_ = 3;
    }

    // The byte index into the text, used to place the stream just past a parsed block.
    qsizetype Offset() const { return i_; }

    void SkipBlanks()
    {
        while (i_ < t_.size() && IsBlank(t_[i_])) {
            // LF counts a line, and CR counts only when no LF follows, so CR LF, LF and a lone CR
            // each count once.
            if (t_[i_] == '\n' || (t_[i_] == '\r' && (i_ + 1 >= t_.size() || t_[i_ + 1] != '\n')))
                ++line_;
            ++i_;
        }
    }

    // Parses the keyword, an optional "name:", the class and an optional [n], then properties and
    // children in any order up to "end", recursing one depth per child. Keywords match in any
    // case, while names keep their case.
    TStreamObject Object(int depth)
    {
        if (depth > kMaxStreamNesting)
            Fail(QStringLiteral("components nested too deeply"));
        SkipBlanks();
        TStreamObject o;
        // The end of text or a stray symbol fails here with the same message as a wrong keyword.
        if (!IsIdentStart(Peek()))
            Fail(QStringLiteral("'object' expected"));
        const QByteArray keyword = Word(false).toLower();
        if (keyword == "inherited") {
            o.flags |= ffInherited;
            if (InlineFollows())
                o.flags |= ffInline;
        } else if (keyword == "inline")
            o.flags |= ffInline;
        else if (keyword != "object")
            Fail(QStringLiteral("'object' expected"));
        SkipBlanks();
        const QByteArray first = Word(false);
        SkipBlanks();
        // A colon after the first word makes it the name and the next word the class. Otherwise
        // the first word is the class and the name stays empty.
        if (Peek() == ':') {
            ++i_;
            SkipBlanks();
            o.name = QString::fromLatin1(first);
            o.className = QString::fromLatin1(Word(false));
        } else {
            o.className = QString::fromLatin1(first);
        }
        SkipBlanks();
        if (Peek() == '[') {
            ++i_;
            o.flags |= ffChildPos;
            o.position = BracketedInteger();
        }
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail(QStringLiteral("'end' expected"));
            // The word is read first to classify it. For a child the index is rewound so the
            // child's own Object call reads the keyword. line_ needs no rewind, since a word never
            // spans a line break.
            const qsizetype mark = i_;
            const QByteArray word = Word(true);
            const QByteArray lower = word.toLower();
            if (lower == "end")
                break;
            if (lower == "object" || lower == "inherited" || lower == "inline") {
                i_ = mark;
                o.children.push_back(Object(depth + 1));
                continue;
            }
            // Any other word, dots allowed, is a property name, and its value is parsed at this
            // component's depth.
            o.properties.push_back(PropertyAfterName(word, depth));
        }
        return o;
    }

    // The first character picks the kind: a quote or # starts a string, a digit, sign or $ starts
    // a number, a letter starts a keyword or identifier, and a bracket starts a set, list, binary
    // or collection.
    TStreamValue Value(int depth)
    {
        if (depth > kMaxStreamNesting)
            Fail(QStringLiteral("values nested too deeply"));
        SkipBlanks();
        const char c = Peek();
        if (c == '\'' || c == '#')
            return TStreamValue::MakeString(StringValue());
        // A leading $ also goes to Number, which reads it as a hexadecimal integer.
        if (IsDigit(c) || c == '-' || c == '+' || c == '$')
            return Number();
        if (IsIdentStart(c)) {
            const QByteArray w = Word(true);
            const QByteArray lower = w.toLower();
            // True, False, nil and Null match in any case. Any other word, dots included, becomes
            // an identifier.
            if (lower == "true") return TStreamValue::MakeBoolean(true);
            if (lower == "false") return TStreamValue::MakeBoolean(false);
            if (lower == "nil") return TStreamValue::MakeNil();
            if (lower == "null") return TStreamValue::MakeNull();
            return TStreamValue::MakeIdent(QString::fromLatin1(w));
        }
        switch (c) {
        case '[': {
            ++i_;
            QStringList names;
            SkipBlanks();
            // An empty "[]" is accepted. Otherwise names are separated by commas with blanks
            // allowed around them, and a trailing comma fails because Word needs another name.
            if (Peek() == ']') {
                ++i_;
                return TStreamValue::MakeSet(names);
            }
            for (;;) {
                SkipBlanks();
                names << QString::fromLatin1(Word(false));
                SkipBlanks();
                const char d = Next();
                if (d == ']')
                    break;
                if (d != ',')
                    Fail(QStringLiteral("',' or ']' expected"));
            }
            return TStreamValue::MakeSet(names);
        }
        case '(': {
            ++i_;
            std::vector<TStreamValue> items;
            for (;;) {
                SkipBlanks();
                if (Peek() == ')') {
                    ++i_;
                    break;
                }
                // At the end of text Peek yields a zero byte, so this check is what stops an
                // unclosed list.
                if (AtEnd())
                    Fail(QStringLiteral("')' expected"));
                TStreamValue item = Value(depth + 1);
                if (item.kind == TStreamValueKind::Null)
                    Fail(QStringLiteral("Null is not allowed inside a list"));
                items.push_back(std::move(item));
            }
            return TStreamValue::MakeList(std::move(items));
        }
        case '{': {
            ++i_;
            QByteArray bytes;
            int high = -1;
            // Blanks may stand between any two digits, and digits pair up high nibble first.
            // Example: "{0A 1F}" gives the bytes 0x0A and 0x1F, while "{ABC}" fails on the odd
            // count. Next fails at the end of text, so a missing brace is caught.
            for (;;) {
                SkipBlanks();
                const char d = Next();
                if (d == '}')
                    break;
                const int h = HexDigit(d);
                if (h < 0)
                    Fail(QStringLiteral("hexadecimal digit or '}' expected"));
                if (high < 0) {
                    high = h;
                } else {
                    bytes.append(static_cast<char>((high << 4) | h));
                    high = -1;
                }
            }
            if (high >= 0)
                Fail(QStringLiteral("odd number of hexadecimal digits"));
            return TStreamValue::MakeBinary(bytes);
        }
        case '<': {
            ++i_;
            std::vector<TStreamCollectionItem> elements;
            for (;;) {
                SkipBlanks();
                if (Peek() == '>') {
                    ++i_;
                    break;
                }
                // Word fails first if no identifier stands here, for instance at the end of text.
                if (Word(false).toLower() != "item")
                    Fail(QStringLiteral("'item' expected"));
                TStreamCollectionItem item;
                SkipBlanks();
                if (Peek() == '[') {
                    ++i_;
                    item.hasOrder = true;
                    item.order = BracketedInteger();
                }
                // Properties run up to "end" and are parsed at depth + 1, so deeply nested
                // collections reach the nesting limit.
                for (;;) {
                    SkipBlanks();
                    const QByteArray word = Word(true);
                    if (word.toLower() == "end")
                        break;
                    item.properties.push_back(PropertyAfterName(word, depth + 1));
                }
                elements.push_back(std::move(item));
            }
            return TStreamValue::MakeCollection(std::move(elements));
        }
        default: break;
        }
        // Fail never returns, so no value is needed after it.
        Fail(AtEnd() ? QStringLiteral("value expected before the end") : QStringLiteral("value expected"));
    }

    [[noreturn]] void Fail(const QString& what) const
    {
        // line_ is the line of the current read position, counted from firstLine.
        throw EParserError(QStringLiteral("Line %1: %2").arg(line_).arg(what));
    }

private:
    bool AtEnd() const { return i_ >= t_.size(); }
    // A zero byte stands for the end of text, and no token test accepts it.
    char Peek() const { return AtEnd() ? '\0' : t_[i_]; }
    char Next()
    {
        if (AtEnd())
            Fail(QStringLiteral("unexpected end of text"));
        return t_[i_++];
    }

    QByteArray Word(bool dotted)
    {
        const qsizetype start = i_;
        if (!IsIdentStart(Peek()))
            Fail(QStringLiteral("identifier expected"));
        for (;;) {
            while (IsIdentChar(Peek()))
                ++i_;
            // A dot joins only when an identifier starts right after it, so "a.1" and "a." end the
            // word before the dot, while "Font.Name" is one word when dotted.
            if (dotted && Peek() == '.' && i_ + 1 < t_.size() && IsIdentStart(t_[i_ + 1])) {
                ++i_;
                continue;
            }
            break;
        }
        return t_.mid(start, i_ - start);
    }

    // A property's value stands at the depth of what holds it, as in the
    // binary form, so both forms refuse the same trees.
    TStreamProperty PropertyAfterName(const QByteArray& name, int depth)
    {
        TStreamProperty p;
        p.name = QString::fromLatin1(name);
        SkipBlanks();
        // Next fails at the end of text, so a name with nothing after it reports the end.
        if (Next() != '=')
            Fail(QStringLiteral("'=' expected after %1").arg(p.name));
        p.value = Value(depth);
        return p;
    }

    // After "inherited": whether "inline" follows as the second flag, and not
    // as the component name ("inherited inline: TFrame"), nor as the class of
    // an unnamed component whose properties, children or end come next.
    bool InlineFollows()
    {
        // Looks ahead, then rewinds both index and line unless both flags hold. "inherited inline
        // Frame1: TFrame" and "inherited inline TFrame" give true and stop after "inline".
        // "inherited inline: TFrame" gives false because a colon follows. So does "inherited
        // inline" followed by "Left = 0" or by "end", leaving "inline" as the class.
        const qsizetype mark = i_;
        const int markLine = line_;
        SkipBlanks();
        bool both = false;
        qsizetype afterInline = i_;
        int afterLine = line_;
        if (IsIdentStart(Peek()) && Word(false).toLower() == "inline") {
            afterInline = i_;
            afterLine = line_;
            SkipBlanks();
            if (IsIdentStart(Peek())) {
                const QByteArray next = Word(true).toLower();
                SkipBlanks();
                both = next != "end" && next != "object" && next != "inherited" && next != "inline" && Peek() != '=';
            }
        }
        i_ = both ? afterInline : mark;
        line_ = both ? afterLine : markLine;
        return both;
    }

    int64_t BracketedInteger()
    {
        SkipBlanks();
        const TStreamValue v = Number();
        // Number may return any kind, so a float or a suffixed value fails here, as does an
        // integer outside the signed 32-bit range.
        if (v.kind != TStreamValueKind::Integer || v.integer < INT32_MIN || v.integer > INT32_MAX)
            Fail(QStringLiteral("integer expected"));
        SkipBlanks();
        if (Next() != ']')
            Fail(QStringLiteral("']' expected"));
        return v.integer;
    }

    // Reads adjacent quoted runs and #codes into one string, then continues with the next piece
    // when a '+' follows after blanks. Example: 'ab'#13#10'cd' + 'ef' gives ab, CR, LF, then cdef.
    QString StringValue()
    {
        QString s;
        for (;;) {
            // Quoted runs and #n codes follow each other without blanks.
            for (;;) {
                const char c = Peek();
                if (c == '\'') {
                    ++i_;
                    QByteArray run;
                    for (;;) {
                        // A quoted run may not cross a line break, so a long string has to be
                        // split with '+'.
                        if (AtEnd() || t_[i_] == '\r' || t_[i_] == '\n')
                            Fail(QStringLiteral("unterminated string"));
                        if (t_[i_] == '\'') {
                            if (i_ + 1 < t_.size() && t_[i_ + 1] == '\'') {
                                run.append('\'');
                                i_ += 2;
                                continue;
                            }
                            ++i_;
                            break;
                        }
                        run.append(t_[i_++]);
                    }
                    // Each byte of the run is decoded as code page 1252, whatever encoding the
                    // text is otherwise in.
                    s += DecodeCp1252(run);
                } else if (c == '#') {
                    ++i_;
                    s += CharCode();
                } else {
                    break;
                }
            }
            // Without a '+', the index and line go back to just after the string, leaving the
            // blanks that followed for the caller.
            const qsizetype mark = i_;
            const int markLine = line_;
            SkipBlanks();
            if (Peek() == '+') {
                ++i_;
                SkipBlanks();
                if (Peek() != '\'' && Peek() != '#')
                    Fail(QStringLiteral("string expected after '+'"));
                continue;
            }
            i_ = mark;
            line_ = markLine;
            return s;
        }
    }

    // Reads decimal digits, or hexadecimal after '$'. The limit is checked after every digit, so
    // the accumulator stays below 0x10FFFF * 16 + 16 and cannot overflow. Example: #$1F600 gives a
    // surrogate pair, #233 a single unit.
    QString CharCode()
    {
        uint32_t code = 0;
        bool any = false;
        if (Peek() == '$') {
            ++i_;
            while (HexDigit(Peek()) >= 0) {
                code = code * 16 + static_cast<uint32_t>(HexDigit(t_[i_++]));
                any = true;
                if (code > 0x10FFFF)
                    Fail(QStringLiteral("character code out of range"));
            }
        } else {
            while (IsDigit(Peek())) {
                code = code * 10 + static_cast<uint32_t>(t_[i_++] - '0');
                any = true;
                if (code > 0x10FFFF)
                    Fail(QStringLiteral("character code out of range"));
            }
        }
        if (!any)
            Fail(QStringLiteral("character code expected after '#'"));
        // Codes up to $FFFF are UTF-16 units as written, lone surrogates included.
        if (code <= 0xFFFF)
            return QString(QChar(static_cast<char16_t>(code)));
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }

    // Reads an optional sign, then either $ with up to 16 hex digits or decimal digits with an
    // optional fraction and exponent, then an optional one-letter suffix. digits excludes the
    // sign, which is applied afterwards.
    TStreamValue Number()
    {
        const qsizetype start = i_;
        bool negative = false;
        if (Peek() == '-' || Peek() == '+') {
            negative = Peek() == '-';
            ++i_;
        }
        if (Peek() == '$') {
            ++i_;
            uint64_t v = 0;
            int digits = 0;
            while (HexDigit(Peek()) >= 0) {
                if (++digits > 16)
                    Fail(QStringLiteral("hexadecimal number too long"));
                v = v * 16 + static_cast<uint64_t>(HexDigit(t_[i_++]));
            }
            if (digits == 0)
                Fail(QStringLiteral("hexadecimal digit expected"));
            const int64_t s = static_cast<int64_t>(v);
            // Hexadecimal wraps through unsigned: "$FFFFFFFFFFFFFFFF" and "-$1" both give -1.
            return TStreamValue::MakeInteger(negative ? static_cast<int64_t>(0 - v) : s);
        }
        const qsizetype digitsStart = i_;
        while (IsDigit(Peek()))
            ++i_;
        if (i_ == digitsStart)
            Fail(QStringLiteral("number expected"));
        bool isFloat = false;
        if (Peek() == '.') {
            isFloat = true;
            ++i_;
            while (IsDigit(Peek()))
                ++i_;
        }
        // The E is taken as an exponent only when a digit follows it, after an optional sign.
        // Otherwise the letter falls to the suffix test, where "1E" fails as an invalid number.
        if ((Peek() == 'E' || Peek() == 'e') && i_ + 1 < t_.size() &&
            (IsDigit(t_[i_ + 1]) || ((t_[i_ + 1] == '+' || t_[i_ + 1] == '-') && i_ + 2 < t_.size() && IsDigit(t_[i_ + 2])))) {
            isFloat = true;
            i_ += 2;
            while (IsDigit(Peek()))
                ++i_;
        }
        const QByteArray digits = t_.mid(digitsStart, i_ - digitsStart);
        char suffix = 0;
        if (IsIdentStart(Peek())) {
            // OR with 0x20 lowers an ASCII letter, so S, C, D and F work too. A second letter
            // after the suffix, as in "5sx", fails.
            suffix = static_cast<char>(Peek() | 0x20);
            if (suffix != 's' && suffix != 'c' && suffix != 'd' && suffix != 'f')
                Fail(QStringLiteral("invalid number '%1'").arg(QString::fromLatin1(t_.mid(start, i_ - start + 1))));
            ++i_;
            if (IsIdentChar(Peek()))
                Fail(QStringLiteral("invalid number"));
        }
        // Without a point, exponent or suffix the text is an integer. Example:
        // "-9223372036854775808" has magnitude 2^63, which only a negative number may reach, and
        // it wraps to INT64_MIN.
        if (!isFloat && !suffix) {
            uint64_t magnitude = 0;
            const auto r = std::from_chars(digits.constData(), digits.constData() + digits.size(), magnitude);
            if (r.ec != std::errc() || magnitude > (negative ? uint64_t{1} << 63 : uint64_t{INT64_MAX}))
                Fail(QStringLiteral("integer out of range"));
            return TStreamValue::MakeInteger(negative ? static_cast<int64_t>(0 - magnitude)
                                                      : static_cast<int64_t>(magnitude));
        }
        // A suffix sets the kind even for a whole number: "5c" is currency 5 and "5d" is the date
        // 5.0.
        if (suffix == 'c')
            return TStreamValue::MakeCurrency(ParseCurrency(digits, negative));
        if (suffix == 's') {
            float f = 0;
            const auto r = std::from_chars(digits.constData(), digits.constData() + digits.size(), f);
            // Invalid and out-of-range texts fail with separate messages and are never stored.
            if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)
                Fail(QStringLiteral("invalid number"));
            if (r.ec == std::errc::result_out_of_range)
                Fail(QStringLiteral("number out of range"));
            return TStreamValue::MakeSingle(negative ? -f : f);
        }
        double d = 0;
        const auto r = std::from_chars(digits.constData(), digits.constData() + digits.size(), d);
        if (r.ec != std::errc())
            Fail(r.ec == std::errc::result_out_of_range ? QStringLiteral("number out of range")
                                                        : QStringLiteral("invalid number"));
        if (negative)
            d = -d;
        if (suffix == 'd')
            return TStreamValue::MakeDate(d);
        if (suffix == 'f')
            return TStreamValue::MakeDouble(d);
        // A float with no suffix is Extended, matching the writer's bare float text.
        return TStreamValue::MakeExtended(d);
    }

    // Exact decimal to ten-thousandths, rounding further digits ties-to-even.
    Currency ParseCurrency(const QByteArray& digits, bool negative)
    {
        // A currency with an exponent goes through a double rather than the exact decimal path
        // below.
        if (digits.contains('E') || digits.contains('e')) {
            double d = 0;
            std::from_chars(digits.constData(), digits.constData() + digits.size(), d);
            return Currency::FromDouble(negative ? -d : d);
        }
        const qsizetype dot = digits.indexOf('.');
        const QByteArray whole = dot < 0 ? digits : digits.left(dot);
        const QByteArray frac = dot < 0 ? QByteArray() : digits.mid(dot + 1);
        // 128 bits hold the whole part, which is checked against 2^64 after each digit, even after
        // the later multiplication by 10^4.
        unsigned __int128 scaled = 0;
        for (char c : whole) {
            scaled = scaled * 10 + static_cast<unsigned>(c - '0');
            if (scaled > (static_cast<unsigned __int128>(1) << 64))
                Fail(QStringLiteral("currency out of range"));
        }
        // Appends exactly four fraction digits, padding with zeros. Example: "1.23456" gives
        // 12345, and the fifth digit 6 rounds it to 12346. "0.00005" stays 0 because the tie goes
        // to even, while "0.00015" rounds up to 2.
        for (int k = 0; k < 4; ++k)
            scaled = scaled * 10 + (k < frac.size() ? static_cast<unsigned>(frac[k] - '0') : 0u);
        if (frac.size() > 4) {
            const int next = frac[4] - '0';
            bool rest = false;
            for (qsizetype k = 5; k < frac.size(); ++k)
                rest = rest || frac[k] != '0';
            if (next > 5 || (next == 5 && (rest || (scaled & 1))))
                ++scaled;
        }
        // The limit is 2^63 for a negative value, so INT64_MIN ten-thousandths can be read.
        const unsigned __int128 limit = negative ? (static_cast<unsigned __int128>(1) << 63)
                                                 : static_cast<unsigned __int128>(INT64_MAX);
        if (scaled > limit)
            Fail(QStringLiteral("currency out of range"));
        const uint64_t u = static_cast<uint64_t>(scaled);
        return Currency::FromScaled(negative ? static_cast<int64_t>(0 - u) : static_cast<int64_t>(u));
    }

    const QByteArray& t_;
    // Current byte index into t_. line_ is the line at that index.
    qsizetype i_ = 0;
    int line_ = 1;
};

}  // namespace

// Renders one tree from indent level 0. Any EWriteError from a name or float propagates, and
// nothing is returned.
QByteArray WriteTextForm(const TStreamObject& object)
{
    TTextEncoder e;
    e.Object(object, 0);
    return e.out;
}

void WriteTextForm(TStream& stream, const TStreamObject& object)
{
    stream.WriteBytes(WriteTextForm(object));
}

// Formats one value with no leading space. Nested list and binary lines indent from level 1, and
// long string pieces from level 0.
QByteArray FormatTextValue(const TStreamValue& value)
{
    TTextEncoder e;
    e.Value(value, 1, false);
    return e.out;
}

// Parses one block from the start of the text, counting lines from 1. Text after the block and its
// trailing blanks is not examined.
TStreamObject ReadTextForm(const QByteArray& text)
{
    TTextDecoder d(text, 1);
    TStreamObject o = d.Object(0);
    d.SkipBlanks();
    return o;
}

// Reads all remaining bytes at once. On success the stream stands after the block and its trailing
// blanks, ready for the next block. On any failure it is rewound to where it was.
TStreamObject ReadTextForm(TStream& stream, int firstLine)
{
    const int64_t start = stream.Position();
    const QByteArray text = stream.ReadBytes(stream.Remaining());
    TTextDecoder d(text, firstLine);
    try {
        TStreamObject o = d.Object(0);
        d.SkipBlanks();
        // Offset is a byte index into text, which began at start, so the sum is the stream
        // position just past what was parsed.
        stream.SetPosition(start + d.Offset());
        return o;
    } catch (...) {
        stream.SetPosition(start);
        throw;
    }
}

}  // namespace lum
