#include "framework/richedit/rtf_writer.h"

#include "framework/core/cp1252.h"
#include "framework/graphics/graphics_objects.h"

#include <map>
#include <utility>
#include <vector>

namespace lum {

namespace {

class TRtfWriter {
public:
    explicit TRtfWriter(const TRichDocument& document) : document_(document) {}

    QByteArray Run()
    {
        // Collect runs before the header so that \fonttbl and \colortbl list every font and colour
        // the body will name. The default format's font is added first, so it becomes f0, the font
        // \deff0 points at.
        Collect();
        out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (size_t i = 0; i < fonts_.size(); ++i) {
            // Font i is written as \fi with its character set, so a second entry with charset 0
            // gives {\f1\fnil\fcharset0 Name;}.
            out_ += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil\\fcharset" +
                QByteArray::number(fonts_[i].second) + ' ';
            Text(fonts_[i].first, 0, true);
            out_ += ";}";
        }
        // The lone ';' is the empty entry 0, the automatic colour, which is why AddColor counts
        // from 1.
        out_ += "}\n{\\colortbl;";
        // TColor holds red in the low byte, then green, then blue; 0x0000FF is written as
        // \red255\green0\blue0.
        for (TColor c : colors_)
            out_ += "\\red" + QByteArray::number(c & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF) +
                "\\blue" + QByteArray::number((c >> 16) & 0xFF) + ';';
        out_ += "}\n";
        for (const TRichParagraph& p : document_.Paragraphs()) {
            Paragraph(p.format);
            for (const TRichRun& run : p.runs)
                Run(run);
            out_ += "\\par\n";
        }
        out_ += "}\n";
        return out_;
    }

private:
    // clDefault and clNone pass unchanged so AddColor can recognise them; other values go through
    // ColorToRGB before they are compared and stored.
    static TColor Plain(TColor c) { return c == clDefault || c == clNone ? c : ColorToRGB(c); }

    void Collect()
    {
        AddFont(document_.DefaultFormat());
        for (const TRichParagraph& p : document_.Paragraphs())
            for (const TRichRun& run : p.runs) {
                AddFont(run.format);
                AddColor(run.format.color);
                AddColor(run.format.highlight);
            }
    }

    int AddFont(const TRichCharFormat& f)
    {
        // Face and charset form the key together, so one face used with two character sets gets
        // two entries; the search is linear.
        const std::pair<QString, int> key{f.face, f.charset};
        for (size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i] == key)
                return static_cast<int>(i);
        fonts_.push_back(key);
        return static_cast<int>(fonts_.size()) - 1;
    }

    // 1-based: entry 0 is the automatic colour.
    int AddColor(TColor color)
    {
        color = Plain(color);
        // Neither special colour gets an entry; the 0 returned tells Run to write no \cf or
        // \highlight word.
        if (color == clDefault || color == clNone)
            return 0;
        for (size_t i = 0; i < colors_.size(); ++i)
            if (colors_[i] == color)
                return static_cast<int>(i) + 1;
        colors_.push_back(color);
        return static_cast<int>(colors_.size());
    }

    // The number is run on directly, so Word("fi", -360) gives \fi-360; the caller ends the word
    // with a space, a backslash or a brace.
    void Word(const char* word, int value)
    {
        out_ += '\\';
        out_ += word;
        out_ += QByteArray::number(value);
    }

    void Paragraph(const TRichParaFormat& f)
    {
        // \pard resets paragraph properties, so each paragraph states its whole format and nothing
        // carries over from the one before; left alignment and zero values are the defaults and
        // are left out.
        out_ += "\\pard";
        switch (f.align) {
        case TRichAlign::Left: break;
        case TRichAlign::Right: out_ += "\\qr"; break;
        case TRichAlign::Center: out_ += "\\qc"; break;
        case TRichAlign::Justify: out_ += "\\qj"; break;
        }
        if (f.leftIndent)
            Word("li", f.leftIndent);
        if (f.rightIndent)
            Word("ri", f.rightIndent);
        if (f.firstIndent)
            Word("fi", f.firstIndent);
        if (f.spaceBefore)
            Word("sb", f.spaceBefore);
        if (f.spaceAfter)
            Word("sa", f.spaceAfter);
        // Both words are written when either value is set, so the multiple flag with spacing 0
        // still gives \sl0\slmult1.
        if (f.lineSpacing || f.lineMultiple) {
            Word("sl", f.lineSpacing);
            Word("slmult", f.lineMultiple ? 1 : 0);
        }
        for (int tab : f.tabs)
            Word("tx", tab);
        if (f.pageBreakBefore)
            out_ += "\\pagebb";
        // The bullet as numbering, and as text for readers that know none.
        // A group's brace ends the last word; a blank there would be text.
        if (f.bullet)
            out_ += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
        else
            out_ += ' ';
    }

    void Run(const TRichRun& run)
    {
        const TRichCharFormat& f = run.format;
        // Each run is its own group, so its character formatting ends at its closing brace.
        out_ += '{';
        Word("f", AddFont(f));
        // Size is in half points, so 12 pt is written as \fs24.
        Word("fs", f.halfPoints);
        if (f.bold)
            out_ += "\\b";
        if (f.italic)
            out_ += "\\i";
        if (f.underline)
            out_ += "\\ul";
        if (f.strike)
            out_ += "\\strike";
        if (const int c = AddColor(f.color))
            Word("cf", c);
        if (const int h = AddColor(f.highlight))
            Word("highlight", h);
        // The space ends the last control word and is consumed by the reader, not kept as text.
        out_ += ' ';
        if (run.picture)
            Picture(*run.picture);
        else
            Text(run.text, f.charset, false);
        out_ += "}";
    }

    void Picture(const TRichPicture& p)
    {
        out_ += "{\\pict";
        switch (p.kind) {
        case TRichPicture::Kind::Png: out_ += "\\pngblip"; break;
        case TRichPicture::Kind::Jpeg: out_ += "\\jpegblip"; break;
        case TRichPicture::Kind::Dib: out_ += "\\dibitmap0"; break;
        }
        if (p.widthGoal)
            Word("picwgoal", p.widthGoal);
        if (p.heightGoal)
            Word("pichgoal", p.heightGoal);
        // 100 percent is the default scale, so only other scales are written.
        if (p.scaleX != 100)
            Word("picscalex", p.scaleX);
        if (p.scaleY != 100)
            Word("picscaley", p.scaleY);
        // 128 digits (64 bytes) go on each line, and readers skip the newlines; 200 bytes give
        // lines of 128, 128, 128 and 16 digits.
        const QByteArray hex = p.data.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            out_ += '\n';
            out_ += hex.mid(i, 128);
        }
        out_ += '}';
    }

    // Text of a font of charset; names in the font table never use words.
    void Text(const QString& text, int charset, bool name)
    {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out_ += '\\';
                out_ += static_cast<char>(u);
            } else if (!name && u == '\t') {
                out_ += "\\tab ";
            } else if (!name && c == kRichLineBreak) {
                out_ += "\\line ";
            } else if (!name && u == 0x00A0) {
                out_ += "\\~";
            } else if (!name && u == 0x00AD) {
                out_ += "\\-";
            } else if (!name && u == 0x2011) {
                out_ += "\\_";
            } else if (u >= 0x20 && u < 0x7F && !(name && u == ';')) {
                out_ += static_cast<char>(u);
            } else if (u >= 0x80 && charset == 0 && FitsCp1252(QStringView(&c, 1))) {
                const QByteArray b = EncodeCp1252(QStringView(&c, 1));
                out_ += "\\'" + b.toHex();
            } else {
                Word("u", u > 0x7FFF ? static_cast<int>(u) - 0x10000 : static_cast<int>(u));
                out_ += '?';
            }
        }
    }

    const TRichDocument& document_;
    QByteArray out_;
    std::vector<std::pair<QString, int>> fonts_;
    // Colour i here is \cf(i+1); font i in fonts_ is \fi.
    std::vector<TColor> colors_;
};

}  // namespace

QByteArray WriteRtf(const TRichDocument& document) { return TRtfWriter(document).Run(); }

}  // namespace lum
