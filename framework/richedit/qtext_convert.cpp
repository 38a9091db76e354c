/*
 * Converts a TRichDocument to and from a QTextDocument. ToQTextDocument builds blocks through a
 * QTextCursor, turning paragraph formats into block formats and runs into text or image fragments.
 * FromQTextDocument walks blocks and fragments back into paragraphs, then normalizes them. Each
 * length is stored twice, as Qt points and as the original integer in a user property. On the way
 * back the integer is used only while Qt's value still matches it, so unedited values return
 * exactly and edited ones are recomputed from Qt.
 */
#include "framework/richedit/qtext_convert.h"

#include "framework/format/rounding.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/graphic.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/graphics/jpeg_image.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

#include <cmath>

namespace lum {

namespace {

// User properties of the formats.
enum : int {
    kCharset = QTextFormat::UserProperty + 1,
    kHalfPoints,
    kLeftTwips,
    kRightTwips,
    kFirstTwips,
    kBeforeTwips,
    kAfterTwips,
    kLineSpacing,
    kLineMultiple,
    kPictureKind,
    kPictureData,
    kWidthGoal,
    kHeightGoal,
    kScaleX,
    kScaleY,
};

// Qt keeps lengths in points; a twip is a twentieth of one.
double Points(int twips) { return twips / 20.0; }

// The stored twips while Qt's value is still theirs, else Qt's value.
int Twips(const QTextFormat& f, int twipsProperty, double points)
{
    // For example, a stored 283 twips is 14.15 points: while Qt still reports 14.15 the 283 comes
    // back, but after the margin is changed to 18 points the result is 360.
    if (f.hasProperty(twipsProperty)) {
        const int twips = f.intProperty(twipsProperty);
        if (std::abs(Points(twips) - points) < 1e-6)
            return twips;
    }
    return RoundClamped(points * 20);
}

QTextCharFormat CharFormatOf(const TRichCharFormat& f)
{
    QTextCharFormat c;
    c.setFontFamilies({f.face});
    // Qt's size is half the stored count, so 21 half points become 10.5 pt; kHalfPoints keeps the
    // exact integer for RichFormatOf.
    c.setFontPointSize(f.halfPoints / 2.0);
    c.setProperty(kHalfPoints, f.halfPoints);
    c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(f.italic);
    c.setFontUnderline(f.underline);
    c.setFontStrikeOut(f.strike);
    // clDefault and clNone leave the brush unset, so RichFormatOf sees no brush property and
    // restores those same values.
    if (f.color != clDefault)
        c.setForeground(ToQColor(f.color));
    if (f.highlight != clNone)
        c.setBackground(ToQColor(f.highlight));
    c.setProperty(kCharset, int(f.charset));
    return c;
}

TRichCharFormat RichFormatOf(const QTextCharFormat& c, const TRichCharFormat& defaults)
{
    // Starting from the document defaults lets attributes Qt leaves unset, such as a zero point
    // size, fall back to them.
    TRichCharFormat f = defaults;
    const QStringList families = c.fontFamilies().toStringList();
    if (!families.isEmpty())
        f.face = families.first();
    const double points = c.fontPointSize();
    if (points > 0) {
        const int stored = c.intProperty(kHalfPoints);
        // The stored half points win only while they still equal Qt's size; otherwise the size is
        // doubled, rounded and clamped to 2..3276, so 11.3 pt becomes 23.
        f.halfPoints = c.hasProperty(kHalfPoints) && std::abs(stored / 2.0 - points) < 1e-6
            ? stored
            : std::clamp(RoundClamped(points * 2), 2, 3276);
    }
    // Any weight from Bold upwards, heavier ones included, reads as bold.
    f.bold = c.fontWeight() >= QFont::Bold;
    f.italic = c.fontItalic();
    f.underline = c.fontUnderline();
    f.strike = c.fontStrikeOut();
    f.color = c.hasProperty(QTextFormat::ForegroundBrush) ? FromQColor(c.foreground().color()) : clDefault;
    f.highlight = c.hasProperty(QTextFormat::BackgroundBrush) ? FromQColor(c.background().color()) : clNone;
    // intProperty gives 0 when the property is absent, so text typed in the editor gets charset 0
    // rather than the default's.
    f.charset = static_cast<uint8_t>(c.intProperty(kCharset));
    return f;
}

QTextBlockFormat BlockFormatOf(const TRichParaFormat& f)
{
    QTextBlockFormat b;
    switch (f.align) {
    case TRichAlign::Left: b.setAlignment(Qt::AlignLeft); break;
    case TRichAlign::Right: b.setAlignment(Qt::AlignRight); break;
    case TRichAlign::Center: b.setAlignment(Qt::AlignHCenter); break;
    case TRichAlign::Justify: b.setAlignment(Qt::AlignJustify); break;
    }
    b.setLeftMargin(Points(f.leftIndent));
    b.setProperty(kLeftTwips, f.leftIndent);
    b.setRightMargin(Points(f.rightIndent));
    b.setProperty(kRightTwips, f.rightIndent);
    b.setTextIndent(Points(f.firstIndent));
    b.setProperty(kFirstTwips, f.firstIndent);
    b.setTopMargin(Points(f.spaceBefore));
    b.setProperty(kBeforeTwips, f.spaceBefore);
    b.setBottomMargin(Points(f.spaceAfter));
    b.setProperty(kAfterTwips, f.spaceAfter);
    // Positive spacing with lineMultiple is in 240ths of a line, so 360 becomes 150% proportional;
    // positive without it is a minimum in twips; negative is an exact height; zero sets no line
    // height.
    if (f.lineMultiple && f.lineSpacing > 0)
        b.setLineHeight(f.lineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (f.lineSpacing > 0)
        b.setLineHeight(Points(f.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (f.lineSpacing < 0)
        b.setLineHeight(Points(-f.lineSpacing), QTextBlockFormat::FixedHeight);
    // The raw values ride along so RichParaOf can tell whether Qt's line height was edited.
    b.setProperty(kLineSpacing, f.lineSpacing);
    b.setProperty(kLineMultiple, f.lineMultiple);
    QList<QTextOption::Tab> tabs;
    for (int tab : f.tabs)
        tabs.append(QTextOption::Tab(Points(tab), QTextOption::LeftTab));
    b.setTabPositions(tabs);
    if (f.pageBreakBefore)
        b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return b;
}

TRichParaFormat RichParaOf(const QTextBlockFormat& b)
{
    TRichParaFormat f;
    const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
    // Justify is tested first so it wins if several bits are set; AlignLeft or no bit leaves the
    // TRichParaFormat default.
    if (a & Qt::AlignJustify)
        f.align = TRichAlign::Justify;
    else if (a & Qt::AlignHCenter)
        f.align = TRichAlign::Center;
    else if (a & Qt::AlignRight)
        f.align = TRichAlign::Right;
    f.leftIndent = Twips(b, kLeftTwips, b.leftMargin());
    f.rightIndent = Twips(b, kRightTwips, b.rightMargin());
    f.firstIndent = Twips(b, kFirstTwips, b.textIndent());
    f.spaceBefore = Twips(b, kBeforeTwips, b.topMargin());
    f.spaceAfter = Twips(b, kAfterTwips, b.bottomMargin());
    // The stored spacing while Qt's line height still says the same.
    const int stored = b.intProperty(kLineSpacing);
    const bool multiple = b.boolProperty(kLineMultiple);
    // Rebuilding the block format the stored values would produce shows whether the line height is
    // unedited; stored 360 as a multiple gives 150% proportional, and if Qt still says that, 360
    // is kept.
    TRichParaFormat probe;
    probe.lineSpacing = stored;
    probe.lineMultiple = multiple;
    const QTextBlockFormat expected = BlockFormatOf(probe);
    if (b.hasProperty(kLineSpacing) && expected.lineHeight() == b.lineHeight() &&
        expected.lineHeightType() == b.lineHeightType()) {
        f.lineSpacing = stored;
        f.lineMultiple = multiple;
    } else {
        switch (b.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // Proportional percent goes back to 240ths, so 150% gives 360; exactly 100% is single
            // spacing and becomes 0 without lineMultiple, matching the zero case of BlockFormatOf.
            f.lineSpacing = RoundClamped(b.lineHeight() * 240 / 100);
            f.lineMultiple = f.lineSpacing != 240;
            if (!f.lineMultiple)
                f.lineSpacing = 0;
            break;
        case QTextBlockFormat::MinimumHeight: f.lineSpacing = RoundClamped(b.lineHeight() * 20); break;
        case QTextBlockFormat::FixedHeight: f.lineSpacing = -RoundClamped(b.lineHeight() * 20); break;
        default: break;
        }
    }
    for (const QTextOption::Tab& tab : b.tabPositions())
        f.tabs.push_back(RoundClamped(tab.position * 20));
    f.pageBreakBefore = (b.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
    return f;
}

QImage PictureImage(const TRichPicture& picture)
{
    // Only bitmaps and JPEGs yield an image; any other graphic or undecodable data gives a null
    // QImage, and the picture still keeps its size and data properties.
    if (const auto* b = dynamic_cast<const TBitmap*>(picture.Graphic()))
        return b->Image();
    if (const auto* j = dynamic_cast<const TJPEGImage*>(picture.Graphic()))
        return j->Image();
    return {};
}

QByteArray PngOf(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

}  // namespace

void ToQTextDocument(const TRichDocument& document, QTextDocument& target)
{
    // The first paragraph reuses the empty block a cleared document already has, and later ones
    // insert a new block, so no stray empty block leads the text.
    target.clear();
    QTextCursor cursor(&target);
    int pictures = 0;
    bool first = true;
    QTextList* bullets = nullptr;  // the list neighbouring bullet paragraphs share
    for (const TRichParagraph& p : document.Paragraphs()) {
        if (first)
            cursor.setBlockFormat(BlockFormatOf(p.format));
        else
            cursor.insertBlock(BlockFormatOf(p.format));
        first = false;
        // Neighbouring bullet paragraphs join one disc list; a paragraph without a bullet ends it,
        // so the next bullet starts a new list, and createList makes the current block its first
        // item.
        if (!p.format.bullet)
            bullets = nullptr;
        else if (bullets)
            bullets->add(cursor.block());
        else
            bullets = cursor.createList(QTextListFormat::ListDisc);
        for (const TRichRun& run : p.runs) {
            if (run.picture) {
                const TRichPicture& pic = *run.picture;
                // Names count from 1 in each conversion, so every picture has its own resource,
                // which Qt draws through the image format's name.
                const QString name = QStringLiteral("lumeno-picture:%1").arg(++pictures);
                target.addResource(QTextDocument::ImageResource, QUrl(name), PictureImage(pic));
                QTextImageFormat image;
                image.merge(CharFormatOf(run.format));
                image.setName(name);
                // The display size comes from WidthTwips and HeightTwips with scaling applied,
                // while the goals and scales themselves ride as properties.
                image.setWidth(Points(pic.WidthTwips()));
                image.setHeight(Points(pic.HeightTwips()));
                image.setProperty(kPictureKind, static_cast<int>(pic.kind));
                image.setProperty(kPictureData, pic.data);
                image.setProperty(kWidthGoal, pic.widthGoal);
                image.setProperty(kHeightGoal, pic.heightGoal);
                image.setProperty(kScaleX, pic.scaleX);
                image.setProperty(kScaleY, pic.scaleY);
                cursor.insertImage(image);
                continue;
            }
            QString text = run.text;
            text.replace(kRichLineBreak, QChar(QChar::LineSeparator));
            cursor.insertText(text, CharFormatOf(run.format));
        }
    }
}

void FromQTextDocument(const QTextDocument& source, TRichDocument& document)
{
    document.Clear();
    // An emptied editor still holds one empty block; this yields a document with no paragraphs
    // instead of one empty paragraph.
    if (source.isEmpty() && source.blockCount() <= 1 && source.begin().text().isEmpty())
        return;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        TRichParagraph p;
        p.format = RichParaOf(block.blockFormat());
        // A list of any style keeps its paragraphs' bullets.
        p.format.bullet = block.textList() != nullptr;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat c = fragment.charFormat();
            const TRichCharFormat format = RichFormatOf(c, document.DefaultFormat());
            if (c.isImageFormat()) {
                const QTextImageFormat image = c.toImageFormat();
                // One image fragment can cover several identical image characters; each becomes
                // its own run with its own TRichPicture.
                for (int i = 0; i < fragment.length(); ++i) {
                    auto pic = std::make_shared<TRichPicture>();
                    // kPictureData marks a picture written by ToQTextDocument, so its original
                    // kind, bytes, goals and scales are restored; the width and height Qt holds
                    // are not read in this branch.
                    if (image.hasProperty(kPictureData)) {
                        pic->kind = static_cast<TRichPicture::Kind>(image.intProperty(kPictureKind));
                        pic->data = image.property(kPictureData).toByteArray();
                        pic->widthGoal = image.intProperty(kWidthGoal);
                        pic->heightGoal = image.intProperty(kHeightGoal);
                        pic->scaleX = image.intProperty(kScaleX);
                        pic->scaleY = image.intProperty(kScaleY);
                    } else {
                        // A picture the editor added: its image as PNG.
                        const QImage img =
                            source.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
                        pic->kind = TRichPicture::Kind::Png;
                        pic->data = PngOf(img);
                        // Goals come from Qt's size in points; a width or height Qt left at 0
                        // gives goal 0, which makes WidthTwips and HeightTwips fall back to the
                        // decoded pixel size.
                        pic->widthGoal = RoundClamped(image.width() * 20);
                        pic->heightGoal = RoundClamped(image.height() * 20);
                    }
                    p.runs.push_back(TRichRun{QString(kRichPictureChar), format, pic});
                }
                continue;
            }
            QString text = fragment.text();
            text.replace(QChar(QChar::LineSeparator), kRichLineBreak);
            p.runs.push_back(TRichRun{text, format, nullptr});
        }
        document.Paragraphs().push_back(std::move(p));
    }
    // Fragments split by Qt may leave neighbouring runs with equal formats or empty text, which
    // Normalize merges or drops.
    document.Normalize();
}

}  // namespace lum
