/*
 * Implements the rich-text model: paragraphs of runs, each holding text or a picture, plus
 * position arithmetic over the whole document. Pictures keep their raw bytes and decode on the
 * first Graphic call, caching the result, failure included. Positions count each paragraph's run
 * text plus one for each break between paragraphs, the scheme Length, Locate and ParagraphStart
 * share. SetPlainText and Normalize rebuild paragraph contents.
 */
#include "framework/richedit/rich_document.h"

#include "framework/format/rounding.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/graphic.h"
#include "framework/graphics/jpeg_image.h"

#include <QtEndian>

#include <cmath>

namespace lum {

namespace {

// A DIB as RTF holds it (header, colours, bits) with the file header put in
// front, so the BMP reader takes it.
QByteArray DibToBmp(const QByteArray& dib)
{
    // 40 bytes is the smallest header whose fields are read below; shorter data gives empty bytes.
    if (dib.size() < 40)
        return {};
    const auto* h = reinterpret_cast<const uchar*>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(h);
    const quint16 bitCount = qFromLittleEndian<quint16>(h + 14);
    quint32 colours = qFromLittleEndian<quint32>(h + 32);
    // A zero colour count with 8 or fewer bits means a full table, so 8 bits gives 256 entries of
    // 4 bytes.
    if (colours == 0 && bitCount <= 8)
        colours = 1u << bitCount;
    const quint32 compression = qFromLittleEndian<quint32>(h + 16);
    // Bitfield compression with a 40-byte header puts three 4-byte masks after the header; larger
    // headers hold them inside.
    const quint32 masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    // With a 40-byte header and 256 colours the bits start at 14 + 40 + 1024 = 1078; the sum is
    // done in 64 bits and capped so a bogus colour count cannot wrap the 32-bit field.
    const quint64 offset = 14ull + headerSize + masks + 4ull * colours;
    QByteArray out(14, '\0');
    out[0] = 'B';
    out[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(14 + dib.size()), reinterpret_cast<uchar*>(out.data()) + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(std::min<quint64>(offset, 0xFFFFFFFFu)),
                             reinterpret_cast<uchar*>(out.data()) + 10);
    return out + dib;
}

}  // namespace

const TGraphic* TRichPicture::Graphic() const
{
    if (decoded_)
        return graphic_.get();
    // Marking the picture decoded before trying means a failed decode is not retried; an empty
    // result or a thrown Exception leaves graphic_ null.
    decoded_ = true;
    try {
        std::shared_ptr<TGraphic> g;
        switch (kind) {
        case Kind::Png:
            g = std::make_shared<TBitmap>();
            g->LoadFromBytes(data);
            break;
        case Kind::Jpeg:
            g = std::make_shared<TJPEGImage>();
            g->LoadFromBytes(data);
            break;
        case Kind::Dib:
            g = std::make_shared<TBitmap>();
            g->LoadFromBytes(DibToBmp(data));
            break;
        }
        if (g && !g->Empty())
            graphic_ = std::move(g);
    } catch (const Exception&) {
        graphic_.reset();  // a broken picture shows as nothing, its place kept
    }
    return graphic_.get();
}

int TRichPicture::WidthTwips() const
{
    int goal = widthGoal;
    if (goal <= 0) {
        const TGraphic* g = Graphic();
        // Without a goal, each pixel counts as 15 twips, so 200 px gives 3000; the percent scale
        // is clamped to 1..1000, so scale 50 makes that 1500, and a null graphic gives 0.
        goal = g ? g->Width() * 15 : 0;  // 1440 / 96
    }
    return RoundClamped(double(goal) * std::clamp(scaleX, 1, 1000) / 100.0);
}

int TRichPicture::HeightTwips() const
{
    int goal = heightGoal;
    if (goal <= 0) {
        const TGraphic* g = Graphic();
        goal = g ? g->Height() * 15 : 0;
    }
    return RoundClamped(double(goal) * std::clamp(scaleY, 1, 1000) / 100.0);
}

int TRichParagraph::Length() const
{
    qsizetype n = 0;
    for (const TRichRun& r : runs)
        n += r.text.size();
    return static_cast<int>(n);
}

QString TRichParagraph::Text() const
{
    QString out;
    for (const TRichRun& r : runs)
        out += r.text;
    return out;
}

bool TRichDocument::Empty() const
{
    for (const TRichParagraph& p : paragraphs_)
        if (p.Length() > 0)
            return false;
    return true;
}

int TRichDocument::Length() const
{
    if (paragraphs_.empty())
        return 0;
    // The n paragraphs add n - 1 breaks, so paragraphs of lengths 3 and 5 give 9.
    int n = static_cast<int>(paragraphs_.size()) - 1;
    for (const TRichParagraph& p : paragraphs_)
        n += p.Length();
    return n;
}

QString TRichDocument::PlainText(const QString& separator) const
{
    QString out;
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
        if (i > 0)
            out += separator;
        out += paragraphs_[i].Text();
    }
    return out;
}

TRichDocument::TPosition TRichDocument::Locate(int cp) const
{
    if (paragraphs_.empty())
        return {};
    int start = 0;
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
        const int length = paragraphs_[i].Length();
        // Paragraphs of lengths 3 and 5 map 3 to (0, 3), 4 to (1, 0) and 20 to (1, 5); a negative
        // cp gives (0, 0).
        if (cp <= start + length)
            return {static_cast<int>(i), std::max(0, cp - start)};
        start += length + 1;
    }
    return {static_cast<int>(paragraphs_.size()) - 1, paragraphs_.back().Length()};
}

int TRichDocument::ParagraphStart(int p) const
{
    int start = 0;
    // A p past the end sums every paragraph plus one each, giving Length() + 1.
    for (int i = 0; i < p && i < static_cast<int>(paragraphs_.size()); ++i)
        start += paragraphs_[static_cast<size_t>(i)].Length() + 1;
    return start;
}

void TRichDocument::SetPlainText(const QString& text)
{
    paragraphs_.clear();
    if (text.isEmpty())
        return;
    QString normal = text;
    // CRLF is replaced first so it counts as one break, then any lone CR.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A last line break ends the last line; it makes no empty paragraph.
    if (normal.endsWith(QLatin1Char('\n')))
        normal.chop(1);
    for (const QString& line : normal.split(QLatin1Char('\n'))) {
        TRichParagraph p;
        p.format = defaultPara_;
        if (!line.isEmpty())
            p.runs.push_back(TRichRun{line, defaultFormat_, nullptr});
        paragraphs_.push_back(std::move(p));
    }
}

void TRichDocument::Normalize()
{
    for (TRichParagraph& p : paragraphs_) {
        std::vector<TRichRun> runs;
        for (TRichRun& r : p.runs) {
            // Empty text runs are dropped and neighbouring text runs with equal formats merge;
            // picture runs never merge and keep their places.
            if (r.text.isEmpty() && !r.picture)
                continue;
            if (!runs.empty() && !r.picture && !runs.back().picture && runs.back().format == r.format)
                runs.back().text += r.text;
            else
                runs.push_back(std::move(r));
        }
        p.runs = std::move(runs);
    }
}

}  // namespace lum
