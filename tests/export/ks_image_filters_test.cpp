// The page-picture filters: one file per stored page named by the page-file
// rule, each kind's encoding (GIF89a, JPEG with its quality and progressive
// scans, BMP at its pixel format, monochrome), OnCreateBitmap writing the
// file itself, metafiles with and without the white fill, the report's
// units restored after a page that fails, and nothing left after a failure.
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "export/ks_export_settings.h"
#include "export/ks_image_filters.h"
#include "export/ks_metafile_filters.h"
#include "framework/controls/form.h"
#include "framework/graphics/bmp_codec.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/emf_format.h"
#include "framework/graphics/gif_codec.h"
#include "framework/graphics/jpeg_image.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/streams/stream.h"
#include "framework/system/scripted_services.h"
#include "tests/export/ks_pdf_test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum::pdftest {

namespace {

// Stored pages as a report run leaves them: each a red box on white paper
// of A4 at the screen's resolution.
class StoredPages {
public:
    // The pages are recorded with qrdMetafile as the destination, and the filters read them back
    // through SetOriginalQRPrinter. The box from (10, 10) to (110, 60) is the red that the tests
    // sample at pixel (50, 30); everything else stays paper white.
    explicit StoredPages(int count)
    {
        printer.SetDestination(qrdMetafile);
        printer.BeginDoc();
        for (int page = 0; page < count; ++page) {
            printer.NewPage();
            TCanvas& canvas = *printer.Canvas();
            canvas.Brush()->SetColor(clRed);
            canvas.Brush()->SetStyle(bsSolid);
            canvas.FillRect(Rect(10, 10, 110, 60));
        }
        printer.EndDoc();
    }
    // The printer holds the stored pages, so it must outlive every filter run that is given its
    // address.
    TQRPrinter printer;
};

class ImageFilters : public ::testing::Test {
protected:
    // The filters read their settings from KsQRExportSettings. SetUp therefore copies the current
    // GIF, JPEG, BMP and metafile settings aside and assigns default-constructed ones, so every
    // test starts from the defaults whatever ran before it.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        TKsQRExportSettings& s = *KsQRExportSettings();
        gif_.Assign(s.GIF());
        jpeg_.Assign(s.JPEG());
        bmp_.Assign(s.BMP());
        emf_.Assign(s.EMF());
        const TKsQRGIFSettings gif;
        const TKsQRJPEGSettings jpeg;
        const TKsQRBMPSettings bmp;
        const TKsQRMetafileSettings emf;
        s.GIF()->Assign(&gif);
        s.JPEG()->Assign(&jpeg);
        s.BMP()->Assign(&bmp);
        s.EMF()->Assign(&emf);
    }
    void TearDown() override
    {
        // Puts the saved settings back and clears OnCreateBitmap, which one test sets, so no
        // handler reaches a later test.
        TKsQRExportSettings& s = *KsQRExportSettings();
        s.GIF()->Assign(&gif_);
        s.JPEG()->Assign(&jpeg_);
        s.BMP()->Assign(&bmp_);
        s.EMF()->Assign(&emf_);
        s.OnCreateBitmap.Clear();
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // A run of pages over the stored pages.
    void Run(TQRExportFilter& f, TQRPrinter& stored, int pages)
    {
        // The filter renders from the stored printer. The EndPage straight after Start closes the
        // page before the first, as a run begins. Each later NewPage/EndPage pair asks for one
        // stored page, so passing more pages than were stored leaves one without a picture.
        f.SetOriginalQRPrinter(&stored);
        TFont font;
        f.Start(2100, 2970, &font);
        f.EndPage();
        for (int page = 0; page < pages; ++page) {
            f.NewPage();
            f.EndPage();
        }
        f.Finish();
    }
    // Lists plain files only, sorted by name, so an empty list means the temporary folder holds
    // nothing.
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name); }

    QTemporaryDir dir_;
    TKsQRGIFSettings gif_;
    TKsQRJPEGSettings jpeg_;
    TKsQRBMPSettings bmp_;
    TKsQRMetafileSettings emf_;
};

}  // namespace

// The page-file rule puts a four-digit, 1-based page number before the extension: rep.jpg becomes
// rep0001.jpg to rep0003.jpg, and PageFiles lists them in page order.
TEST_F(ImageFilters, ThreeJpegPagesAreNumberedFilesInTheList)
{
    StoredPages stored(3);
    TKsQRJPEGFilter f(Path("rep.jpg"));
    Run(f, stored.printer, 3);
    EXPECT_FALSE(f.Failed());
    const QStringList expected{Path("rep0001.jpg"), Path("rep0002.jpg"), Path("rep0003.jpg")};
    EXPECT_EQ(KsQRExportSettings()->PageFiles(), expected);
    EXPECT_EQ(KsQRExportSettings()->PageFileCount(), 3);
    for (const QString& file : expected) {
        const QImage page = DecodeJpeg(ReadBytes(file));
        // A4 at 96 dpi: 210 mm / 25.4 * 96 = 793.7 and 297 mm / 25.4 * 96 = 1122.5, which round to
        // 794 by 1123.
        EXPECT_EQ(page.size(), QSize(794, 1123));
        // JPEG is lossy, so the red at (50, 30) is checked against bounds rather than exact
        // values; (400, 600) lies on blank paper.
        EXPECT_GT(qRed(page.pixel(50, 30)), 200);
        EXPECT_LT(qGreen(page.pixel(50, 30)), 60);
        EXPECT_GT(qGreen(page.pixel(400, 600)), 240);
    }
}

// Each kind writes its own format; names with several dots keep them.
TEST_F(ImageFilters, EachKindWritesItsFormat)
{
    StoredPages stored(1);
    {
        TKsQRGIFFilter f(Path("a.b.gif"));
        Run(f, stored.printer, 1);
        // From "a.b.gif" only the last extension moves after the number, so the base keeps "a.b".
        const QByteArray gif = ReadBytes(Path("a.b0001.gif"));
        EXPECT_TRUE(gif.startsWith("GIF89a"));
        EXPECT_TRUE(gif.endsWith(";"));
        // Bytes 6 and 7 of a GIF hold the logical screen width, low byte first, so the page width
        // 794 must appear there.
        EXPECT_EQ(static_cast<uchar>(gif[6]) | static_cast<uchar>(gif[7]) << 8, 794);
    }
    {
        TKsQRBMPFilter f(Path("rep.bmp"));
        Run(f, stored.printer, 1);
        const QImage bmp = DecodeBmp(ReadBytes(Path("rep0001.bmp")));
        EXPECT_EQ(bmp.size(), QSize(794, 1123));
        // BMP is lossless, so the red comes back exactly; the mask drops the top (alpha) byte.
        EXPECT_EQ(bmp.pixel(50, 30) & 0xFFFFFF, 0xFF0000u);
    }
}

TEST_F(ImageFilters, MonochromeAndPixelFormatsReduceThePage)
{
    StoredPages stored(1);
    // With monochrome on, the header field at offset 28 must give 1 bit per pixel.
    KsQRExportSettings()->BMP()->SetMonochrome(true);
    {
        TKsQRBMPFilter f(Path("mono.bmp"));
        Run(f, stored.printer, 1);
        const QByteArray bytes = ReadBytes(Path("mono0001.bmp"));
        EXPECT_EQ(static_cast<uchar>(bytes[28]), 1);  // bits per pixel
    }
    // Monochrome is switched off first, so the 8-bit result comes from the pixel format alone.
    KsQRExportSettings()->BMP()->SetMonochrome(false);
    KsQRExportSettings()->BMP()->SetPixelFormat(pf8bit);
    {
        TKsQRBMPFilter f(Path("eight.bmp"));
        Run(f, stored.printer, 1);
        EXPECT_EQ(static_cast<uchar>(ReadBytes(Path("eight0001.bmp"))[28]), 8);
    }
    // In the GIF packed byte at offset 10, the low three bits n give a global table of 2^(n+1)
    // colours.
    KsQRExportSettings()->GIF()->SetMonochrome(true);
    {
        TKsQRGIFFilter f(Path("mono.gif"));
        Run(f, stored.printer, 1);
        // A global table of two colours.
        EXPECT_EQ(static_cast<uchar>(ReadBytes(Path("mono0001.gif"))[10]) & 7, 0);
    }
}

TEST_F(ImageFilters, JpegQualityAndProgressiveScansAreTheSettings)
{
    StoredPages stored(1);
    // sizes[0] holds the baseline file and sizes[1] the progressive one, both at quality 40.
    qsizetype sizes[2] = {0, 0};
    for (int progressive = 0; progressive < 2; ++progressive) {
        KsQRExportSettings()->JPEG()->SetProgressiveEncoding(progressive == 1);
        KsQRExportSettings()->JPEG()->SetQuality(40);
        // The names q0.jpg and q1.jpg keep the two runs from writing over each other.
        TKsQRJPEGFilter f(Path(QStringLiteral("q%1.jpg").arg(progressive)));
        Run(f, stored.printer, 1);
        const QByteArray jpeg = ReadBytes(Path(QStringLiteral("q%1").arg(progressive) + QStringLiteral("0001.jpg")));
        // SOF2 marks progressive scans, SOF0 baseline ones.
        EXPECT_EQ(jpeg.contains("\xFF\xC2"), progressive == 1);
        sizes[progressive] = jpeg.size();
    }
    // The loop ends with progressive encoding still on, so this file differs from q1 only in
    // quality.
    KsQRExportSettings()->JPEG()->SetQuality(100);
    TKsQRJPEGFilter f(Path("best.jpg"));
    Run(f, stored.printer, 1);
    // Against the progressive file of quality 40: the same scans, finer steps.
    EXPECT_GT(ReadBytes(Path("best0001.jpg")).size(), sizes[1]);
}

TEST_F(ImageFilters, OnCreateBitmapCanWriteTheFileItself)
{
    StoredPages stored(2);
    // Collects the 1-based page numbers the handler is called with.
    QList<int> pages;
    KsQRExportSettings()->OnCreateBitmap = TCreateBitmapEvent::FromFunction(
        [&](TKsQRExportFilter*, TBitmap* bmp, TStream* stream, int pageNo, bool& cont) {
            pages << pageNo;
            EXPECT_EQ(bmp->Width(), 794);
            // For page 2 the handler writes its own bytes and clears cont, and the file then holds
            // only those bytes. Page 1 leaves cont as it was given and gets an ordinary BMP
            // beginning "BM".
            if (pageNo == 2) {
                stream->WriteBytes("mine");
                cont = false;
            }
        });
    TKsQRBMPFilter f(Path("rep.bmp"));
    Run(f, stored.printer, 2);
    EXPECT_EQ(pages, (QList<int>{1, 2}));
    EXPECT_TRUE(ReadBytes(Path("rep0001.bmp")).startsWith("BM"));
    EXPECT_EQ(ReadBytes(Path("rep0002.bmp")), "mine");
}

// Without the fill, what the report leaves unpainted stays clear.
TEST_F(ImageFilters, MetafilesAreFilledWhiteOnlyWhenAsked)
{
    StoredPages stored(1);
    for (int fill = 0; fill < 2; ++fill) {
        SCOPED_TRACE(fill);
        // The first pass writes without the fill and the second with it.
        KsQRExportSettings()->EMF()->SetFillUnusedArea(fill == 1);
        const QString name = QStringLiteral("f%1.emf").arg(fill);
        TKsQREMFFilter f(Path(name));
        Run(f, stored.printer, 1);
        TMetafile page;
        page.LoadFromBytes(ReadBytes(Path(QStringLiteral("f%1").arg(fill) + QStringLiteral("0001.emf"))));
        EXPECT_EQ(page.Width(), 794);
        // Drawing onto a fully transparent image leaves unpainted areas at alpha 0, so the blank
        // point (400, 600) shows whether a white fill was written.
        QImage image(794, 1123, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            TPainterCanvas canvas(&image, 96, 96);
            page.Draw(canvas, Rect(0, 0, 794, 1123));
            canvas.End();
        }
        EXPECT_EQ(qAlpha(image.pixel(400, 600)), fill == 1 ? 255 : 0);
        EXPECT_EQ(image.pixel(50, 30), qRgb(255, 0, 0));
        // Our reader walks every record.
        EXPECT_GT(emf::ReadRecords(page.Data()).size(), 2u);
    }
    // The WMF filter follows the same page-file rule and must load back as a non-empty metafile.
    TKsQRWMFFilter wmf(Path("rep.wmf"));
    Run(wmf, stored.printer, 1);
    const QByteArray bytes = ReadBytes(Path("rep0001.wmf"));
    EXPECT_TRUE(bytes.startsWith("\xD7\xCD\xC6\x9A"));  // a placeable metafile
    TMetafile back;
    back.LoadFromBytes(bytes);
    EXPECT_FALSE(back.Empty());
}

// A stored page missing: the run fails naming it, the report's units are
// what they were, and the pages written before go.
TEST_F(ImageFilters, AMissingStoredPageFailsAndLeavesNothing)
{
    StoredPages stored(1);
    TOwned<TForm> form(new TForm(nullptr));
    auto* report = new TQReport(form.Get());
    // Inches are set so that any change left behind by the failing run would show.
    report->SetUnits(TQRUnit::Inches);
    auto ui = std::make_unique<TScriptedUiServices>();
    // One OK answer is queued for the one error message expected.
    ui->QueueMessageResult(IDOK);
    // The reference stays usable after the move because the scope holds the object until the test
    // ends.
    TScriptedUiServices& script = *ui;
    TUiScope scope(std::move(ui));
    TKsQRJPEGFilter f(Path("rep.jpg"));
    f.SetReport(report);
    // Only one page was stored, so the run's second page has no picture.
    Run(f, stored.printer, 2);
    EXPECT_TRUE(f.Failed());
    ASSERT_EQ(script.Messages().size(), 1);
    EXPECT_EQ(script.Messages()[0].text, "Page 2 has no stored picture to export; nothing was written");
    EXPECT_EQ(report->Units(), TQRUnit::Inches);
    // rep0001.jpg, written before the failure, must be gone as well.
    EXPECT_EQ(Files(), QStringList{});
}

TEST_F(ImageFilters, ACancelledRunRemovesItsPages)
{
    StoredPages stored(2);
    {
        // The filter is destroyed at the end of this block without Finish ever being called.
        TKsQRGIFFilter f(Path("rep.gif"));
        f.SetOriginalQRPrinter(&stored.printer);
        TFont font;
        f.Start(2100, 2970, &font);
        f.EndPage();
        f.NewPage();
        f.EndPage();
        // Nothing takes a final name before the run finishes.
        EXPECT_EQ(Files(), QStringList{});
    }
    // Destroying the unfinished filter must not give a final name to anything either.
    EXPECT_EQ(Files(), QStringList{});
}

// The code stream decodes back to the indices (a plain decoder written
// here from the format), across table resets and code-width changes.
TEST(GifLzw, CodesDecodeBackToTheIndices)
{
    // Codes are read least-significant bit first. The table starts with one entry per index plus
    // clear (1 << minCodeSize) and end (clear + 1). With minCodeSize 2, clear is 4, end is 5 and
    // codes start 3 bits wide.
    const auto decode = [](const QByteArray& data, int minCodeSize) {
        std::vector<uint8_t> out;
        const int clear = 1 << minCodeSize;
        std::vector<std::vector<uint8_t>> table;
        auto reset = [&] {
            table.clear();
            for (int i = 0; i < clear + 2; ++i)
                table.push_back({static_cast<uint8_t>(i)});
        };
        reset();
        int bits = minCodeSize + 1;
        uint32_t acc = 0;
        int count = 0;
        qsizetype at = 0;
        int previous = -1;
        for (;;) {
            while (count < bits && at < data.size()) {
                acc |= static_cast<uint32_t>(static_cast<uchar>(data[at++])) << count;
                count += 8;
            }
            // Stopping when fewer bits remain than a code needs means a stream that runs out
            // without an end code still yields what it had.
            if (count < bits)
                break;
            const int code = static_cast<int>(acc & ((1u << bits) - 1));
            acc >>= bits;
            count -= bits;
            // A clear code resets the table and the width and forgets the previous code, so the
            // next code adds no entry.
            if (code == clear) {
                reset();
                bits = minCodeSize + 1;
                previous = -1;
                continue;
            }
            if (code == clear + 1)
                break;
            // A code already in the table gives its entry. The one code not yet added is the
            // previous entry followed by that entry's first index.
            std::vector<uint8_t> entry;
            if (code < static_cast<int>(table.size()))
                entry = table[static_cast<size_t>(code)];
            else {
                entry = table[static_cast<size_t>(previous)];
                entry.push_back(entry[0]);
            }
            // Every code after the first adds the previous entry plus the first index of the
            // current one, up to 4096 entries, the most that 12-bit codes can name.
            if (previous >= 0 && table.size() < 4096) {
                std::vector<uint8_t> added = table[static_cast<size_t>(previous)];
                added.push_back(entry[0]);
                table.push_back(added);
            }
            // The width grows once the table fills the current code space. With 3 bits, codes
            // become 4 bits wide when the table reaches 8 entries; the width stops at 12.
            if (static_cast<int>(table.size()) == (1 << bits) && bits < 12)
                ++bits;
            out.insert(out.end(), entry.begin(), entry.end());
            previous = code;
        }
        return out;
    };
    struct Case {
        const char* name;
        int minCodeSize;
        std::vector<uint8_t> indices;
    };
    std::vector<uint8_t> noisy(200000);
    // A fixed seed gives the same pseudo-random bytes on every run; each byte comes from bits 16
    // to 23 of the state.
    uint32_t seed = 7;
    for (uint8_t& v : noisy) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<uint8_t>((seed >> 16) & 0xFF);
    }
    std::vector<uint8_t> runs(100000);
    // Gives runs of 37 zeros, 37 ones and 37 twos, repeating.
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i] = static_cast<uint8_t>((i / 37) % 3);
    const Case cases[] = {
        {"empty", 2, {}},
        {"one index", 2, {1}},
        {"repeats", 2, std::vector<uint8_t>(5000, 3)},
        {"runs of three colours", 2, runs},
        {"noise that fills the table many times", 8, noisy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is encoded and then decoded here; the empty case must come back empty.
        const QByteArray data = GifLzwEncode(c.indices.data(), c.indices.size(), c.minCodeSize);
        EXPECT_EQ(decode(data, c.minCodeSize), c.indices);
    }
}

TEST(GifQuantize, FewColoursStayExactAndManyGetAPalette)
{
    QImage few(3, 1, QImage::Format_RGB32);
    few.setPixel(0, 0, qRgb(1, 2, 3));
    few.setPixel(1, 0, qRgb(200, 100, 50));
    few.setPixel(2, 0, qRgb(1, 2, 3));
    // With only two distinct colours, the palette lists them in order of first appearance and the
    // indices point into it.
    const TGifIndexedImage exact = GifQuantize(few);
    EXPECT_EQ(exact.palette, (std::vector<QRgb>{qRgb(1, 2, 3), qRgb(200, 100, 50)}));
    EXPECT_EQ(exact.indices, (std::vector<uint8_t>{0, 1, 0}));

    // The ramp has 65536 different colours, more than a GIF palette holds, so the palette is cut
    // to 256 entries.
    QImage ramp(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ramp.setPixel(x, y, qRgb(x, y, (x + y) / 2));
    const TGifIndexedImage cut = GifQuantize(ramp);
    EXPECT_EQ(cut.palette.size(), 256u);
    // Every pixel lands near its colour.
    int worst = 0;
    // Every fifth pixel is sampled. Blue derives from red and green, so only those two are
    // compared.
    for (int y = 0; y < 256; y += 5)
        for (int x = 0; x < 256; x += 5) {
            const QRgb p = cut.palette[cut.indices[static_cast<size_t>(y * 256 + x)]];
            worst = std::max({worst, std::abs(qRed(p) - x), std::abs(qGreen(p) - y)});
        }
    EXPECT_LT(worst, 40);
}

}  // namespace lum::pdftest
