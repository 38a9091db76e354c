/*
 * Writes a report as an RTF file: text lines become absolutely positioned frames, boxes become
 * bordered or shaded frames, and lines, rectangles and pictures become drawing shapes placed on
 * the page. The body is collected while pages print, in memory and, past a size limit, in a
 * temporary file, because the font and colour tables that head the file are complete only once
 * every page has been seen. StartDocument resets the run, and PageBegin and EndPage bracket each
 * page in a group. Text from one printable is buffered between BeforePrintable and its After call,
 * and FinishDocument writes the header, the body and the closing brace to the target file.
 */
#include "export/ks_rtf_filter.h"

#include "engine/model/frame.h"
#include "engine/printables/printable.h"
#include "framework/core/cp1252.h"
#include "framework/core/exceptions.h"
#include "framework/streams/atomic_file_stream.h"
#include "framework/system/ui_services.h"

#include <QTemporaryFile>

#include <cmath>

namespace lum {

LUM_REGISTER(TKsQRRTFFilter)

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Splits the hex digits after every 128 digits (64 bytes) with CRLF, with no break after the last
// line; e.g. 100 bytes give 128 digits, a break, then 72 digits.
QByteArray Hex(const QByteArray& bytes)
{
    // Lines of 128 digits keep the file readable.
    QByteArray out;
    out.reserve(bytes.size() * 2 + bytes.size() / 64 * 2);
    const QByteArray hex = bytes.toHex();
    for (qsizetype at = 0; at < hex.size(); at += 128) {
        out += hex.mid(at, 128);
        if (at + 128 < hex.size())
            out += kCrLf;
    }
    return out;
}

// Appends the low bytes of value with the least significant first, as the bitmap header needs;
// PutLe(out, 40, 4) adds the bytes 40, 0, 0, 0.
void PutLe(QByteArray& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A pen's width in pixels as drawing-shape units (914400 to the inch).
int LineEmu(int pixels) { return std::max(1, pixels) * 9525; }

}  // namespace

TKsQRRTFFilter::TKsQRRTFFilter(const QString& fileName) : TKsQRDocumentFilter(fileName) {}

TKsQRRTFFilter::~TKsQRRTFFilter() = default;

const TKsQRRTFSettings& TKsQRRTFFilter::Settings() const { return *KsQRExportSettings()->RTF(); }

// Report units are 254 to the inch and RTF positions are twips, 1440 to the inch: 254 gives 1440
// and 127 gives 720.
double TKsQRRTFFilter::XUnit(double x) const { return x * 1440.0 / 254.0; }

double TKsQRRTFFilter::YUnit(double y) const { return y * 1440.0 / 254.0; }

QString TKsQRRTFFilter::EscapeString(const QString& text) const
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 128 || FitsCp1252(QStringView(&c, 1))) {
            out += c;
        } else {
            // A signed 16-bit number, each half of a surrogate pair on its own.
            out += QStringLiteral("\\u%1?").arg(static_cast<int16_t>(u));
        }
    }
    return out;
}

// Fonts are numbered from 0 in order of first use, and a name seen again keeps its first number,
// which the header's \f0, \f1 table relies on.
int TKsQRRTFFilter::FontIndex(const QString& name)
{
    if (auto found = fontIndex_.find(name); found != fontIndex_.end())
        return found->second;
    const int index = static_cast<int>(fonts_.size());
    fonts_.push_back(name);
    fontIndex_.emplace(name, index);
    return index;
}

// Colours are matched by their RGB value, so a named colour and its RGB equal share one table
// entry.
int TKsQRRTFFilter::ColorIndex(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    if (auto found = colorIndex_.find(rgb); found != colorIndex_.end())
        return found->second;
    colors_.push_back(rgb);
    const int index = static_cast<int>(colors_.size());  // 0 is the automatic colour
    colorIndex_.emplace(rgb, index);
    return index;
}

// Body bytes stay in memory until body_ grows past spillLimit_. Then everything so far moves to a
// temporary file, and all later bytes go straight there. A short write throws EWriteError.
void TKsQRRTFFilter::Append(const QByteArray& bytes)
{
    if (spill_) {
        if (spill_->write(bytes) != bytes.size())
            throw EWriteError(QStringLiteral("Cannot write the temporary file of \"%1\"").arg(FileName()));
        return;
    }
    body_ += bytes;
    if (body_.size() > spillLimit_) {
        auto spill = std::make_unique<QTemporaryFile>();
        if (!spill->open() || spill->write(body_) != body_.size())
            throw EWriteError(QStringLiteral("Cannot write the temporary file of \"%1\"").arg(FileName()));
        spill_ = std::move(spill);
        body_.clear();
        // squeeze gives back the buffer's memory, which clear alone keeps.
        body_.squeeze();
    }
}

// ---- the run

void TKsQRRTFFilter::StartDocument()
{
    // Every table and buffer is reset, so a run starts its font and colour numbering from scratch.
    fonts_.clear();
    fontIndex_.clear();
    colors_.clear();
    colorIndex_.clear();
    body_.clear();
    spill_.reset();
    pending_.clear();
    inPrintable_ = false;
    pageOpen_ = false;
    pageToClose_ = false;
}

void TKsQRRTFFilter::PageBegin()
{
    if (Failed())
        return;
    // The page before learns now that it was not the last.
    if (pageToClose_)
        Append("\\page}" + kCrLf);
    // Each page is a group opened here. It is closed with \page only when another page follows,
    // and with a bare brace in FinishDocument, so the file does not end with an empty page.
    Append("{" + kCrLf);
    pageOpen_ = true;
    pageToClose_ = false;
}

void TKsQRRTFFilter::EndPage()
{
    // The base runs even when no page was open or the filter has failed.
    Inherited::EndPage();
    if (!pageOpen_ || Failed())
        return;
    pageOpen_ = false;
    Append("\\par\\pard");
    pageToClose_ = true;
}

QByteArray TKsQRRTFFilter::TextFrame(const std::vector<TKsQrTextRec>& lines)
{
    const TKsQrTextRec& first = lines.front();
    // Finds the left and right edges over all lines. Each rec's Left is its anchor: the right edge
    // for right-aligned text and the centre for centred text, so the left edge lies its width or
    // half its width back.
    double left = 1e300;
    double right = -1e300;
    for (const TKsQrTextRec& rec : lines) {
        double l = rec.Left;
        if (rec.Alignment == taRightJustify)
            l -= rec.Width;
        else if (rec.Alignment == taCenter)
            l -= rec.Width / 2;
        left = std::min(left, l);
        right = std::max(right, l + rec.Width);
    }
    // Readers measure text a little differently and wrap a frame that is
    // just wide enough: the frame gets room on the side the text grows to,
    // and the paragraph keeps the text's alignment inside it.
    const double textWidth = right - left;
    const double slack = std::ceil(textWidth / 4) + 60;
    if (first.Alignment == taRightJustify)
        left -= slack;
    else if (first.Alignment == taCenter)
        left -= slack / 2;
    const double width = std::ceil(textWidth) + slack;
    // Character formatting outlives the paragraph: each run starts plain,
    // or one bold heading would make the rest of the page bold.
    QByteArray run = "\\plain\\f" + QByteArray::number(FontIndex(first.FontName)) + "\\cf" +
        QByteArray::number(ColorIndex(first.FontColor)) + "\\fs" + QByteArray::number(first.FontSize * 2);
    // Font, colour, size and style come from the first line only; \fs counts half points, so a 10
    // point font gives \fs20.
    if (first.FontStyle & kKsBold)
        run += " \\b";
    if (first.FontStyle & kKsItalic)
        run += " \\i";
    if (first.FontStyle & kKsUnderline)
        run += " \\ul";
    if (first.FontStyle & kKsStrikeOut)
        run += " \\strike";
    QByteArray text;
    // Later lines start new paragraphs inside the same frame.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\\par ";
        text += EncodeCp1252(lines[i].Text);
    }
    QByteArray align;
    if (first.Alignment == taRightJustify)
        align = "\\qr";
    else if (first.Alignment == taCenter)
        align = "\\qc";
    // \pvpg and \phpg measure the frame from the page, and \posx and \posy give its top-left
    // corner.
    return "\\par\\pard" + align + "\\sbys\\pvpg\\phpg\\absw" + Num(width) + "\\posy" + Num(first.Top) + "\\posx" +
        Num(left) + run + ' ' + text + kCrLf;
}

void TKsQRRTFFilter::TextOutput(const TKsQrTextRec& rec)
{
    // Text is dropped while no page is open.
    if (Failed() || !pageOpen_)
        return;
    // The lines of one printable make one frame, written when it is done.
    if (inPrintable_) {
        pending_.push_back(rec);
        return;
    }
    Put(TextFrame({rec}));
}

void TKsQRRTFFilter::BeforePrintable(TQRPrintable* printable, double ofsX, double ofsY)
{
    Inherited::BeforePrintable(printable, ofsX, ofsY);
    pending_.clear();
    // Buffering starts only for a real printable; a null one leaves text to be written line by
    // line.
    inPrintable_ = printable != nullptr;
}

void TKsQRRTFFilter::AfterTextPrintable(TQRPrintable* printable, double ofsX, double ofsY, bool continues)
{
    inPrintable_ = false;
    // The lines are taken before the base call, and pending_ is cleared because a moved-from
    // vector is left in an unspecified state.
    std::vector<TKsQrTextRec> lines = std::move(pending_);
    pending_.clear();
    Inherited::AfterTextPrintable(printable, ofsX, ofsY, continues);
    // The frame is written after the base has run, and only if the filter has not failed and the
    // page is still open.
    if (!lines.empty() && !Failed() && pageOpen_)
        Put(TextFrame(lines));
}

void TKsQRRTFFilter::AfterRichTextPrintable(TQRPrintable* printable, double ofsX, double ofsY, const QImage& bitmap,
                                            bool continues)
{
    // Rich text, images and shapes arrive as pictures or drawings, so any lines buffered since
    // BeforePrintable are dropped and later text is no longer collected.
    inPrintable_ = false;
    pending_.clear();
    Inherited::AfterRichTextPrintable(printable, ofsX, ofsY, bitmap, continues);
}

void TKsQRRTFFilter::AfterImagePrintable(TQRPrintable* printable, double ofsX, double ofsY)
{
    inPrintable_ = false;
    pending_.clear();
    Inherited::AfterImagePrintable(printable, ofsX, ofsY);
}

// The width is clamped to 1 to 75 twips: a 3-pixel frame gives \brdrw45, and a 6-pixel one gives
// 75 instead of 90.
QByteArray TKsQRRTFFilter::BorderFormat(const TQRFrame& frame)
{
    // Border widths are twips: a pixel is 15 of them.
    return "\\brdrs\\brdrw" + QByteArray::number(std::clamp(frame.Width() * 15, 1, 75)) + "\\brsp0\\brdrcf" +
        QByteArray::number(ColorIndex(frame.Color()));
}

void TKsQRRTFFilter::WriteBox(const TKsRect& position, TColor color, bool filled, const TQRFrame* frame)
{
    if (Failed() || !pageOpen_)
        return;
    QByteArray border;
    if (frame && frame->AnyFrame()) {
        const QByteArray format = BorderFormat(*frame);
        // When all four sides are drawn, the single \box border is used; otherwise each drawn side
        // gets its own control word with the same format.
        if (frame->DrawTop() && frame->DrawRight() && frame->DrawBottom() && frame->DrawLeft()) {
            border = "\\box" + format;
        } else {
            if (frame->DrawTop())
                border += "\\brdrt" + format;
            if (frame->DrawRight())
                border += "\\brdrr" + format;
            if (frame->DrawBottom())
                border += "\\brdrb" + format;
            if (frame->DrawLeft())
                border += "\\brdrl" + format;
        }
    }
    // An absolute width and height make an empty frame the size of the box; a fill uses full
    // (10000) shading in the colour's table entry.
    QByteArray out = "\\par\\pard" + border + "\\pvpg\\phpg\\absw" + Num(position.Width) + "\\absh" +
        Num(position.Height) + "\\posy" + Num(position.Top) + "\\posx" + Num(position.Left);
    if (filled)
        out += "\\shading10000\\cfpat" + QByteArray::number(ColorIndex(color));
    Put(out + kCrLf);
}

QByteArray TKsQRRTFFilter::Shape(const TKsRect& r, const QByteArray& properties) const
{
    // \shpbxpage and \shpbypage measure the rectangle from the page, and fBehindDocument keeps the
    // shape behind the text frames.
    return "{\\lang1024 {\\shp {\\*\\shpinst \\shpleft" + Num(r.Left) + "\\shptop" + Num(r.Top) + "\\shpright" +
        Num(r.Left + r.Width) + "\\shpbottom" + Num(r.Top + r.Height) +
        "\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt1{\\sp{\\sn fBehindDocument}{\\sv 1}}" +
        properties + "}}}" + kCrLf;
}

QByteArray TKsQRRTFFilter::LineProperties(const TQRFrame* frame) const
{
    // There is no outline without a frame, a drawn side or a positive width. Otherwise the colour
    // is written as its RGB value and the width in drawing units, e.g. 2 pixels give 19050.
    if (!frame || !frame->AnyFrame() || frame->Width() <= 0)
        return "{\\sp{\\sn fLine}{\\sv 0}}";
    return "{\\sp{\\sn lineColor}{\\sv " + QByteArray::number(ColorToRGB(frame->Color())) +
        "}}{\\sp{\\sn lineWidth}{\\sv " + QByteArray::number(LineEmu(frame->Width())) + "}}{\\sp{\\sn fLine}{\\sv 1}}";
}

void TKsQRRTFFilter::AfterShapePrintable(TQRPrintable* printable, double ofsX, double ofsY)
{
    inPrintable_ = false;
    pending_.clear();
    if (Failed() || !printable || !pageOpen_)
        return;
    const TKsShape info = ShapeOf(printable);
    // Only lines and rectangles become drawing shapes; the base filter handles every other shape,
    // and the code returns before EndBandIfLast is reached.
    const bool line = info.shape == QLatin1String("qrsHorLine") || info.shape == QLatin1String("qrsVertLine");
    if (!line && info.shape != QLatin1String("qrsRectangle")) {
        Inherited::AfterShapePrintable(printable, ofsX, ofsY);
        return;
    }
    double left, top, width, height;
    PrintableBox(*printable, ofsX, ofsY, left, top, width, height);
    // The pen is carried as a frame so that LineProperties can read it: its width is at least 1,
    // and its top side is set only when the pen is not clear.
    TQRFrame pen;
    pen.SetColor(info.pen ? info.pen->Color() : clBlack);
    pen.SetWidth(info.pen ? std::max(1, info.pen->Width()) : 1);
    const bool drawn = !info.pen || info.pen->Style() != psClear;
    pen.SetDrawTop(drawn);
    QByteArray properties;
    if (line) {
        // A line through the middle of the box, as it prints.
        if (info.shape == QLatin1String("qrsHorLine")) {
            top += height / 2;
            height = 0;
        } else {
            left += width / 2;
            width = 0;
        }
        // Drawing type 20 is a straight line and type 1 a rectangle; the rectangle adds its fill,
        // or marks itself unfilled under a clear brush.
        properties = "{\\sp{\\sn shapeType}{\\sv 20}}" + LineProperties(&pen);
    } else {
        properties = "{\\sp{\\sn shapeType}{\\sv 1}}";
        if (info.brush && info.brush->Style() != bsClear)
            properties += "{\\sp{\\sn fillColor}{\\sv " + QByteArray::number(ColorToRGB(info.brush->Color())) +
                "}}{\\sp{\\sn fillType}{\\sv 0}}{\\sp{\\sn fFilled}{\\sv 1}}";
        else
            properties += "{\\sp{\\sn fFilled}{\\sv 0}}";
        properties += LineProperties(&pen);
    }
    Put(Shape(ConvertRect(left, top, width, height), properties));
    EndBandIfLast(printable);
}

QByteArray TKsQRRTFFilter::DibBytes(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // Rows are padded to a multiple of 4 bytes: 5 pixels make 15 bytes, stored as 16.
    const int stride = (rgb.width() * 3 + 3) & ~3;
    QByteArray out;
    out.reserve(40 + static_cast<qsizetype>(stride) * rgb.height());
    // A 40-byte info header with a positive height, which means the rows are stored from the
    // bottom up.
    PutLe(out, 40, 4);
    PutLe(out, static_cast<uint32_t>(rgb.width()), 4);
    PutLe(out, static_cast<uint32_t>(rgb.height()), 4);
    PutLe(out, 1, 2);   // planes
    PutLe(out, 24, 2);  // bits per pixel
    PutLe(out, 0, 4);   // not compressed
    PutLe(out, static_cast<uint32_t>(stride * rgb.height()), 4);
    PutLe(out, 3780, 4);  // 96 dpi as pixels per metre
    PutLe(out, 3780, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    // Rows are written from the bottom to the top, and each RGB888 pixel is reversed into blue,
    // green, red order.
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        QByteArray row(stride, '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            row[3 * x] = static_cast<char>(line[3 * x + 2]);
            row[3 * x + 1] = static_cast<char>(line[3 * x + 1]);
            row[3 * x + 2] = static_cast<char>(line[3 * x]);
        }
        out += row;
    }
    return out;
}

void TKsQRRTFFilter::WritePicture(TQRPrintable* printable, const TKsRect& position, const QImage* bitmap,
                                  bool frameAfter)
{
    const TKsQRRTFSettings& s = Settings();
    if (Failed() || !pageOpen_ || !printable || !s.ExportImages())
        return;
    // Every picture is embedded where it stands; the event still hears of it.
    bool unique = true;
    int reuse = -1;
    EncodeGraphic(printable, unique, reuse);
    // A bitmap passed in is used first; otherwise the printable's own picture is taken in the
    // configured pixel format, and a null image writes nothing.
    const QImage image = bitmap ? *bitmap : PrintablePicture(*printable, s.ImagePixelFormat());
    if (image.isNull())
        return;
    QByteArray kind;
    QByteArray data;
    if (s.ExportImageFormat() == ifJPG) {
        kind = "\\jpegblip";
        data = JpegBytes(image, s.JPEGQuality());
    } else {
        // A device-independent bitmap every reader shows.
        const int stride = (image.width() * 3 + 3) & ~3;
        kind = "\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes" + QByteArray::number(stride);
        data = DibBytes(image);
    }
    // The outline is drawn only when the frame comes after the picture. Shape type 75 carries the
    // image as \pict data: its pixel size, its goal size from position, then the hex lines.
    const TQRFrame* frame = frameAfter ? printable->Frame() : nullptr;
    const QByteArray properties = "{\\sp{\\sn shapeType}{\\sv 75}}" +
        (frame && frame->AnyFrame() ? LineProperties(frame) : QByteArray("{\\sp{\\sn fLine}{\\sv 0}}")) +
        "{\\sp{\\sn pib}{\\sv {\\pict " + kind + "\\picw" + QByteArray::number(image.width()) + "\\pich" +
        QByteArray::number(image.height()) + "\\picwgoal" + Num(position.Width) + "\\pichgoal" + Num(position.Height) +
        kCrLf + Hex(data) + "}}}";
    Put(Shape(position, properties));
    GraphicEncoded(printable, -1);
}

QByteArray TKsQRRTFFilter::Header()
{
    const TKsQRRTFSettings& s = Settings();
    const TQRFrame* frame = ReportFrame();
    const bool borders = frame && frame->AnyFrame();
    // The page border's colour joins the table before it is written.
    const int borderColor = borders ? ColorIndex(frame->Color()) : 0;
    // Document information strings are escaped and then encoded as code page 1252, as the font
    // names are.
    const auto info = [this](const QString& text) { return EncodeCp1252(EscapeString(text)); };
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i)
        out += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil " + info(fonts_[i]) + ";}";
    out += "}" + kCrLf + "{\\colortbl;";
    // TColor keeps red in the low byte, green next and blue above it, so 0x0000FF becomes
    // \red255\green0\blue0.
    for (TColor c : colors_)
        out += "\\red" + QByteArray::number(c & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF) + "\\blue" +
            QByteArray::number((c >> 16) & 0xFF) + ";";
    out += "}" + kCrLf;
    // A valid creationTime_ is kept; otherwise it takes the current time the first time a header
    // is built.
    if (!creationTime_.isValid())
        creationTime_ = QDateTime::currentDateTime();
    const QDateTime& t = creationTime_;
    out += "{\\info{\\title " + info(Title()) + "}" + kCrLf + "{\\author " + info(s.Author()) + "}" + kCrLf +
        "{\\keywords " + info(s.Keywords()) + "}{\\doccomm " + info(QString::fromLatin1(kKsQRLibraryName)) +
        "}{\\creatim\\yr" + QByteArray::number(t.date().year()) + "\\mo" + QByteArray::number(t.date().month()) +
        "\\dy" + QByteArray::number(t.date().day()) + "\\hr" + QByteArray::number(t.time().hour()) + "\\min" +
        QByteArray::number(t.time().minute()) + "}}";
    // MarginNative 0 to 3 map to the left, top, right and bottom margins here.
    out += "\\viewkind1\\paperw" + Twips(PaperWidth()) + "\\paperh" + Twips(PaperHeight()) + "\\margl" +
        Twips(MarginNative(0)) + "\\margr" + Twips(MarginNative(2)) + "\\margt" + Twips(MarginNative(1)) + "\\margb" +
        Twips(MarginNative(3)) + "\\headery0\\footery0";
    if (borders) {
        const QByteArray format = "\\brdrs\\brdrw" + QByteArray::number(std::clamp(frame->Width() * 15, 1, 75)) +
            "\\brdrcf" + QByteArray::number(borderColor);
        if (frame->DrawTop())
            out += "\\pgbrdrt" + format;
        if (frame->DrawBottom())
            out += "\\pgbrdrb" + format;
        if (frame->DrawLeft())
            out += "\\pgbrdrl" + format;
        if (frame->DrawRight())
            out += "\\pgbrdrr" + format;
        // \pgbrdrhead and \pgbrdrfoot make the page border take in the header and footer.
        out += "\\pgbrdrhead\\pgbrdrfoot";
    }
    return out + kCrLf;
}

void TKsQRRTFFilter::FinishDocument()
{
    try {
        // The last page gets its closing brace without \page, which PageBegin adds only when a
        // page follows.
        if (pageToClose_)
            Append("}" + kCrLf);
        pageToClose_ = false;
        // The header is built only now, after every page has added its fonts and colours.
        const QByteArray header = Header();
        TAtomicFileStream file(FileName());
        file.WriteBytes(header);
        if (spill_) {
            // The temporary file is flushed and rewound, then copied in chunks of 1 << 20 bytes.
            spill_->flush();
            spill_->seek(0);
            while (!spill_->atEnd())
                file.WriteBytes(spill_->read(1 << 20));
        } else {
            file.WriteBytes(body_);
        }
        file.WriteBytes("}");
        file.Commit();
        AddWrittenFile(FileName());
    } catch (const EFCreateError& e) {
        CreateFailed(e.Message());
    } catch (const Exception& e) {
        SetFailed(true);
        Ui().MessageBox(e.Message(), QStringLiteral("Error"), MB_OK | MB_ICONERROR);
    }
}

void TKsQRRTFFilter::Finish()
{
    // The buffers are released after the base's Finish, whether or not FinishDocument wrote the
    // file.
    Inherited::Finish();
    // The collected body goes, written or not.
    body_.clear();
    spill_.reset();
    pending_.clear();
}

}  // namespace lum
