#include "framework/richedit/rtf_reader.h"

#include "framework/core/cp1252.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>

namespace lum {

// Only the exact prefix counts: leading blanks or a byte order mark make the input plain text.
bool IsRtf(QByteArrayView bytes) { return bytes.startsWith("{\\rtf"); }
bool IsRtf(QStringView text) { return text.startsWith(QLatin1String("{\\rtf")); }

// Maps a font's \fcharset number to a code page for decoding its bytes. A result of 0 means the
// charset brings no code page of its own, so CodePage and FontNameBytes fall back to the
// document's code page.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    default: return 0;  // ANSI, default, symbol and the rest: the document's code page
    }
}

// Code page 1252, and 0 or below (none known), go through the CP1252 decoder. Other pages become a
// codec name for QStringDecoder: IBM names for the four DOS pages listed, windows-N for the rest.
// A name the codecs do not know also falls back to CP1252 instead of failing.
QString DecodeCodePage(QByteArrayView bytes, int codePage)
{
    if (codePage == 1252 || codePage <= 0)
        return DecodeCp1252(bytes);
    QByteArray name;
    switch (codePage) {
    case 932: name = "Shift_JIS"; break;
    case 936: name = "GBK"; break;
    case 949: name = "windows-949"; break;
    case 950: name = "Big5"; break;
    case 10000: name = "macintosh"; break;
    case 437:
    case 850:
    case 852:
    case 866: name = "IBM" + QByteArray::number(codePage); break;
    default: name = "windows-" + QByteArray::number(codePage); break;
    }
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return DecodeCp1252(bytes);
    return decoder.decode(bytes);
}

namespace {

// The control words the reader acts on.
enum class TWord {
    Rtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    Bin,
    FontTable,
    ColorTable,
    Red,
    Green,
    Blue,
    Pict,
    ShpPict,
    NonShpPict,
    SkipDest,
    Field,
    FldRslt,
    Pard,
    Pn,
    PnLvlBlt,
    Par,
    Sect,
    Page,
    PageBb,
    Line,
    Tab,
    Cell,
    Row,
    Ql,
    Qr,
    Qc,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Sl,
    SlMult,
    Tx,
    Plain,
    F,
    Fs,
    FCharset,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Cf,
    Highlight,
    Cb,
    PngBlip,
    JpegBlip,
    DibBitmap,
    OtherBlip,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    Char,  // a word that stands for one character
};

// A table entry: the word's kind and, for TWord::Char, the UTF-16 character it inserts (0
// otherwise).
struct TWordInfo {
    TWord word;
    char16_t ch = 0;
};

// Built once, on first use, as a function-local static. The keys are string literals, so the
// string_view keys stay valid for the program's life. Several words share a kind: nestcell with
// cell, nestrow with row, striked with strike, and every underline variant with ul. Every listed
// destination maps to SkipDest.
const std::unordered_map<std::string_view, TWordInfo>& Words()
{
    static const std::unordered_map<std::string_view, TWordInfo> words = [] {
        std::unordered_map<std::string_view, TWordInfo> w{
            {"rtf", {TWord::Rtf}},
            {"ansi", {TWord::Ansi}},
            {"mac", {TWord::Mac}},
            {"pc", {TWord::Pc}},
            {"pca", {TWord::Pca}},
            {"ansicpg", {TWord::AnsiCpg}},
            {"deff", {TWord::Deff}},
            {"uc", {TWord::Uc}},
            {"u", {TWord::U}},
            {"bin", {TWord::Bin}},
            {"fonttbl", {TWord::FontTable}},
            {"colortbl", {TWord::ColorTable}},
            {"red", {TWord::Red}},
            {"green", {TWord::Green}},
            {"blue", {TWord::Blue}},
            {"pict", {TWord::Pict}},
            {"shppict", {TWord::ShpPict}},
            {"nonshppict", {TWord::NonShpPict}},
            {"field", {TWord::Field}},
            {"fldrslt", {TWord::FldRslt}},
            {"pard", {TWord::Pard}},
            {"pn", {TWord::Pn}},
            {"pnlvlblt", {TWord::PnLvlBlt}},
            {"par", {TWord::Par}},
            {"sect", {TWord::Sect}},
            {"page", {TWord::Page}},
            {"pagebb", {TWord::PageBb}},
            {"line", {TWord::Line}},
            {"tab", {TWord::Tab}},
            {"cell", {TWord::Cell}},
            {"nestcell", {TWord::Cell}},
            {"row", {TWord::Row}},
            {"nestrow", {TWord::Row}},
            {"ql", {TWord::Ql}},
            {"qr", {TWord::Qr}},
            {"qc", {TWord::Qc}},
            {"qj", {TWord::Qj}},
            {"li", {TWord::Li}},
            {"ri", {TWord::Ri}},
            {"fi", {TWord::Fi}},
            {"sb", {TWord::Sb}},
            {"sa", {TWord::Sa}},
            {"sl", {TWord::Sl}},
            {"slmult", {TWord::SlMult}},
            {"tx", {TWord::Tx}},
            {"plain", {TWord::Plain}},
            {"f", {TWord::F}},
            {"fs", {TWord::Fs}},
            {"fcharset", {TWord::FCharset}},
            {"b", {TWord::B}},
            {"i", {TWord::I}},
            {"ul", {TWord::Ul}},
            {"ulnone", {TWord::UlNone}},
            {"strike", {TWord::Strike}},
            {"striked", {TWord::Strike}},
            {"cf", {TWord::Cf}},
            {"highlight", {TWord::Highlight}},
            {"cb", {TWord::Cb}},
            {"chcbpat", {TWord::Cb}},
            {"pngblip", {TWord::PngBlip}},
            {"jpegblip", {TWord::JpegBlip}},
            {"dibitmap", {TWord::DibBitmap}},
            {"wmetafile", {TWord::OtherBlip}},
            {"emfblip", {TWord::OtherBlip}},
            {"macpict", {TWord::OtherBlip}},
            {"wbitmap", {TWord::OtherBlip}},
            {"pmmetafile", {TWord::OtherBlip}},
            {"picwgoal", {TWord::PicWGoal}},
            {"pichgoal", {TWord::PicHGoal}},
            {"picscalex", {TWord::PicScaleX}},
            {"picscaley", {TWord::PicScaleY}},
            {"emdash", {TWord::Char, 0x2014}},
            {"endash", {TWord::Char, 0x2013}},
            {"bullet", {TWord::Char, 0x2022}},
            {"lquote", {TWord::Char, 0x2018}},
            {"rquote", {TWord::Char, 0x2019}},
            {"ldblquote", {TWord::Char, 0x201C}},
            {"rdblquote", {TWord::Char, 0x201D}},
            {"emspace", {TWord::Char, 0x2003}},
            {"enspace", {TWord::Char, 0x2002}},
            {"qmspace", {TWord::Char, 0x2005}},
            {"zwj", {TWord::Char, 0x200D}},
            {"zwnj", {TWord::Char, 0x200C}},
        };
        // Underline kinds all underline.
        for (std::string_view kind :
             {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd", "ulthdash",
              "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            w.emplace(kind, TWordInfo{TWord::Ul});
        // Destinations whose text is not part of the document.
        for (std::string_view dest : {"stylesheet",
                                      "info",
                                      "header",
                                      "headerl",
                                      "headerr",
                                      "headerf",
                                      "footer",
                                      "footerl",
                                      "footerr",
                                      "footerf",
                                      "footnote",
                                      "annotation",
                                      "fldinst",
                                      "pntext",
                                      "object",
                                      "listtable",
                                      "listoverridetable",
                                      "rsidtbl",
                                      "revtbl",
                                      "filetbl",
                                      "generator",
                                      "xmlnstbl",
                                      "latentstyles",
                                      "themedata",
                                      "colorschememapping",
                                      "datastore",
                                      "pgdsctbl",
                                      "template",
                                      "userprops",
                                      "docvar",
                                      "shp",
                                      "shpinst",
                                      "shptxt",
                                      "txe",
                                      "tc",
                                      "xe",
                                      "atnid",
                                      "atnauthor",
                                      "private",
                                      "mmathPr",
                                      "bkmkstart",
                                      "bkmkend",
                                      "fchars",
                                      "lchars",
                                      "pgptbl",
                                      "listpicture",
                                      "wgrffmtfilter",
                                      "themelang",
                                      "defchp",
                                      "defpap",
                                      "panose",
                                      "falt",
                                      "fname",
                                      "ftnsep",
                                      "ftnsepc",
                                      "ftncn",
                                      "aftnsep",
                                      "aftnsepc",
                                      "aftncn"})
            w.emplace(dest, TWordInfo{TWord::SkipDest});
        return w;
    }();
    return words;
}

// Numbering: a paragraph's numbering (\pn), of which a bullet is kept.
enum class TDest { Text, FontTable, ColorTable, Picture, Numbering, Skip };

// One font table entry: its face, already decoded and trimmed, and its \fcharset, clamped to
// 0..255.
struct TFontDef {
    QString face;
    int charset = 0;
};

struct TState {
    TDest dest = TDest::Text;
    TRichCharFormat chr;
    int font = -1;
    TRichParaFormat para;
    int uc = 1;
};

// Parameters are clamped symmetrically, so -kMaxParam stays representable.
constexpr int kMaxParam = std::numeric_limits<int>::max();
constexpr int kMaxLength = 31680;  // 22 inches in twips: indents, spacing, tabs

// data_ points into the caller's bytes, which must outlive Run. Run moves the document out, so a
// parser serves one Run.
class TRtfParser {
public:
    // The starting state already holds the plain format built from defaults. No font table is
    // known yet, so it keeps the default face.
    TRtfParser(QByteArrayView rtf, const TRichCharFormat& defaults)
        : data_(reinterpret_cast<const uint8_t*>(rtf.data())), size_(static_cast<size_t>(rtf.size())),
          defaults_(defaults)
    {
        state_.chr = PlainFormat();
    }

    // Braces, backslashes and other bytes are dispatched one at a time. Bare CR and LF are
    // ignored, while a tab byte is a tab character. The loop stops at the end of input or once the
    // outermost group closes, so anything after the final brace is ignored.
    TRichDocument Run()
    {
        while (pos_ < size_ && !done_) {
            const uint8_t c = data_[pos_];
            if (c == '{') {
                ++pos_;
                OpenGroup();
            } else if (c == '}') {
                ++pos_;
                CloseGroup();
            } else if (c == '\\') {
                ++pos_;
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                ++pos_;
                if (c == '\t')
                    AppendChar(u'\t');
                else
                    TextByte(c);
            }
        }
        // A document cut short closes what it left open: its picture or font
        // table still counts.
        while (overflow_ > 0 || !stack_.empty())
            CloseGroup();
        // Text and a paragraph still pending after every group is closed (input without braces,
        // for instance) are kept.
        FlushText();
        if (!paragraph_.runs.empty())
            EndParagraph();
        document_.Normalize();
        return std::move(document_);
    }

private:
    // ---- groups

    void OpenGroup()
    {
        // Pending text is flushed before the state is saved, so it keeps the format it was read
        // in.
        FlushText();
        // Past kMaxRtfDepth levels no state is pushed. overflow_ counts the extra levels, Skipping
        // drops everything inside them, and their closing braces only count back down.
        if (stack_.size() >= static_cast<size_t>(kMaxRtfDepth)) {
            ++overflow_;
            return;
        }
        stack_.push_back(state_);
        ucSkip_ = 0;
    }

    void CloseGroup()
    {
        FlushText();
        ucSkip_ = 0;
        // Overflowed levels close first, matching the unpushed opens in reverse.
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty())
            return;  // a stray closing brace
        // Runs while state_ still holds the group being left and stack_.back() holds its parent,
        // which EndDestination compares against.
        EndDestination();
        // A stack of size 1 means the group being closed is the outermost. Its paragraph is ended
        // before state_ is restored to the outer state.
        if (stack_.size() == 1 && !paragraph_.runs.empty())
            EndParagraph();  // the last paragraph keeps the format it was written in
        state_ = std::move(stack_.back());
        stack_.pop_back();
        if (stack_.empty())
            done_ = true;  // the document's own group is closed
    }

    // The font table's last entry may lack a closing ';', so it is finished here. A picture ends
    // only when the parent is not a picture, so a nested non-skipped group inside \pict does not
    // end it early. stack_ is not empty here, because CloseGroup returns first on an empty stack.
    void EndDestination()
    {
        if (state_.dest == TDest::FontTable)
            EndFontName();
        if (state_.dest == TDest::Picture && stack_.back().dest != TDest::Picture)
            EndPicture();
    }

    // True inside overflowed groups, where state_ still holds the last pushed state, and inside
    // skipped destinations.
    bool Skipping() const { return overflow_ > 0 || state_.dest == TDest::Skip; }

    // ---- text

    TRichCharFormat PlainFormat() const
    {
        // Starts from defaults_, resets the styles and colours, and takes the \deff font once the
        // table has it. The size is always 24 half-points, whatever defaults_ says.
        TRichCharFormat f = defaults_;
        f.bold = f.italic = f.underline = f.strike = false;
        f.color = clDefault;
        f.highlight = clNone;
        f.halfPoints = 24;
        if (auto it = fonts_.find(deff_); it != fonts_.end()) {
            f.face = it->second.face;
            f.charset = static_cast<uint8_t>(it->second.charset);
        }
        return f;
    }

    // The current font, or \deff when no \f was seen, decides when its charset maps to a code
    // page. Otherwise the page from \ansi, \mac, \pc, \pca or \ansicpg applies, 1252 until set.
    // Example: a font with \fcharset204 gives 1251 even under \ansicpg1252.
    int CodePage() const
    {
        if (auto it = fonts_.find(state_.font >= 0 ? state_.font : deff_); it != fonts_.end())
            if (const int cp = CodePageOfCharset(it->second.charset))
                return cp;
        return codePage_;
    }

    void TextByte(uint8_t c)
    {
        if (Skipping())
            return;
        switch (state_.dest) {
        case TDest::Text:
            if (ucSkip_ > 0) {
                --ucSkip_;
                return;
            }
            // Bytes are only buffered: decoding waits for FlushBytes, so a multi-byte code page
            // sees whole characters spread over several \' escapes.
            bytes_.append(static_cast<char>(c));
            return;
        // A ';' closes the entry. The name's bytes are decoded later with the entry's own charset.
        case TDest::FontTable:
            if (ucSkip_ > 0)
                --ucSkip_;
            else if (c == ';')
                EndFontName();
            else
                fontName_.append(static_cast<char>(c));
            return;
        case TDest::ColorTable:
            // Each ';' appends one entry, so index 0 is whatever came before the first ';'. An
            // entry with no \red, \green or \blue becomes clDefault. Red packs into the low byte:
            // \red255\green0\blue0; gives 0x0000FF.
            if (c == ';') {
                colors_.push_back(colorSet_ ? static_cast<TColor>(red_ | (green_ << 8) | (blue_ << 16)) : clDefault);
                red_ = green_ = blue_ = 0;
                colorSet_ = false;
            }
            return;
        // Outside \bin data a picture's content is hex digits; PictureHex ignores any other byte.
        case TDest::Picture: PictureHex(c); return;
        case TDest::Numbering:
        case TDest::Skip: return;
        }
    }

    void AppendChar(char16_t ch)
    {
        if (Skipping() || state_.dest != TDest::Text)
            return;
        FlushBytes();
        text_ += QChar(ch);
    }

    void FlushBytes()
    {
        // \f, \plain and group boundaries flush before they change the font, so buffered bytes are
        // decoded with the font they were written in.
        if (bytes_.isEmpty())
            return;
        text_ += DecodeCodePage(bytes_, CodePage());
        bytes_.clear();
    }

    // The text read so far becomes a run in the current format.
    void FlushText()
    {
        FlushBytes();
        if (text_.isEmpty())
            return;
        // The run takes the character format in force now. This is why the format-changing words
        // call FlushText before they alter state_.chr.
        paragraph_.runs.push_back(TRichRun{Sanitized(text_), state_.chr, nullptr});
        text_.clear();
    }

    // Lone surrogates become replacement characters; control characters
    // other than the tab and the line break are dropped.
    static QString Sanitized(const QString& text)
    {
        // Example: a high surrogate followed by 'A' becomes U+FFFD then 'A'. A lone low surrogate
        // also becomes U+FFFD, and a NUL or CR is removed.
        QString out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // A valid pair is copied as two units, and i steps past its low half.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
            } else if (c.isSurrogate()) {
                out += QChar(QChar::ReplacementCharacter);
            } else if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == kRichLineBreak) {
                out += c;
            }
        }
        return out;
    }

    // Takes the paragraph format in force at the paragraph mark, not the one at the paragraph's
    // start. A pending \page adds a page break before it. An empty paragraph, as from \par\par, is
    // still appended.
    void EndParagraph()
    {
        FlushText();
        paragraph_.format = state_.para;
        paragraph_.format.pageBreakBefore = paragraph_.format.pageBreakBefore || pendingPageBreak_;
        pendingPageBreak_ = false;
        document_.Paragraphs().push_back(std::move(paragraph_));
        paragraph_ = TRichParagraph{};
    }

    // ---- control words

    static bool IsAlpha(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    // -1 marks a non-hex byte. PictureHex then drops the byte, and ControlSymbol drops the \'
    // escape.
    static int Hex(uint8_t c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void ControlWord()
    {
        // pos_ is just past the backslash; a backslash at the very end of input is ignored.
        if (pos_ >= size_)
            return;
        const uint8_t first = data_[pos_];
        // A non-letter makes a control symbol, consumed as one byte.
        if (!IsAlpha(first)) {
            ++pos_;
            ControlSymbol(first);
            return;
        }
        const size_t start = pos_;
        while (pos_ < size_ && IsAlpha(data_[pos_]))
            ++pos_;
        const std::string_view name(reinterpret_cast<const char*>(data_ + start), pos_ - start);
        bool hasParam = false;
        int64_t param = 0;
        bool negative = false;
        // A '-' counts only when a digit follows. In \li-x, the word has no parameter and '-'
        // stays as text.
        if (pos_ < size_ && data_[pos_] == '-' && pos_ + 1 < size_ && data_[pos_ + 1] >= '0' &&
            data_[pos_ + 1] <= '9') {
            negative = true;
            ++pos_;
        }
        while (pos_ < size_ && data_[pos_] >= '0' && data_[pos_] <= '9') {
            hasParam = true;
            // Digits beyond 2^40 are still consumed but no longer added, so a long digit string
            // cannot overflow int64 before the clamp.
            if (param < int64_t(1) << 40)
                param = param * 10 + (data_[pos_] - '0');
            ++pos_;
        }
        // One space ends the word and is consumed; any further spaces are text.
        if (pos_ < size_ && data_[pos_] == ' ')
            ++pos_;
        if (negative)
            param = -param;
        // Example: \fs99999999999 is clamped here to INT_MAX, then cut again by the word's own
        // clamp.
        const int value = static_cast<int>(std::clamp<int64_t>(param, -kMaxParam, kMaxParam));
        Word(name, hasParam, value);
    }

    void ControlSymbol(uint8_t c)
    {
        switch (c) {
        case '\\':
        case '{':
        // Escaped braces and backslash are literal bytes, buffered with the text around them.
        case '}': TextByte(c); return;
        case '~': AppendSymbol(0x00A0); return;
        case '-': AppendSymbol(0x00AD); return;
        case '_': AppendSymbol(0x2011); return;
        // \* only marks the next control word; Word reads it and clears it.
        case '*': starred_ = true; return;
        case '\r':
        case '\n':
            // A backslash before CR or LF is a paragraph mark, like \par.
            if (!Skipping() && state_.dest == TDest::Text)
                EndParagraph();
            return;
        case '\'': {
            const int hi = pos_ < size_ ? Hex(data_[pos_]) : -1;
            if (hi < 0)
                return;  // a cut escape is dropped
            ++pos_;
            const int lo = pos_ < size_ ? Hex(data_[pos_]) : -1;
            if (lo < 0)
                return;
            ++pos_;
            TextByte(static_cast<uint8_t>(hi * 16 + lo));
            return;
        }
        default: return;  // formula and index marks, unknown symbols
        }
    }

    void AppendSymbol(char16_t ch)
    {
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        AppendChar(ch);
    }

    void Word(std::string_view name, bool hasParam, int value)
    {
        const auto it = Words().find(name);
        // The \* mark belongs to this word alone and is cleared whatever the word is.
        const bool starred = starred_;
        starred_ = false;
        if (it == Words().end()) {
            // Unknown words are ignored; an unknown destination marked with
            // \* is skipped whole.
            if (starred)
                state_.dest = TDest::Skip;
            return;
        }
        const TWord word = it->second.word;
        // \bin is handled even while skipping, because its bytes must be stepped over in any
        // destination. Without a parameter it steps over nothing.
        if (word == TWord::Bin) {
            Binary(hasParam ? value : 0);
            return;
        }
        if (Skipping())
            return;
        if (word != TWord::U)
            ucSkip_ = 0;
        // Under \* only the destinations the reader knows open normally. Any other starred known
        // word skips the rest of its group.
        if (starred && word != TWord::ShpPict && word != TWord::Pict && word != TWord::FontTable &&
            word != TWord::ColorTable && word != TWord::FldRslt && word != TWord::Pn) {
            state_.dest = TDest::Skip;
            return;
        }
        if (word == TWord::U) {
            Unicode(value);
            return;
        }
        // A toggle with no parameter or a nonzero one turns on; \b0 turns off.
        const bool on = !hasParam || value != 0;
        TRichCharFormat& chr = state_.chr;
        TRichParaFormat& para = state_.para;
        // Inside tables and pictures, words go to their own handlers. Only the text destination
        // reaches the formatting switch, so \b inside \fonttbl does nothing.
        switch (state_.dest) {
        case TDest::FontTable: FontTableWord(word, value); return;
        case TDest::ColorTable: ColorTableWord(word, value); return;
        case TDest::Picture: PictureWord(word, hasParam, value); return;
        case TDest::Numbering:
            // The paragraph the numbering group stands in is the group's parent.
            if (word == TWord::PnLvlBlt && !stack_.empty() && stack_.back().dest == TDest::Text)
                stack_.back().para.bullet = true;
            return;
        case TDest::Skip: return;
        case TDest::Text: break;
        }
        switch (word) {
        // These set the document's code page, used by fonts whose charset gives none.
        case TWord::Ansi: codePage_ = 1252; break;
        case TWord::Mac: codePage_ = 10000; break;
        case TWord::Pc: codePage_ = 437; break;
        case TWord::Pca: codePage_ = 850; break;
        case TWord::AnsiCpg:
            if (hasParam && value > 0)
                codePage_ = value;
            break;
        // Only the index is recorded here. Its face applies once the table defines it
        // (EndFontName) or at \plain.
        case TWord::Deff: deff_ = value; break;
        // The count belongs to the group and is restored when it closes; it is held to 0..16.
        case TWord::Uc: state_.uc = std::clamp(value, 0, 16); break;
        // Each destination word flushes pending text first, then redirects the rest of its group.
        // Closing the group restores the previous destination.
        case TWord::FontTable:
            FlushText();
            state_.dest = TDest::FontTable;
            break;
        case TWord::ColorTable:
            FlushText();
            state_.dest = TDest::ColorTable;
            break;
        // A new picture starts with no kind, no unsupported mark and no pending hex digit.
        case TWord::Pict:
            FlushText();
            state_.dest = TDest::Picture;
            picture_ = TRichPicture{};
            pictureKnown_ = false;
            pictureUnsupported_ = false;
            nibble_ = -1;
            break;
        case TWord::Pn:
            FlushText();
            state_.dest = TDest::Numbering;
            break;
        // Only the \shppict copy of a picture is read; \nonshppict is skipped like the other
        // ignored destinations.
        case TWord::NonShpPict:
        case TWord::SkipDest:
            FlushText();
            state_.dest = TDest::Skip;
            break;
        // \pard resets the whole paragraph format to TRichParaFormat defaults, tabs included.
        case TWord::Pard: para = TRichParaFormat{}; break;
        // \sect and \row end the paragraph like \par. Table cells are read as tab-separated text,
        // since \cell appends a tab.
        case TWord::Par:
        case TWord::Sect:
        case TWord::Row: EndParagraph(); break;
        // Ends the current paragraph only if it has runs, then marks the next paragraph to start a
        // page. Two \page in a row give one break.
        case TWord::Page:
            FlushText();
            if (!paragraph_.runs.empty())
                EndParagraph();
            pendingPageBreak_ = true;
            break;
        case TWord::PageBb: para.pageBreakBefore = on; break;
        // A break inside the paragraph, stored as kRichLineBreak.
        case TWord::Line: AppendChar(kRichLineBreak.unicode()); break;
        case TWord::Tab:
        case TWord::Cell: AppendChar(u'\t'); break;
        case TWord::Ql: para.align = TRichAlign::Left; break;
        case TWord::Qr: para.align = TRichAlign::Right; break;
        case TWord::Qc: para.align = TRichAlign::Center; break;
        case TWord::Qj: para.align = TRichAlign::Justify; break;
        case TWord::Li: para.leftIndent = std::clamp(value, -kMaxLength, kMaxLength); break;
        case TWord::Ri: para.rightIndent = std::clamp(value, -kMaxLength, kMaxLength); break;
        case TWord::Fi: para.firstIndent = std::clamp(value, -kMaxLength, kMaxLength); break;
        case TWord::Sb: para.spaceBefore = std::clamp(value, 0, kMaxLength); break;
        case TWord::Sa: para.spaceAfter = std::clamp(value, 0, kMaxLength); break;
        case TWord::Sl: para.lineSpacing = std::clamp(value, -kMaxLength, kMaxLength); break;
        case TWord::SlMult: para.lineMultiple = on; break;
        // Tab stops stay sorted and unique, at most kMaxRtfTabs. A repeated \tx360 is ignored.
        case TWord::Tx: {
            const int tab = std::clamp(value, 0, kMaxLength);
            auto at = std::lower_bound(para.tabs.begin(), para.tabs.end(), tab);
            if ((at == para.tabs.end() || *at != tab) && para.tabs.size() < static_cast<size_t>(kMaxRtfTabs))
                para.tabs.insert(at, tab);
            break;
        }
        case TWord::Plain:
            FlushText();
            chr = PlainFormat();
            // The font becomes \deff explicitly, so CodePage follows the default font from here.
            state_.font = deff_;
            break;
        case TWord::F:
            FlushText();
            // The index is set even for a font the table lacks. Face and charset then stay as they
            // were, and CodePage falls back to the document's page.
            state_.font = value;
            if (auto f = fonts_.find(value); f != fonts_.end()) {
                chr.face = f->second.face;
                chr.charset = static_cast<uint8_t>(f->second.charset);
            }
            break;
        case TWord::Fs:
            // A size of 0 or below keeps the size; huge ones are cut to 1638 points.
            if (value > 0) {
                FlushText();
                // Example: \fs1 becomes 2 half-points, one point.
                chr.halfPoints = std::clamp(value, 2, 3276);
            }
            break;
        case TWord::B: SetStyle(chr.bold, on); break;
        case TWord::I: SetStyle(chr.italic, on); break;
        case TWord::Ul: SetStyle(chr.underline, on); break;
        case TWord::UlNone: SetStyle(chr.underline, false); break;
        case TWord::Strike: SetStyle(chr.strike, on); break;
        case TWord::Cf:
            FlushText();
            // An index outside the colour table gives clDefault, as does an entry written without
            // components.
            chr.color = ColorAt(value, clDefault);
            break;
        case TWord::Highlight:
        // \highlight0 or \cb0 means none. A clDefault entry also becomes clNone, because the
        // highlight has no default colour.
        case TWord::Cb: {
            FlushText();
            const TColor c = value > 0 ? ColorAt(value, clNone) : clNone;
            chr.highlight = c == clDefault ? clNone : c;
            break;
        }
        // Named characters go through AppendSymbol; ucSkip_ was already cleared above for them.
        case TWord::Char: AppendSymbol(it->second.ch); break;
        default: break;  // \rtf, \field, \fldrslt, \shppict, table and picture words outside a picture
        }
    }

    void SetStyle(bool& style, bool on)
    {
        // Flushes only on a real change, so a repeated \b does not split the run.
        if (style == on)
            return;
        FlushText();
        style = on;
    }

    TColor ColorAt(int index, TColor fallback) const
    {
        if (index < 0 || static_cast<size_t>(index) >= colors_.size())
            return fallback;
        return colors_[static_cast<size_t>(index)];
    }

    void Unicode(int value)
    {
        if (value < 0 && value >= -32768)
            value += 65536;
        if (value >= 0 && value <= 0xFFFF) {
            // In the font table, the name bytes read so far are decoded first, so they stay ahead
            // of this character in the face.
            if (state_.dest == TDest::FontTable && !Skipping()) {
                fontFace_ += FontNameBytes() + QChar(static_cast<char16_t>(value));
                fontName_.clear();
            } else {
                AppendChar(static_cast<char16_t>(value));
            }
        }
        // Out of range: the character is dropped, its fallback skipped all the same.
        ucSkip_ = state_.uc;
    }

    void Binary(int count)
    {
        // Takes the next count bytes raw, never past the end of input, even while skipping, so
        // binary data is not read as braces or words. Only a picture keeps them.
        const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), size_ - pos_);
        if (!Skipping() && state_.dest == TDest::Picture)
            picture_.data.append(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(n));
        pos_ += n;
    }

    // ---- font and colour tables

    void FontTableWord(TWord word, int value)
    {
        // Each \f starts a new entry and finishes a previous one that had no ';'.
        if (word == TWord::F) {
            EndFontName();
            fontIndex_ = value;
            fontCharset_ = 0;
        } else if (word == TWord::FCharset) {
            // Recorded before the name is finished, so FontNameBytes can decode the name with it.
            fontCharset_ = value;
        }
    }

    void EndFontName()
    {
        // Nothing pending, as for an extra ';' or the table's end after a finished entry.
        if (fontIndex_ < 0 && fontName_.isEmpty() && fontFace_.isEmpty())
            return;
        if (fontIndex_ >= 0 && !fonts_.count(fontIndex_) && fonts_.size() < 4096) {
            // Names are cut to 64 characters, never inside a surrogate pair.
            QString face = (fontFace_ + FontNameBytes()).trimmed();
            if (face.size() > 64) {
                face.truncate(64);
                if (face.back().isHighSurrogate())
                    face.chop(1);
                face = face.trimmed();
            }
            // A blank name takes the default face.
            if (face.isEmpty())
                face = defaults_.face;
            fonts_[fontIndex_] = TFontDef{face, std::clamp(fontCharset_, 0, 255)};
            // Text before the table took the default font: it follows the table.
            if (fontIndex_ == deff_)
                RefreshDefaultFont();
        }
        // Reset even when the entry was dropped, so the next name does not take its bytes.
        fontName_.clear();
        fontFace_.clear();
        fontIndex_ = -1;
        fontCharset_ = 0;
    }

    QString FontNameBytes() const
    {
        // Uses the entry's own charset when it maps to a code page, else the document's page.
        const int cp = CodePageOfCharset(fontCharset_);
        return DecodeCodePage(fontName_, cp ? cp : codePage_);
    }

    void RefreshDefaultFont()
    {
        // Only saved states whose font was never set are updated. state_ is the font table group
        // here and is replaced when that group closes, so text after the table gets the new face.
        const TFontDef& def = fonts_[deff_];
        for (TState& s : stack_)
            if (s.font < 0) {
                s.chr.face = def.face;
                s.chr.charset = static_cast<uint8_t>(def.charset);
            }
    }

    void ColorTableWord(TWord word, int value)
    {
        // Components are clamped to 0..255 and mark the entry as set, so \red0; is black rather
        // than default.
        const int v = std::clamp(value, 0, 255);
        if (word == TWord::Red)
            red_ = v, colorSet_ = true;
        else if (word == TWord::Green)
            green_ = v, colorSet_ = true;
        else if (word == TWord::Blue)
            blue_ = v, colorSet_ = true;
    }

    // ---- pictures

    void PictureWord(TWord word, bool hasParam, int value)
    {
        switch (word) {
        // Only PNG, JPEG and DIB pictures are kept. A metafile or other format marks the picture
        // unsupported, even if a known kind is also named.
        case TWord::PngBlip: picture_.kind = TRichPicture::Kind::Png, pictureKnown_ = true; break;
        case TWord::JpegBlip: picture_.kind = TRichPicture::Kind::Jpeg, pictureKnown_ = true; break;
        case TWord::DibBitmap: picture_.kind = TRichPicture::Kind::Dib, pictureKnown_ = true; break;
        case TWord::OtherBlip: pictureUnsupported_ = true; break;
        // Size goals are held to 0..4*kMaxLength twips. A scale without a parameter is 100,
        // otherwise 1..1000.
        case TWord::PicWGoal: picture_.widthGoal = std::clamp(value, 0, kMaxLength * 4); break;
        case TWord::PicHGoal: picture_.heightGoal = std::clamp(value, 0, kMaxLength * 4); break;
        case TWord::PicScaleX: picture_.scaleX = hasParam ? std::clamp(value, 1, 1000) : 100; break;
        case TWord::PicScaleY: picture_.scaleY = hasParam ? std::clamp(value, 1, 1000) : 100; break;
        default: break;
        }
    }

    void PictureHex(uint8_t c)
    {
        // Two hex digits make one byte. Spaces and newlines between them are ignored, and an odd
        // last digit is dropped.
        const int h = Hex(c);
        if (h < 0)
            return;
        if (nibble_ < 0) {
            nibble_ = h;
        } else {
            picture_.data.append(static_cast<char>(nibble_ * 16 + h));
            nibble_ = -1;
        }
    }

    void EndPicture()
    {
        // Pictures with no known kind, an unsupported one or no data are dropped. A kept picture
        // becomes a one-character kRichPictureChar run after the text flushed at \pict.
        if (pictureKnown_ && !pictureUnsupported_ && !picture_.data.isEmpty()) {
            // state_ is still the picture group, so stack_.back() is the enclosing state whose
            // character format the picture takes.
            TState& outer = stack_.back();
            paragraph_.runs.push_back(TRichRun{QString(kRichPictureChar), outer.chr,
                                               std::make_shared<const TRichPicture>(std::move(picture_))});
        }
        picture_ = TRichPicture{};
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    TRichCharFormat defaults_;
    TState state_;
    std::vector<TState> stack_;
    // Levels nested past kMaxRtfDepth, which are not on stack_.
    int overflow_ = 0;
    bool done_ = false;
    bool starred_ = false;
    int ucSkip_ = 0;
    int codePage_ = 1252;
    int deff_ = 0;
    // bytes_ holds undecoded bytes and text_ holds decoded text, neither yet in a run.
    QByteArray bytes_;
    QString text_;
    TRichParagraph paragraph_;
    TRichDocument document_;
    bool pendingPageBreak_ = false;
    std::map<int, TFontDef> fonts_;
    // The font table entry being read, with its charset and raw name bytes; -1 when none.
    int fontIndex_ = -1;
    int fontCharset_ = 0;
    QByteArray fontName_;
    QString fontFace_;
    std::vector<TColor> colors_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colorSet_ = false;
    TRichPicture picture_;
    bool pictureKnown_ = false;
    bool pictureUnsupported_ = false;
    // The pending high hex digit of a picture byte; -1 when none.
    int nibble_ = -1;
};

}  // namespace

TRichDocument ReadRtf(QByteArrayView rtf, const TRichCharFormat& defaults)
{
    // No prefix check is made here; the input is read as RTF whatever it starts with.
    TRtfParser parser(rtf, defaults);
    TRichDocument document = parser.Run();
    return document;
}

void LoadRichText(TRichDocument& document, QByteArrayView bytes)
{
    // Only the paragraphs are replaced. The document's default format stays and is the base of the
    // reader's plain format. Other bytes are decoded by DecodeTextBytes and set as plain text.
    if (IsRtf(bytes)) {
        TRichDocument read = ReadRtf(bytes, document.DefaultFormat());
        document.Paragraphs() = std::move(read.Paragraphs());
        return;
    }
    document.SetPlainText(DecodeTextBytes(bytes));
}

void LoadRichText(TRichDocument& document, const QString& text)
{
    if (!IsRtf(text)) {
        document.SetPlainText(text);
        return;
    }
    // RTF text is turned back into bytes for the reader: CP1252 when every character fits, so
    // 8-bit text reads back as written. Otherwise the text goes as UTF-8, whose bytes the reader
    // treats like any other text bytes.
    bool lossless = true;
    QByteArray bytes = EncodeCp1252(text, &lossless);
    if (!lossless)
        bytes = text.toUtf8();
    LoadRichText(document, QByteArrayView(bytes));
}

}  // namespace lum
