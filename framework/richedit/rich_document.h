// The rich-text model: paragraphs of runs, each run a piece of text in one
// character format or an inline picture. Character positions count every
// UTF-16 unit, a picture as one, and a paragraph end as one (the last
// paragraph has none), so position n is the n-th unit of PlainText().
#pragma once

#include "framework/core/colors.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace lum {

class TGraphic;

// The character that stands for a picture in the text.
constexpr QChar kRichPictureChar = QChar(0xFFFC);
// A line break inside a paragraph (RTF \line).
constexpr QChar kRichLineBreak = QChar(0x000B);

struct TRichCharFormat {
    QString face = QStringLiteral("Arial");
    uint8_t charset = 0;  // the font's character set (RTF \fcharset)
    int halfPoints = 20;  // the size in half points (RTF \fs)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    TColor color = clDefault;   // clDefault: the automatic text colour
    TColor highlight = clNone;  // clNone: no background

    friend bool operator==(const TRichCharFormat&, const TRichCharFormat&) = default;
};

enum class TRichAlign { Left, Right, Center, Justify };

// Lengths in twips (1/1440 inch).
struct TRichParaFormat {
    TRichAlign align = TRichAlign::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;  // the first line's indent from leftIndent, may be negative
    int spaceBefore = 0;
    int spaceAfter = 0;
    // 0: single (the line's own height); above 0 at least this; below 0
    // exactly its magnitude; with lineMultiple, lineSpacing / 240 lines.
    int lineSpacing = 0;
    bool lineMultiple = false;
    std::vector<int> tabs;  // ascending tab stops from the paragraph's left
    bool pageBreakBefore = false;
    bool bullet = false;  // a bullet before the first line, the text hanging past it

    friend bool operator==(const TRichParaFormat&, const TRichParaFormat&) = default;
};

// An inline picture as RTF carries it.
struct TRichPicture {
    enum class Kind { Png, Jpeg, Dib };
    Kind kind = Kind::Png;
    QByteArray data;    // the PNG or JPEG file, or a DIB without file header
    int widthGoal = 0;  // twips; 0 takes the picture's pixels at 96 dpi
    int heightGoal = 0;
    int scaleX = 100;  // percent
    int scaleY = 100;

    // The picture decoded for drawing (once); null when the data is no picture.
    const TGraphic* Graphic() const;
    // The shown size in twips.
    int WidthTwips() const;
    int HeightTwips() const;

    friend bool operator==(const TRichPicture& a, const TRichPicture& b)
    {
        return a.kind == b.kind && a.data == b.data && a.widthGoal == b.widthGoal && a.heightGoal == b.heightGoal &&
            a.scaleX == b.scaleX && a.scaleY == b.scaleY;
    }

private:
    mutable std::shared_ptr<TGraphic> graphic_;
    mutable bool decoded_ = false;
};

struct TRichRun {
    QString text;  // a picture run holds kRichPictureChar alone
    TRichCharFormat format;
    std::shared_ptr<const TRichPicture> picture;

    bool IsPicture() const { return picture != nullptr; }
    friend bool operator==(const TRichRun& a, const TRichRun& b)
    {
        return a.text == b.text && a.format == b.format &&
            (a.picture == b.picture || (a.picture && b.picture && *a.picture == *b.picture));
    }
};

struct TRichParagraph {
    TRichParaFormat format;
    std::vector<TRichRun> runs;

    int Length() const;
    QString Text() const;
    friend bool operator==(const TRichParagraph&, const TRichParagraph&) = default;
};

class TRichDocument {
public:
    TRichDocument() = default;

    std::vector<TRichParagraph>& Paragraphs() { return paragraphs_; }
    const std::vector<TRichParagraph>& Paragraphs() const { return paragraphs_; }
    bool Empty() const;  // no character and no picture
    int Length() const;
    // Paragraphs joined by separator.
    QString PlainText(const QString& separator = QStringLiteral("\n")) const;
    // The paragraph of position cp and cp's offset in it; a position past
    // the end gives the end of the last paragraph.
    struct TPosition {
        int paragraph = 0;
        int offset = 0;
    };
    TPosition Locate(int cp) const;
    // The position where paragraph p begins.
    int ParagraphStart(int p) const;

    // What plain text and new paragraphs take.
    const TRichCharFormat& DefaultFormat() const { return defaultFormat_; }
    void SetDefaultFormat(const TRichCharFormat& format) { defaultFormat_ = format; }
    const TRichParaFormat& DefaultParaFormat() const { return defaultPara_; }
    void SetDefaultParaFormat(const TRichParaFormat& format) { defaultPara_ = format; }

    // Replaces the content by text, one paragraph per line (CR LF, LF or CR),
    // in the default formats.
    void SetPlainText(const QString& text);
    void Clear() { paragraphs_.clear(); }
    // Joins neighbouring runs of one format and drops empty text runs.
    void Normalize();

    // Equal content (the defaults are not compared).
    friend bool operator==(const TRichDocument& a, const TRichDocument& b) { return a.paragraphs_ == b.paragraphs_; }

private:
    std::vector<TRichParagraph> paragraphs_;
    TRichCharFormat defaultFormat_;
    TRichParaFormat defaultPara_;
};

}  // namespace lum
