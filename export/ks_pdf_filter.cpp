/*
 * Writes the report as one PDF 1.3 file through a TAtomicFileStream, which takes its name only at
 * Commit. Objects 1 to 5 have fixed numbers: catalog, page tree, info, procset and shared
 * resources. Each page takes a page, contents and length number at PageBegin; text, boxes and
 * pictures pass their drawing operators to Put, and new image objects are buffered with their
 * offsets. EndPage writes the page, its content stream and its images, and records each object's
 * position for the cross-reference table. FinishDocument writes the page tree, resources, fonts
 * (numbered last), info, xref and trailer. A failure inside Guarded drops the file.
 */
#include "export/ks_pdf_filter.h"

#include "engine/model/frame.h"
#include "engine/printables/printable.h"
#include "export/pdf_font_file.h"
#include "framework/core/cp1252.h"
#include "framework/core/exceptions.h"
#include "framework/format/rounding.h"
#include "framework/graphics/text_metrics.h"
#include "framework/streams/atomic_file_stream.h"
#include "framework/system/ui_services.h"

#include <QFontMetricsF>

#include <zlib.h>

#include <cmath>

namespace lum {

LUM_REGISTER(TKsQRPDFFilter)

namespace {

// Every line of the file's structure ends with CR LF.
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Ref(7) gives "7 0 R". The generation is always 0.
QByteArray Ref(int object) { return QByteArray::number(object) + " 0 R"; }

// Hex4(0x41) gives "0041". rightJustified pads but never cuts, so a value above 0xFFFF keeps all
// its digits.
QByteArray Hex4(unsigned value) { return QByteArray::number(value, 16).toUpper().rightJustified(4, '0'); }

// Backslash, parentheses and carriage return escaped in a literal string's bytes.
QByteArray EscapeBytes(const QByteArray& bytes)
{
    // "a(b)" becomes "a\(b\)". A carriage return is written as \r, so it cannot be taken for a
    // line end inside the string.
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (char c : bytes) {
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        if (c == '\\' || c == '(' || c == ')')
            out += '\\';
        out += c;
    }
    return out;
}

QByteArray Deflate(const QByteArray& data)
{
    // compressBound gives zlib's worst-case output size. If compression fails, the function
    // returns an empty array.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// A stream object whose dictionary is written whole on its first line.
QByteArray StreamObjectText(const QByteArray& dictionaryEntries, const QByteArray& data)
{
    // Given "/Filter /FlateDecode" and 120 bytes of data, this gives "<< /Filter /FlateDecode
    // /Length 120 >>". Callers pass dictionary = false, so ObjectBytes writes this text as it is,
    // without a second set of brackets.
    QByteArray text = "<< ";
    if (!dictionaryEntries.isEmpty())
        text += dictionaryEntries + ' ';
    return text + "/Length " + QByteArray::number(data.size()) + " >>";
}

// Six capitals that set a subset's name apart, from the glyphs it holds.
QByteArray SubsetTag(const std::map<unsigned, char32_t>& glyphs, int fontIndex)
{
    // This is a 32-bit FNV-1a hash over the glyph ids in ascending order, seeded with the font
    // index. The same glyphs in the same font always give the same tag.
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(fontIndex);
    for (const auto& [glyph, c] : glyphs)
        h = (h ^ glyph) * 16777619u;
    QByteArray tag(6, 'A');
    // Base-26 digits are taken from the hash, lowest first; each digit picks a capital from A to
    // Z.
    for (int i = 0; i < 6; ++i) {
        tag[i] = static_cast<char>('A' + h % 26);
        h /= 26;
    }
    return tag;
}

}  // namespace

TKsQRPDFFilter::TKsQRPDFFilter(const QString& fileName) : TKsQRDocumentFilter(fileName) {}

TKsQRPDFFilter::~TKsQRPDFFilter() = default;

QString TKsQRPDFFilter::GetDescription() const { return QStringLiteral("Adobe Acrobat Document"); }

const TKsQRPDFSettings& TKsQRPDFFilter::Settings() const { return *KsQRExportSettings()->PDF(); }

template <class F>
void TKsQRPDFFilter::Guarded(F step)
{
    // After a failure every later guarded step is skipped, so nothing more reaches the file.
    if (Failed())
        return;
    try {
        step();
    } catch (const Exception& e) {
        // The file goes with its temporary name; what was there stays.
        file_.reset();
        SetFailed(true);
        Ui().MessageBox(e.Message(), QStringLiteral("Error"), MB_OK | MB_ICONERROR);
    }
}

// ---- units and text

double TKsQRPDFFilter::XUnit(double x) const { return x / 254.0 * 72.0; }

double TKsQRPDFFilter::YUnit(double y) const
{
    const double height = PaperHeight() / 254.0 * 72.0;
    const double points = y / 254.0 * 72.0;
    return height == 0 ? points : height - points;
}

QString TKsQRPDFFilter::NumberText(double value) const
{
    // NaN and infinity are written as 0. Four decimals are always kept, and a tiny negative value
    // such as -0.00001, which would print as "-0.0000", becomes "0.0000".
    if (!std::isfinite(value))
        value = 0;
    QString text = QString::number(value, 'f', 4);
    if (text == QLatin1String("-0.0000"))
        text = QStringLiteral("0.0000");
    return text;
}

QString TKsQRPDFFilter::EscapeString(const QString& text) const
{
    // The backslash is replaced first, so the backslashes added for the other characters are not
    // doubled.
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('('), QLatin1String("\\("));
    out.replace(QLatin1Char(')'), QLatin1String("\\)"));
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return out;
}

QByteArray TKsQRPDFFilter::Rgb(TColor color) const
{
    const TColor rgb = ColorToRGB(color);
    const auto part = [](int byte) { return QByteArray::number(byte / 255.0, 'f', 4); };
    // The low byte is red, then green, then blue, each divided by 255. A value of 0x0000FF gives
    // "1.0000 0.0000 0.0000", and a byte of 128 gives 0.5020.
    return part(rgb & 0xFF) + ' ' + part((rgb >> 8) & 0xFF) + ' ' + part((rgb >> 16) & 0xFF);
}

QString TKsQRPDFFilter::PdfDate(const QDateTime& time)
{
    // The zone is the actual offset from UTC: its sign, then hours and
    // minutes of its size (+05'45', -00'30').
    const int offset = time.offsetFromUtc() / 60;
    const int size = offset < 0 ? -offset : offset;
    return time.toString(QStringLiteral("yyyyMMddHHmmss")) + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
        QString::asprintf("%.2d'%.2d'", size / 60, size % 60);
}

QByteArray TKsQRPDFFilter::InfoString(const QString& text)
{
    // Text that is all ASCII is written as a plain literal string. Any other character switches
    // the whole string to UTF-16BE, led by the FE FF byte-order mark.
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() > 0x7F)
            ascii = false;
    if (ascii)
        return '(' + EscapeBytes(text.toLatin1()) + ')';
    QByteArray utf16("\xFE\xFF", 2);
    for (QChar c : text) {
        utf16 += static_cast<char>(c.unicode() >> 8);
        utf16 += static_cast<char>(c.unicode() & 0xFF);
    }
    // The UTF-16 bytes pass through EscapeBytes too, because a code unit's high or low byte can
    // equal a parenthesis, a backslash or CR.
    return '(' + EscapeBytes(utf16) + ')';
}

// ---- objects

QByteArray TKsQRPDFFilter::ObjectBytes(int number, const QByteArray& text, bool dictionary, bool close)
{
    // When close is false, the object stays open so that a stream can follow before the caller
    // writes endobj.
    QByteArray out = QByteArray::number(number) + " 0 obj\r\n";
    if (dictionary)
        out += "<<\r\n" + text + "\r\n>>";
    else
        out += text;
    out += kCrLf;
    if (close)
        out += "endobj\r\n";
    return out;
}

void TKsQRPDFFilter::WriteRaw(const QByteArray& bytes)
{
    if (file_)
        file_->WriteBytes(bytes);
}

void TKsQRPDFFilter::WriteObject(int number, const QByteArray& text, bool dictionary, bool close)
{
    if (!file_)
        return;
    // The offset table grows to fit the number, filling new slots with -1. The position is taken
    // before the bytes are written, so it points at the "N 0 obj" line.
    if (static_cast<size_t>(number) >= offsets_.size())
        offsets_.resize(static_cast<size_t>(number) + 1, -1);
    offsets_[static_cast<size_t>(number)] = file_->Position();
    WriteRaw(ObjectBytes(number, text, dictionary, close));
}

// ---- the run

void TKsQRPDFFilter::StartDocument()
{
    // All per-run state is reset, so one filter can export again. Objects 1 to 5 are written under
    // those fixed numbers, and the counter starts at 5 to keep them out of NextObject's range.
    file_.reset();
    content_.clear();
    imageData_.clear();
    fonts_.clear();
    fontIndex_.clear();
    images_.clear();
    pageImages_.clear();
    offsets_.assign(6, -1);
    kids_.clear();
    counter_ = 5;
    pages_ = 0;
    pageOpen_ = false;
    try {
        // If the stream cannot be created, CreateFailed handles the message and file_ stays null.
        // WriteRaw and WriteObject then do nothing.
        file_ = std::make_unique<TAtomicFileStream>(FileName());
    } catch (const Exception& e) {
        CreateFailed(e.Message());
        return;
    }
    Guarded([&] {
        WriteRaw("%PDF-1.3\r\n");
        // The catalog is object 1 and names object 2 as its page tree. Object 2 itself is written
        // only in FinishDocument, once the page count is known.
        WriteObject(1, "/Type /Catalog\r\n/Pages " + Ref(2));
    });
}

void TKsQRPDFFilter::PageBegin()
{
    pageImages_.clear();
    content_.clear();
    imageData_.clear();
    // The page takes three numbers: the page object, its content stream, and a separate object for
    // that stream's length. Each page's reference is added to the kid list in page order.
    pageObject_ = NextObject();
    contentsObject_ = NextObject();
    kids_ += ' ' + Ref(pageObject_);
    lengthObject_ = NextObject();
    pageOpen_ = true;
    ++pages_;
}

int TKsQRPDFFilter::FontIndex(const TKsQrTextRec& rec, bool unicode)
{
    // The key is the face name without spaces, plus ",Bold", ",Italic" or ",BoldItalic". For
    // example, bold "Times New Roman" gives "TimesNewRoman,Bold".
    QString name = rec.FontName;
    name.remove(QLatin1Char(' '));
    const bool bold = rec.FontStyle & kKsBold;
    const bool italic = rec.FontStyle & kKsItalic;
    if (bold || italic)
        name += QLatin1Char(',') + QLatin1String(bold ? "Bold" : "") + QLatin1String(italic ? "Italic" : "");
    // The "#Identity" suffix keeps separate entries for a face used with Windows-1252 codes and
    // the same face used with glyph ids. The returned index is the n in the font's /Fn name.
    const QString key = unicode ? name + QStringLiteral("#Identity") : name;
    if (auto found = fontIndex_.find(key); found != fontIndex_.end())
        return found->second;
    TPdfFont font;
    font.pdfName = name;
    font.object = NextObject();
    font.unicode = unicode;
    font.faceName = rec.FontName;
    font.bold = bold;
    font.italic = italic;
    fonts_.push_back(std::move(font));
    const int index = static_cast<int>(fonts_.size()) - 1;
    fontIndex_.emplace(key, index);
    return index;
}

void TKsQRPDFFilter::TextOutput(const TKsQrTextRec& rec)
{
    if (Failed() || !pageOpen_)
        return;
    // The encoding is chosen from OriginalText. The single-byte branch then encodes rec.Text.
    const bool unicode = !FitsCp1252(rec.OriginalText);
    const int index = FontIndex(rec, unicode);
    double x = rec.Left;
    // Right-aligned text moves left by its width plus 2, and centred text by half its width plus
    // 1. For example, Left 300 with Width 100 centred gives x = 249.
    if (rec.Alignment == taRightJustify)
        x -= rec.Width + 2;
    else if (rec.Alignment == taCenter)
        x -= rec.Width / 2 + 1;
    // Because y grows upward here, the baseline is Ascent below Top.
    const double baseline = rec.Top - rec.Ascent;
    QByteArray text;
    if (unicode) {
        TPdfFont& font = fonts_[static_cast<size_t>(index)];
        // The font file is loaded on the first Unicode text for that font. Each glyph used is
        // recorded with its code point for the width table and the ToUnicode map; glyph 0 is
        // written but not recorded.
        if (!font.file)
            font.file = TPdfFontFile::ForFace(font.faceName, font.bold, font.italic);
        text = "<";
        const QList<uint> codePoints = rec.OriginalText.toUcs4();
        for (uint cp : codePoints) {
            const unsigned glyph = font.file->Glyph(cp);
            if (glyph)
                font.glyphs.emplace(glyph, cp);
            text += Hex4(glyph);
        }
        text += ">";
    } else {
        text = '(' + EncodeCp1252(rec.Text) + ')';
    }
    QByteArray piece = "BT\r\n" + Rgb(rec.FontColor) + " rg\r\n/F" + QByteArray::number(index) + ' ' +
        QByteArray::number(rec.FontSize) + " Tf\r\n" + Num(x) + ' ' + Num(baseline) + " Td " + text + " Tj\r\nET\r\n";
    // Line widths are never below 1. With size 10, the underline is width 1 and lies 1 below the
    // baseline. The strike-out would be width 0.5, so it is raised to 1, and it lies 2.7 above the
    // baseline.
    const auto line = [&](double width, double y) {
        piece += Num(std::max(1.0, width)) + " w\r\n" + Rgb(rec.FontColor) + " RG\r\n" + Num(x) + ' ' + Num(y) +
            " m\r\n" + Num(x + rec.Width) + ' ' + Num(y) + " l\r\nS\r\n";
    };
    if (rec.FontStyle & kKsUnderline)
        line(rec.FontSize / 10.0, baseline - rec.FontSize * 0.1);
    if (rec.FontStyle & kKsStrikeOut)
        line(rec.FontSize / 20.0, baseline + rec.FontSize * 0.27);
    Put(piece);
}

QByteArray TKsQRPDFFilter::FramePiece(const TKsRect& r, const TQRFrame& frame) const
{
    // A frame with no side set adds nothing, and neither does a missing one.
    if (!frame.AnyFrame())
        return {};
    QByteArray out = Num(frame.Width()) + " w\r\n" + Rgb(frame.Color()) + " RG\r\n";
    const double left = r.Left;
    const double top = r.Top;
    const double right = r.Left + r.Width;
    // The bottom is Top minus Height, because y grows upward after the unit conversion.
    const double bottom = r.Top - r.Height;
    // When all four sides are on, the frame is one rectangle; otherwise each side is stroked as
    // its own line.
    if (frame.DrawTop() && frame.DrawRight() && frame.DrawBottom() && frame.DrawLeft())
        return out + Num(left) + ' ' + Num(bottom) + ' ' + Num(r.Width) + ' ' + Num(r.Height) + " re\r\nS\r\n";
    const auto side = [&](double x1, double y1, double x2, double y2) {
        out += Num(x1) + ' ' + Num(y1) + " m\r\n" + Num(x2) + ' ' + Num(y2) + " l\r\nS\r\n";
    };
    if (frame.DrawTop())
        side(left, top, right, top);
    if (frame.DrawRight())
        side(right, top, right, bottom);
    if (frame.DrawBottom())
        side(left, bottom, right, bottom);
    if (frame.DrawLeft())
        side(left, top, left, bottom);
    return out;
}

void TKsQRPDFFilter::WriteBox(const TKsRect& position, TColor color, bool filled, const TQRFrame* frame)
{
    if (Failed() || !pageOpen_)
        return;
    const QByteArray outline = frame ? FramePiece(position, *frame) : QByteArray();
    // An unfilled box draws only its outline, if the frame has one.
    if (!filled) {
        if (!outline.isEmpty())
            Put(outline);
        return;
    }
    // q and Q save and restore the graphics state, so the fill colour and the zero line width do
    // not carry into later drawing. The outline is stroked after the fill, so it lies on top.
    Put("q\r\n0 w\r\n" + Rgb(color) + " rg\r\n" + Num(position.Left) + ' ' + Num(position.Top - position.Height) + ' ' +
        Num(position.Width) + ' ' + Num(position.Height) + " re\r\nf\r\n" + outline + "Q\r\n");
}

QByteArray TKsQRPDFFilter::ImageObject(int index, int object, const QImage& image, QByteArray& data) const
{
    const TKsQRPDFSettings& settings = Settings();
    QByteArray filter;
    // The ifBMP choice stores the pixels uncompressed. Any other choice, GIF included, stores JPEG
    // data marked DCTDecode.
    if (settings.ExportImageFormat() == ifBMP) {
        // Raw 8-bit RGB rows, top row first, with no filter.
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        data.clear();
        data.reserve(static_cast<qsizetype>(rgb.width()) * rgb.height() * 3);
        for (int y = 0; y < rgb.height(); ++y)
            data.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<qsizetype>(rgb.width()) * 3);
    } else {
        // The GIF choice is JPEG data too, at the encoder's default quality.
        data = JpegBytes(image, settings.ExportImageFormat() == ifJPG ? settings.JPEGQuality() : 75);
        filter = "/Filter /DCTDecode\r\n";
    }
    const QByteArray text = "/Type /XObject\r\n/Subtype /Image\r\n/Name /Img" + QByteArray::number(index) +
        "\r\n/Width " + QByteArray::number(image.width()) + "\r\n/Height " + QByteArray::number(image.height()) +
        "\r\n/BitsPerComponent 8\r\n/ColorSpace /DeviceRGB\r\n" + filter + "/Length " + QByteArray::number(data.size());
    // The object text is left open so that the stream follows it. The whole object is returned to
    // be buffered until the page is written.
    return ObjectBytes(object, text, true, false) + "stream\r\n" + data + "\r\nendstream\r\nendobj\r\n";
}

void TKsQRPDFFilter::WritePicture(TQRPrintable* printable, const TKsRect& position, const QImage* bitmap,
                                  bool frameAfter)
{
    const TKsQRPDFSettings& settings = Settings();
    if (Failed() || !pageOpen_ || !printable || !settings.ExportImages())
        return;
    // A negative index from ChooseImage makes a new image object. Otherwise the /Img index it
    // returns is drawn again without new data.
    int index = ChooseImage(printable, bitmap != nullptr, static_cast<int>(images_.size()),
                            [this](int i) { return images_[static_cast<size_t>(i)].source; });
    if (index < 0) {
        QImage image = bitmap ? *bitmap : PrintablePicture(*printable, settings.ImagePixelFormat());
        // Only a bitmap that was passed in is reduced here, and only when the chosen format is
        // below 24 bits.
        if (bitmap && settings.ImagePixelFormat() != pf24bit && settings.ImagePixelFormat() != pf32bit) {
            TBitmap reduced;
            reduced.SetImage(image);
            reduced.SetPixelFormat(settings.ImagePixelFormat());
            image = reduced.Image();
        }
        // A null image is skipped before an object number is taken, so the numbering stays the
        // same.
        if (image.isNull())
            return;
        const int object = NextObject();
        index = static_cast<int>(images_.size());
        images_.push_back({object, printable});
        QByteArray data;
        // The offset is taken within imageData_. WritePage adds the file position where the buffer
        // will start, to get the real offset.
        pageImages_.push_back({imageData_.size(), object});
        imageData_ += ImageObject(index, object, image, data);
        GraphicEncoded(printable, index);
    }
    // The cm matrix scales the unit-square image to the box's width and height and moves it to the
    // box's bottom-left corner.
    Put("q\r\n" + Num(position.Width) + " 0 0 " + Num(position.Height) + ' ' + Num(position.Left) + ' ' +
        Num(position.Top - position.Height) + " cm\r\n/Img" + QByteArray::number(index) + " Do\r\nQ\r\n");
    if (frameAfter && printable->Frame()->AnyFrame())
        WriteBox(position, printable->Color(), false, printable->Frame());
}

void TKsQRPDFFilter::EndPage()
{
    Inherited::EndPage();
    if (pageOpen_ && !Failed())
        Guarded([&] { WritePage(); });
    // pageOpen_ is cleared even after a failure, so output that comes before the next PageBegin is
    // ignored.
    pageOpen_ = false;
}

void TKsQRPDFFilter::WritePage()
{
    // The contents object is given an indirect length so that the page can be laid out as page,
    // contents, then length.
    WriteObject(pageObject_, "/Type /Page\r\n/Parent " + Ref(2) + "\r\n/Contents " + Ref(contentsObject_));
    QByteArray stream = content_;
    // The report's frame is drawn inside the margins on every page, after the page's own content,
    // so it lies on top.
    if (const TQRFrame* frame = ReportFrame(); frame && frame->AnyFrame()) {
        const TKsRect r =
            ConvertRect(MarginNative(0), MarginNative(1), PaperWidth() - MarginNative(0) - MarginNative(2),
                        PaperHeight() - MarginNative(1) - MarginNative(3));
        stream += "q\r\n" + FramePiece(r, *frame) + "Q\r\n";
    }
    WriteObject(contentsObject_, "<< /Length " + Ref(lengthObject_) + " >>", false, false);
    WriteRaw("stream\r\n" + stream + "endstream\r\nendobj\r\n");
    WriteObject(lengthObject_, QByteArray::number(stream.size()), false);
    // The image objects are written as one contiguous block starting here, so each one's file
    // offset is this base plus its offset in the buffer.
    const qint64 base = file_ ? file_->Position() : 0;
    for (const TPageImage& image : pageImages_) {
        if (static_cast<size_t>(image.object) >= offsets_.size())
            offsets_.resize(static_cast<size_t>(image.object) + 1, -1);
        offsets_[static_cast<size_t>(image.object)] = base + image.offset;
    }
    WriteRaw(imageData_);
    content_.clear();
    imageData_.clear();
    pageImages_.clear();
}

// extra must hold the numbers in the order FinishDocument took them: one per Windows-1252 font and
// four per Unicode font, in font order. Any other order would give objects the wrong numbers.
void TKsQRPDFFilter::WriteFonts(std::vector<int>& extra)
{
    // Descriptors and the parts of embedded fonts take their numbers now,
    // after every other object, in font order.
    size_t next = 0;
    for (size_t i = 0; i < fonts_.size(); ++i) {
        const TPdfFont& font = fonts_[i];
        const QByteArray n = QByteArray::number(static_cast<int>(i));
        std::shared_ptr<TPdfFontFile> file =
            font.file ? font.file : TPdfFontFile::ForFace(font.faceName, font.bold, font.italic);
        const TPdfFontMetrics m = file->Metrics();
        QByteArray baseName = font.pdfName.toLatin1();
        if (!font.unicode) {
            const int descriptor = extra[next++];
            QByteArray widths = "[";
            // This writes 224 widths, for codes 32 to 255, in thousandths of the font size.
            for (int code = 32; code <= 255; ++code) {
                const QString c = DecodeCp1252(QByteArray(1, static_cast<char>(code)));
                // If no font file is valid, the width is measured with a QFont of pixel size 1000,
                // so the advance is already in thousandths.
                int width = file->Valid() ? file->CharWidth(c.at(0).unicode()) : 0;
                if (!file->Valid()) {
                    QFont qfont(ResolveFontFamily(font.faceName));
                    qfont.setPixelSize(1000);
                    qfont.setBold(font.bold);
                    qfont.setItalic(font.italic);
                    width = RoundClamped(QFontMetricsF(qfont).horizontalAdvance(c));
                }
                widths += QByteArray::number(width);
                // A line break follows codes 47, 63 and so on, giving 16 widths per line. The last
                // width, for code 255, has no separator after it.
                widths += (code - 31) % 16 == 0 && code < 255 ? "\r\n" : (code < 255 ? " " : "");
            }
            widths += "]";
            WriteObject(font.object,
                        "/Type /Font\r\n/Subtype /TrueType\r\n/Name /F" + n + "\r\n/BaseFont /" + baseName +
                            "\r\n/Encoding /WinAnsiEncoding\r\n/FirstChar 32\r\n/LastChar "
                            "255\r\n/Widths " +
                            widths + "\r\n/FontDescriptor " + Ref(descriptor));
            WriteObject(descriptor,
                        "/Type /FontDescriptor\r\n/FontName /" + baseName + "\r\n/Flags " +
                            QByteArray::number(m.flags) + "\r\n/FontBBox [" + QByteArray::number(m.bboxLeft) + ' ' +
                            QByteArray::number(m.bboxBottom) + ' ' + QByteArray::number(m.bboxRight) + ' ' +
                            QByteArray::number(m.bboxTop) + "]\r\n/ItalicAngle " + QByteArray::number(m.italicAngle) +
                            "\r\n/Ascent " + QByteArray::number(m.ascent) + "\r\n/Descent " +
                            QByteArray::number(m.descent) + "\r\n/CapHeight " + QByteArray::number(m.capHeight) +
                            "\r\n/StemV " + QByteArray::number(m.stemV));
            continue;
        }
        const int cidFont = extra[next++];
        const int descriptor = extra[next++];
        const int fontFile = extra[next++];
        const int toUnicode = extra[next++];
        QString postScript = file->PostScriptName();
        // Without a PostScript name, "Arial,Bold" becomes "Arial-Bold".
        if (postScript.isEmpty())
            postScript = QString(font.pdfName).replace(QLatin1Char(','), QLatin1Char('-'));
        // This gives a subset name such as a six-letter tag followed by "+Arial-Bold".
        const QByteArray subsetName = SubsetTag(font.glyphs, static_cast<int>(i)) + '+' + postScript.toLatin1();
        std::set<unsigned> used;
        QByteArray widths = "[";
        // Each glyph used gets its own entry, "glyph [width]". A glyph not listed takes the
        // default width of 1000.
        for (const auto& [glyph, c] : font.glyphs) {
            used.insert(glyph);
            widths += QByteArray::number(glyph) + " [" + QByteArray::number(file->GlyphWidth(glyph)) + "] ";
        }
        widths = widths.trimmed() + "]";
        WriteObject(font.object,
                    "/Type /Font\r\n/Subtype /Type0\r\n/Name /F" + n + "\r\n/BaseFont /" + subsetName +
                        "\r\n/Encoding /Identity-H\r\n/DescendantFonts [" + Ref(cidFont) + "]\r\n/ToUnicode " +
                        Ref(toUnicode));
        WriteObject(cidFont,
                    "/Type /Font\r\n/Subtype /CIDFontType2\r\n/BaseFont /" + subsetName +
                        "\r\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                        "\r\n/FontDescriptor " +
                        Ref(descriptor) + "\r\n/DW 1000\r\n/W " + widths + "\r\n/CIDToGIDMap /Identity");
        WriteObject(descriptor,
                    "/Type /FontDescriptor\r\n/FontName /" + subsetName + "\r\n/Flags " + QByteArray::number(m.flags) +
                        "\r\n/FontBBox [" + QByteArray::number(m.bboxLeft) + ' ' + QByteArray::number(m.bboxBottom) +
                        ' ' + QByteArray::number(m.bboxRight) + ' ' + QByteArray::number(m.bboxTop) +
                        "]\r\n/ItalicAngle " + QByteArray::number(m.italicAngle) + "\r\n/Ascent " +
                        QByteArray::number(m.ascent) + "\r\n/Descent " + QByteArray::number(m.descent) +
                        "\r\n/CapHeight " + QByteArray::number(m.capHeight) + "\r\n/StemV " +
                        QByteArray::number(m.stemV) + "\r\n/FontFile2 " + Ref(fontFile));
        // Only the glyphs used go into the subset. Length1 is the size before compression, as the
        // FlateDecode data needs.
        const QByteArray subset = file->Subset(used);
        const QByteArray packed = Deflate(subset);
        WriteObject(fontFile,
                    StreamObjectText("/Filter /FlateDecode /Length1 " + QByteArray::number(subset.size()), packed),
                    false, false);
        WriteRaw("stream\r\n" + packed + "\r\nendstream\r\nendobj\r\n");
        QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        // The ToUnicode entries are written in blocks of at most 100. For example, 250 glyphs give
        // blocks of 100, 100 and 50.
        auto it = font.glyphs.begin();
        while (it != font.glyphs.end()) {
            QByteArray block;
            int count = 0;
            for (; it != font.glyphs.end() && count < 100; ++it, ++count) {
                QByteArray utf16;
                // A code point above U+FFFF becomes a surrogate pair, so its target is written as
                // 8 hex digits.
                const QString s = QString::fromUcs4(&it->second, 1);
                for (QChar u : s)
                    utf16 += Hex4(u.unicode());
                block += '<' + Hex4(it->first) + "> <" + utf16 + ">\n";
            }
            cmap += QByteArray::number(count) + " beginbfchar\n" + block + "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        WriteObject(toUnicode, StreamObjectText({}, cmap), false, false);
        WriteRaw("stream\r\n" + cmap + "\r\nendstream\r\nendobj\r\n");
    }
}

void TKsQRPDFFilter::FinishDocument()
{
    Guarded([&] {
        if (!file_)
            return;
        // A creation time set earlier is kept. Otherwise the current local time is used.
        if (!creationTime_.isValid())
            creationTime_ = QDateTime::currentDateTime();
        const QByteArray kids = kids_.trimmed();
        // The MediaBox height is the unflipped paper height in points. Passing it through YUnit
        // would give 0.
        WriteObject(2,
                    "/Type /Pages\r\n/Count " + QByteArray::number(pages_) + "\r\n/MediaBox [0 0 " +
                        Num(XUnit(PaperWidth())) + ' ' + Num(PaperHeight() / 254.0 * 72.0) + "]\r\n/Kids [" + kids +
                        "]\r\n/Resources " + Ref(5));
        QByteArray resources;
        if (!fonts_.empty()) {
            resources += "/Font <<\r\n";
            for (size_t i = 0; i < fonts_.size(); ++i)
                resources += "/F" + QByteArray::number(static_cast<int>(i)) + ' ' + Ref(fonts_[i].object) + kCrLf;
            resources += ">>\r\n";
        }
        resources += "/ProcSet " + Ref(4);
        if (!images_.empty()) {
            resources += "\r\n/XObject <<";
            for (size_t i = 0; i < images_.size(); ++i)
                resources += "\r\n/Img" + QByteArray::number(static_cast<int>(i)) + ' ' + Ref(images_[i].object);
            resources += " >>";
        }
        WriteObject(5, resources);
        // ImageC is listed only when image export is on.
        WriteObject(4, Settings().ExportImages() ? "[/PDF /Text /ImageC]" : "[/PDF /Text]", false);
        std::vector<int> extra;
        // These numbers are taken after every page and image number, so the font objects come last
        // in the file. WriteFonts uses them in the same order.
        for (const TPdfFont& font : fonts_)
            for (int k = 0; k < (font.unicode ? 4 : 1); ++k)
                extra.push_back(NextObject());
        WriteFonts(extra);
        const TKsQRPDFSettings& s = Settings();
        WriteObject(3,
                    "/Author " + InfoString(s.Author()) + "\r\n/CreationDate " +
                        InfoString(QStringLiteral("D:") + PdfDate(creationTime_)) + "\r\n/Keywords " +
                        InfoString(s.Keywords()) + "\r\n/Creator " + InfoString(s.Creator()) + "\r\n/Title " +
                        InfoString(Title()) + "\r\n/Producer " + InfoString(QString::fromLatin1(kKsQRLibraryName)));
        // The xref table's position is kept for the startxref line.
        const qint64 xref = file_->Position();
        QByteArray table = "xref\r\n0 " + QByteArray::number(counter_ + 1) + "\r\n0000000000 65535 f\r\n";
        // Object 0 is the head of the free list. A number whose offset was never recorded is
        // listed at offset 0.
        for (int n = 1; n <= counter_; ++n) {
            const qint64 offset = static_cast<size_t>(n) < offsets_.size() ? offsets_[static_cast<size_t>(n)] : -1;
            // Each entry is 20 bytes: ten digits, a space, five digits, a space, "n" and CR LF.
            table += QByteArray::number(std::max<qint64>(offset, 0)).rightJustified(10, '0') + " 00000 n\r\n";
        }
        WriteRaw(table);
        WriteRaw("trailer\r\n<<\r\n/Root " + Ref(1) + "\r\n/Info " + Ref(3) + "\r\n/Size " +
                 QByteArray::number(counter_ + 1) + "\r\n>>\r\nstartxref\r\n" + QByteArray::number(xref) + "\r\n%%EOF");
        // The file takes its name here and only then joins the written files. A throw before this
        // point leaves the old file as it was.
        file_->Commit();
        AddWrittenFile(FileName());
    });
}

void TKsQRPDFFilter::Finish()
{
    // Resetting the stream after the base Finish drops a file that was never committed. After a
    // commit it only releases the stream.
    Inherited::Finish();
    // Failed or not, nothing more is written; an uncommitted file goes.
    file_.reset();
}

}  // namespace lum
