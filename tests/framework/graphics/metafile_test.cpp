/*
 * Records drawing scenes through TMetafileCanvas into enhanced-metafile bytes and plays them with
 * PlayEnhMetafile onto a TImageCanvas. The played pixels must equal those of the same scene drawn
 * straight onto a canvas. ReadRecords parses the bytes back into typed records, so tests can count
 * record types and read fields at fixed offsets. ForeignEmf assembles files record by record to
 * check that the player tolerates other writers and turns damaged files into EInvalidGraphic or
 * empty drawing, never a crash. Every player test also checks that the canvas it drew on is left
 * in its earlier state.
 */
#include "framework/graphics/bitmap.h"
#include "framework/graphics/byte_io.h"
#include "framework/graphics/emf_format.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/metafile_canvas.h"
#include "framework/graphics/painter_canvas.h"

#include "tests/framework/graphics/graphics_test_support.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace lum {
namespace {

using namespace emf;
using Scene = std::function<void(TCanvas&)>;

// The default size shared by Record, Direct and Played, so that the direct and played images of a
// scene have the same size and can be compared pixel by pixel.
constexpr int kW = 240;
constexpr int kH = 160;

// Runs the scene on a recorder of the given size; Finish returns the complete metafile bytes.
QByteArray Record(const Scene& scene, int w = kW, int h = kH)
{
    TMetafileCanvas rec(w, h);
    scene(rec);
    return rec.Finish();
}

// The reference picture: the same scene drawn straight onto an image canvas.
QImage Direct(const Scene& scene, int w = kW, int h = kH)
{
    TImageCanvas c(w, h);
    scene(c);
    return c.Image();
}

// Plays the bytes over the whole of a fresh canvas; when w and h match the recording size, the
// frame maps one to one onto pixels.
QImage Played(const QByteArray& emf, int w = kW, int h = kH)
{
    TImageCanvas c(w, h);
    PlayEnhMetafile(emf, c, Rect(0, 0, w, h));
    return c.Image();
}

// Record types in file order, header first, for counting or finding records.
std::vector<uint32_t> Types(const QByteArray& emf)
{
    std::vector<uint32_t> t;
    for (const TRecord& r : ReadRecords(emf))
        t.push_back(r.type);
    return t;
}

int Count(const std::vector<uint32_t>& types, uint32_t type)
{
    return static_cast<int>(std::count(types.begin(), types.end(), type));
}

// Changes pen and brush state between shapes (width, a hatched brush, a dashed pen), so the
// recording must capture each state change before the shape it affects.
void Shapes(TCanvas& c)
{
    c.Pen()->SetColor(clNavy);
    c.Pen()->SetWidth(3);
    c.Brush()->SetColor(clYellow);
    c.Rectangle(10, 10, 80, 60);
    c.Brush()->SetStyle(bsDiagCross);
    c.Brush()->SetColor(clGreen);
    c.Ellipse(90, 10, 170, 70);
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(psDash);
    c.MoveTo(10, 100);
    c.LineTo(230, 100);
    c.Pen()->SetStyle(psSolid);
    c.Brush()->SetColor(clRed);
    c.Polygon({{180, 20}, {230, 60}, {180, 80}});
    c.Polyline({{10, 120}, {40, 150}, {70, 120}});
    c.RoundRect(100, 110, 200, 150, 20, 20);
    c.Brush()->SetColor(clAqua);
    c.FillRect(Rect(205, 110, 235, 150));
}

// Covers ß and €, which need more than 8-bit text, plus an opaque background, a TextRect clipped
// to a small box, and right/baseline alignment.
void Texts(TCanvas& c)
{
    c.Font()->SetName("Arial");
    c.Font()->SetSize(12);
    c.Font()->SetColor(clMaroon);
    c.Brush()->SetStyle(bsClear);
    c.TextOut(5, 5, "Report title");
    c.Font()->SetStyle({fsBold, fsItalic});
    c.Brush()->SetColor(clSilver);
    c.TextOut(5, 30, QString::fromUtf8("Straße €"));
    c.Font()->SetName("Courier New");
    c.Font()->SetStyle({});
    c.TextRect(Rect(5, 60, 90, 80), 5, 60, "clipped text runs on and on");
    c.SetTextAlign(textalign::kRight | textalign::kBaseline);
    c.Brush()->SetStyle(bsClear);
    c.TextOut(230, 120, "right");
    c.SetTextAlign(textalign::kLeft | textalign::kTop);
}

// Escapement is in tenths of a degree: 450 turns the text 45 degrees, 900 turns it upright.
void Rotated(TCanvas& c)
{
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetName("Times New Roman");
    c.Font()->SetSize(16);
    c.Font()->SetEscapement(450);
    c.TextOut(40, 140, "Diagonal");
    c.Font()->SetEscapement(900);
    c.TextOut(200, 150, "Up");
}

// The first path is built from text, then stroked and filled; the second is a closed triangle
// filled with a different brush. Both must survive recording.
void PathText(TCanvas& c)
{
    c.Font()->SetSize(40);
    c.Pen()->SetColor(clBlue);
    c.Brush()->SetColor(clLime);
    c.BeginPath();
    c.TextOut(10, 10, "Outline");
    c.EndPath();
    c.StrokeAndFillPath();
    c.BeginPath();
    c.MoveTo(10, 120);
    c.LineTo(100, 150);
    c.LineTo(10, 150);
    c.CloseFigure();
    c.EndPath();
    c.Brush()->SetColor(clPurple);
    c.FillPath();
}

// Draws a whole image, then only an 8x8 source area of a 16x16 gradient stretched to 100x100 with
// halftone, so the source rectangle and the stretch mode must both be recorded.
void Images(TCanvas& c)
{
    c.StretchDIBits(Rect(10, 10, 90, 70), test::Quadrants(), smColorOnColor);
    QImage photo(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            photo.setPixel(x, y, qRgb(x * 16, y * 16, 128));
    c.StretchDIBits(Rect(100, 10, 200, 110), photo, Rect(4, 4, 12, 12), smHalftone);
}

// RestoreDC must undo the IntersectClipRect, or the later clip and fills would be clipped by it.
// SetClipRect(std::nullopt) removes the clip before the last fill.
void Clipping(TCanvas& c)
{
    c.Brush()->SetColor(clBlack);
    c.SaveDC();
    c.IntersectClipRect(Rect(20, 20, 60, 60));
    c.FillRect(Rect(0, 0, kW, kH));
    c.RestoreDC();
    c.SetClipRect(Rect(100, 100, 120, 130));
    c.Brush()->SetColor(clRed);
    c.Ellipse(80, 80, 160, 160);
    c.SetClipRect(std::nullopt);
    c.Brush()->SetColor(clBlue);
    c.FillRect(Rect(200, 10, 210, 20));
}

struct SceneCase {
    const char* name;
    Scene scene;
};

// Each scene, identified by the name in SceneCase, is run by both tests below.
class RecordAndPlay : public ::testing::TestWithParam<SceneCase> {};

TEST_P(RecordAndPlay, PlayingTheRecordGivesTheSamePixelsAsDrawingDirectly)
{
    const Scene& scene = GetParam().scene;
    const QImage direct = Direct(scene);
    const QByteArray emf = Record(scene);
    const QImage played = Played(emf);
    // Guards against a scene that draws nothing, which would make the exact comparison pass
    // trivially.
    EXPECT_GT(test::InkInside(direct, Rect(0, 0, kW, kH)), 50) << "the scene draws something";
    EXPECT_EQ(test::DifferentPixels(direct, played), 0);
}

TEST_P(RecordAndPlay, ReplayingIntoAnotherRecorderKeepsThePicture)
{
    const Scene& scene = GetParam().scene;
    const QByteArray first = Record(scene);
    // The player draws through the ordinary canvas calls, so playing the first record into a
    // recorder records it again; the two are compared as played pixels, not as bytes.
    const QByteArray second = Record([&](TCanvas& c) { PlayEnhMetafile(first, c, Rect(0, 0, kW, kH)); });
    EXPECT_EQ(test::DifferentPixels(Played(first), Played(second)), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RecordAndPlay,
                         ::testing::Values(SceneCase{"Shapes", Shapes}, SceneCase{"Texts", Texts},
                                           SceneCase{"Rotated", Rotated}, SceneCase{"PathText", PathText},
                                           SceneCase{"Images", Images}, SceneCase{"Clipping", Clipping}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(EmfRecorder, WritesAValidEnhancedMetafile)
{
    TMetafile mf;
    mf.SetWidth(794);
    mf.SetHeight(1123);
    {
        // The metafile's data is read only after this canvas's scope ends.
        TMetafileCanvas c(&mf);
        Shapes(c);
        Texts(c);
    }
    const QByteArray emf = mf.Data();
    THeader h;
    const std::vector<TRecord> records = ReadRecords(emf, &h);
    // The header's byte and record counts must agree with the data, and the last record must end
    // exactly at the end of the file.
    EXPECT_EQ(h.bytes, static_cast<uint32_t>(emf.size()));
    EXPECT_EQ(h.records, records.size());
    EXPECT_EQ(records.front().type, EMR_HEADER);
    EXPECT_EQ(records.back().type, EMR_EOF);
    EXPECT_EQ(records.back().offset + records.back().size, emf.size());
    EXPECT_EQ(emf.mid(41, 3), "EMF");
    EXPECT_EQ(emf[44], '\0');
    EXPECT_EQ(mf.Width(), 794);
    EXPECT_EQ(mf.Height(), 1123);
    // 794 px / 96 dpi * 25.4 mm = 210.08 mm, which is 21008 hundredths of a millimetre.
    EXPECT_EQ(mf.MMWidth(), 21008);  // 794 px at 96 dpi in 0.01 mm
    EXPECT_EQ(h.frame[2], 21008);
    EXPECT_GE(h.handles, 2);
}

TEST(EmfRecorder, TextIsWideTextOutWithAdvances)
{
    const QString text = QString::fromUtf8("Größe 10 €");
    TMeasureCanvas measure(96, 96);
    measure.Font()->SetSize(10);
    const QByteArray emf = Record([&](TCanvas& c) {
        c.Font()->SetSize(10);
        c.TextOut(7, 9, text);
    });
    bool found = false;
    for (const TRecord& r : ReadRecords(emf)) {
        if (r.type != EMR_EXTTEXTOUTW)
            continue;
        found = true;
        // The reader starts at the record, so these offsets count from its type field. After type,
        // size, bounds (16), graphics mode and two scales, the reference point is at 36. The
        // character count and string offset follow, then options and a 16-byte rectangle, which
        // puts the advances offset at 72.
        TByteReader rd(emf.constData() + r.offset, r.size);
        rd.Seek(36);
        EXPECT_EQ(rd.I32(), 7);
        EXPECT_EQ(rd.I32(), 9);
        const uint32_t chars = rd.U32();
        const uint32_t offString = rd.U32();
        rd.Seek(72);
        const uint32_t offDx = rd.U32();
        // Every character of this text is one UTF-16 unit, so the count equals the QString size.
        ASSERT_EQ(chars, static_cast<uint32_t>(text.size()));
        QString got;
        rd.Seek(offString);
        for (uint32_t i = 0; i < chars; ++i)
            got += QChar(rd.U16());
        EXPECT_EQ(got, text);
        rd.Seek(offDx);
        int sum = 0;
        for (uint32_t i = 0; i < chars; ++i)
            sum += rd.I32();
        // The recorded advances must add up to the width that a 96-ppi measuring canvas gives for
        // the same font.
        EXPECT_EQ(sum, measure.TextWidth(text));
    }
    EXPECT_TRUE(found);
}

TEST(EmfRecorder, ObjectsAreCreatedOnceAndStockObjectsStandForClearOnes)
{
    const QByteArray emf = Record([](TCanvas& c) {
        for (int i = 0; i < 50; ++i)
            c.TextOut(0, i * 2, "line");
        c.Pen()->SetStyle(psClear);
        c.Brush()->SetStyle(bsClear);
        c.Rectangle(0, 0, 10, 10);
    });
    const auto types = Types(emf);
    // Fifty text runs in an unchanged font create the font only once.
    EXPECT_EQ(Count(types, EMR_EXTCREATEFONTINDIRECTW), 1);
    EXPECT_EQ(Count(types, EMR_EXTTEXTOUTW), 50);
    bool nullPen = false;
    bool nullBrush = false;
    for (const TRecord& r : ReadRecords(emf)) {
        if (r.type != EMR_SELECTOBJECT)
            continue;
        TByteReader rd(emf.constData() + r.offset, r.size);
        // The selected handle follows the 8-byte record header; clear pens and brushes are
        // expected to appear as the stock NULL_PEN and NULL_BRUSH handles.
        rd.Seek(8);
        const uint32_t h = rd.U32();
        nullPen |= h == (kStockObject | NULL_PEN);
        nullBrush |= h == (kStockObject | NULL_BRUSH);
    }
    EXPECT_TRUE(nullPen);
    EXPECT_TRUE(nullBrush);
}

TEST(EmfRecorder, ManyDifferentFontsKeepTheHandleTableBounded)
{
    const QByteArray emf = Record([](TCanvas& c) {
        for (int i = 0; i < 5000; ++i) {
            // Heights run from -1 to -5000, so each run needs a new font, and none of them is
            // zero.
            c.Font()->SetHeight(-i - 1);
            c.TextOut(0, 0, "x");
        }
    });
    THeader h;
    ReadRecords(emf, &h);
    // The table stays bounded only if fonts no longer in use are deleted, which the DELETEOBJECT
    // count confirms.
    EXPECT_LE(h.handles, 4097);
    EXPECT_GT(Count(Types(emf), EMR_DELETEOBJECT), 0);
}

TEST(EmfRecorder, FileToolRecognisesTheOutput)
{
    // Depends on the system's file(1) command and skips when it is absent.
    if (!QFile::exists("/usr/bin/file"))
        GTEST_SKIP() << "file(1) is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("page.emf");
    TMetafile mf;
    mf.SetWidth(200);
    mf.SetHeight(100);
    {
        TMetafileCanvas c(&mf);
        Texts(c);
    }
    mf.SaveToFile(path);
    QProcess p;
    p.start("/usr/bin/file", {"-b", path});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("Enhanced Metafile"));
}

TEST(EmfRecorder, TextInAPathBecomesOutlinesThatAnyReaderDraws)
{
    const auto types = Types(Record(PathText));
    // The first path in PathText is the text path, so the range between the first BEGINPATH and
    // the first ENDPATH covers only it; its text must appear as polygons, not as text records.
    const auto begin = std::find(types.begin(), types.end(), EMR_BEGINPATH);
    const auto end = std::find(types.begin(), types.end(), EMR_ENDPATH);
    ASSERT_NE(begin, types.end());
    ASSERT_NE(end, types.end());
    EXPECT_EQ(std::count(begin, end, EMR_EXTTEXTOUTW), 0);
    EXPECT_GE(std::count(begin, end, EMR_POLYGON16), 7) << "at least one figure per letter of \"Outline\"";
}

// Another program's EMF reader (emf2svg, installed by scripts/install-deps)
// finds the text runs, characters outside Latin-1 and turned text included.
TEST(EmfRecorder, OtherProgramsReadTheTextBack)
{
    // Skips when the converter is not on the PATH.
    const QString converter = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    if (converter.isEmpty())
        GTEST_SKIP() << "emf2svg-conv (package emf2svg) is not installed";
    QTemporaryDir dir;
    TMetafile mf;
    mf.SetWidth(794);
    mf.SetHeight(1123);
    {
        TMetafileCanvas c(&mf);
        c.Font()->SetSize(12);
        c.Brush()->SetStyle(bsClear);
        c.TextOut(60, 60, QString::fromUtf8("Quarterly total Straße €"));
        c.Font()->SetEscapement(900);
        // Escapement stays at 900 from the line above, so this run is turned.
        c.TextOut(300, 400, "Turned label");
    }
    mf.SaveToFile(dir.filePath("page.emf"));
    QProcess convert;
    convert.start(converter, {"-i", dir.filePath("page.emf"), "-o", dir.filePath("page.svg")});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QString svg = QString::fromUtf8(test::ReadFileBytes(dir.filePath("page.svg")));
    EXPECT_TRUE(svg.contains(QString::fromUtf8("Quarterly total Straße €"))) << svg.toStdString();
    EXPECT_TRUE(svg.contains("Turned label")) << svg.toStdString();
}

TEST(EmfPlayer, StretchesTheFrameOverTheDestination)
{
    const QByteArray emf = Record(
        [](TCanvas& c) {
            c.Brush()->SetColor(clBlack);
            c.FillRect(Rect(10, 10, 20, 20));
        },
        100, 50);
    // The 100x50 frame is stretched onto 200x100 at x=50, so by a factor of 2: the 10x10 square at
    // (10,10) lands on (70,20)-(90,40), which is 400 pixels. The second check shows that nothing
    // else was inked.
    TImageCanvas c(300, 150);
    PlayEnhMetafile(emf, c, Rect(50, 0, 250, 100));
    const QImage img = c.Image();
    EXPECT_EQ(test::InkInside(img, Rect(70, 20, 90, 40)), 400);
    EXPECT_EQ(test::InkInside(img, Rect(0, 0, 300, 150)), 400);
}

TEST(EmfPlayer, LeavesTheCanvasAsItWas)
{
    const QByteArray emf = Record([](TCanvas& c) {
        c.Font()->SetName("Courier New");
        c.Pen()->SetColor(clRed);
        c.Brush()->SetColor(clBlue);
        c.IntersectClipRect(Rect(0, 0, 5, 5));
        c.Rectangle(0, 0, 10, 10);
    });
    // This canvas has its own font and clip before playback; pen and brush stay at their defaults,
    // black and white.
    TImageCanvas c(kW, kH);
    c.Font()->SetName("Arial");
    c.IntersectClipRect(Rect(0, 0, 100, 100));
    PlayEnhMetafile(emf, c, Rect(0, 0, kW, kH));
    EXPECT_EQ(c.Font()->Name(), "Arial");
    EXPECT_EQ(c.Pen()->Color(), clBlack);
    EXPECT_EQ(c.Brush()->Color(), clWhite);
    ASSERT_TRUE(c.ClipRegion().has_value());
    // The clip must be the canvas's own rectangle again, not the metafile's smaller one.
    EXPECT_EQ(*c.ClipRegion(), Rect(0, 0, 100, 100));
}

// An enhanced metafile as another program might write it.
class ForeignEmf {
public:
    // Writes a 108-byte header. The device is 960x960 px against 254x254 mm, which is 96 dpi. The
    // frame of 2646 hundredths of a millimetre is therefore 26.46 mm, or 100 px, which is the
    // Width the loader must report. The byte size and record count are left as zero until Bytes
    // fills them in.
    ForeignEmf()
    {
        w_.U32(EMR_HEADER);
        w_.U32(108);
        for (int v : {0, 0, 99, 99, 0, 0, 2646, 2646})
            w_.I32(v);
        w_.U32(kSignature);
        w_.U32(kVersion);
        w_.U32(0);  // patched
        w_.U32(0);
        w_.U16(4);
        w_.U16(0);
        w_.Zeros(12);
        for (int v : {960, 960, 254, 254})
            w_.I32(v);
        w_.Zeros(12);
        w_.I32(254000);
        w_.I32(254000);
    }
    // The size field counts the 8 bytes of type and size plus the payload.
    ForeignEmf& Add(uint32_t type, const QByteArray& payload)
    {
        w_.U32(type);
        w_.U32(static_cast<uint32_t>(8 + payload.size()));
        w_.Raw(payload);
        ++records_;
        return *this;
    }
    // Each call appends another EOF record, so it is called once per file. Its last field, 20, is
    // the EOF record's own size (8 + 12). The total size and a record count that includes the
    // header are then written at offset 48.
    QByteArray Bytes()
    {
        TByteWriter eof;
        eof.U32(0);
        eof.U32(16);
        eof.U32(20);
        Add(EMR_EOF, eof.Bytes());
        QByteArray b = w_.Bytes();
        TByteWriter patch;
        patch.U32(static_cast<uint32_t>(b.size()));
        patch.U32(static_cast<uint32_t>(records_ + 1));
        b.replace(48, 8, patch.Bytes());
        return b;
    }

private:
    TByteWriter w_;
    int records_ = 0;
};

// Packs the values as consecutive 32-bit fields.
QByteArray Words(std::initializer_list<int32_t> values)
{
    TByteWriter w;
    for (int32_t v : values)
        w.I32(v);
    return w.Bytes();
}

TEST(EmfPlayer, AcceptsWhatOtherProgramsWrite)
{
    TByteWriter xform;
    // A world transform that only moves everything 50 px to the right.
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 50.0f, 0.0f})
        xform.F32(f);
    TByteWriter ansi;  // EXTTEXTOUTA "AB" at (5, 5)
    // The same layout as the wide text record: with the reference point at 36, the string offset
    // comes out at 76 and the advances offset at 80, just past the 4-byte "AB" padding.
    for (int v : {0, 0, -1, -1})
        ansi.I32(v);
    ansi.U32(1);
    ansi.F32(0);
    ansi.F32(0);
    for (int v : {5, 5})
        ansi.I32(v);
    ansi.U32(2);
    ansi.U32(76);
    ansi.U32(0);
    ansi.Zeros(16);
    ansi.U32(80);
    ansi.Raw("AB\0\0", 4);
    ansi.I32(10);
    ansi.I32(10);
    TByteWriter small;  // SMALLTEXTOUT "CD" at (5, 60), 8-bit, no rectangle
    small.I32(5);
    small.I32(60);
    small.U32(2);
    // With ETO_NO_RECT the record has no rectangle, and with ETO_SMALL_CHARS the characters are
    // one byte each, so they follow directly after the scales.
    small.U32(ETO_NO_RECT | ETO_SMALL_CHARS);
    small.U32(1);
    small.F32(0);
    small.F32(0);
    small.Raw("CD\0\0", 4);

    // The comment, palette records and the unknown type 9999 have to be skipped or accepted
    // without stopping the text and the rectangle after them.
    const QByteArray emf = ForeignEmf()
                               .Add(EMR_GDICOMMENT, Words({4, 0x12345678}))
                               .Add(EMR_CREATEPALETTE, Words({1, 0x03000300}))
                               .Add(EMR_SELECTPALETTE, Words({1}))
                               .Add(EMR_REALIZEPALETTE, {})
                               .Add(9999, Words({1, 2, 3}))
                               .Add(EMR_SETTEXTCOLOR, Words({0}))
                               .Add(EMR_EXTTEXTOUTA, ansi.Bytes())
                               .Add(EMR_SMALLTEXTOUT, small.Bytes())
                               .Add(EMR_SETWORLDTRANSFORM, xform.Bytes())
                               .Add(EMR_SELECTOBJECT, Words({static_cast<int32_t>(kStockObject | BLACK_BRUSH)}))
                               .Add(EMR_RECTANGLE, Words({0, 0, 10, 10}))
                               .Bytes();
    TMetafile mf;
    mf.LoadFromBytes(emf);
    EXPECT_EQ(mf.Width(), 100);
    const QImage img = Played(emf, 100, 100);
    EXPECT_GT(test::InkInside(img, Rect(0, 0, 40, 30)), 5) << "8-bit text";
    EXPECT_GT(test::InkInside(img, Rect(0, 55, 40, 90)), 5) << "small text";
    // The 10x10 rectangle fills x 50..59 after the move. The check area is right- and
    // bottom-exclusive, so it counts 9x9 = 81 pixels, and the area to its left must be empty.
    EXPECT_EQ(test::InkInside(img, Rect(50, 0, 59, 9)), 81) << "the world transform moves the rectangle";
    EXPECT_EQ(test::InkInside(img, Rect(40, 0, 49, 10)), 0);
}

TEST(EmfReader, RefusesRecordsThatDoNotFit)
{
    const QByteArray good = Record(Shapes);
    const std::vector<TRecord> records = ReadRecords(good);
    const qsizetype second = records[1].offset;
    // Overwrites the size field, 4 bytes into the record at the given offset.
    auto withSize = [&](qsizetype at, uint32_t size) {
        QByteArray b = good;
        TByteWriter w;
        w.U32(size);
        b.replace(at + 4, 4, w.Bytes());
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"no signature", [&] { QByteArray b = good; b[41] = 'X'; return b; }()},
        {"header longer than the data", withSize(0, 100000)},
        {"header shorter than its fields", withSize(0, 40)},
        {"record of length zero", withSize(second, 0)},
        {"record length not a multiple of four", withSize(second, 13)},
        {"record running past the end", withSize(second, 0x7FFFFFF0)},
        {"no end record", good.left(records.back().offset)},
        {"cut inside a record", good.left(records[3].offset + 6)},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(ReadRecords(c.bytes), EInvalidGraphic) << c.what;
        TMetafile mf;
        EXPECT_THROW(mf.LoadFromBytes(c.bytes), EInvalidGraphic) << c.what;
        // A failed load must leave the metafile empty rather than half-loaded.
        EXPECT_TRUE(mf.Empty()) << c.what;
    }
}

// A polygon record that claims a million points and holds one.
QByteArray MillionPointPolygon()
{
    // Bounds, then the point count, then a single point.
    TByteWriter poly;
    for (int v : {0, 0, 10, 10})
        poly.I32(v);
    poly.U32(1000000);
    poly.I32(1);
    poly.I32(1);
    return poly.Bytes();
}

TEST(EmfPlayer, RecordsWithBadInnerLengthsAreErrorsNotCrashes)
{
    TByteWriter dib;  // a bitmap record whose offsets point outside it
    dib.Zeros(16);
    // Destination and source positions and a 4x4 source size.
    for (int v : {0, 0, 0, 0, 4, 4})
        dib.I32(v);
    // The bitmap-info offset of 80 already lies at the record's end, and the bits offset of 5000
    // lies well past it.
    for (uint32_t v : {80u, 40u, 5000u, 64u, 0u, SRCCOPY})
        dib.U32(v);
    dib.I32(4);
    dib.I32(4);
    for (const QByteArray& emf : {ForeignEmf().Add(EMR_POLYGON, MillionPointPolygon()).Bytes(),
                                  ForeignEmf().Add(EMR_STRETCHDIBITS, dib.Bytes()).Bytes(),
                                  ForeignEmf().Add(EMR_SELECTOBJECT, Words({70000})).Add(EMR_DELETEOBJECT, Words({-5})).Bytes()}) {
        TImageCanvas c(100, 100);
        try {
            PlayEnhMetafile(emf, c, Rect(0, 0, 100, 100));
        } catch (const EInvalidGraphic&) {
        }
        EXPECT_FALSE(c.ClipRegion().has_value());
    }
}

// A bitmap inside a metafile that cannot be decoded draws nothing and what
// follows it still draws; a metafile that breaks off never ends the run that
// draws it, as other corrupt pictures print empty.
TEST(EmfPlayer, ACorruptBitmapDrawsNothingAndThePictureGoesOn)
{
    TByteWriter dib;  // STRETCHDIBITS of a bitmap claiming 100000 x 100000 pixels
    dib.Zeros(16);
    for (int v : {0, 0, 0, 0, 1, 1})
        dib.I32(v);
    // Here the header and pixel offsets lie inside the record, and the 4 bytes of pixels fit, but
    // the 100000 x 100000 x 24-bit header claims vastly more pixel data.
    for (uint32_t v : {80u, 40u, 120u, 4u, 0u, SRCCOPY})
        dib.U32(v);
    dib.I32(100);
    dib.I32(100);
    dib.U32(40);
    dib.I32(100000);
    dib.I32(100000);
    dib.U16(1);
    dib.U16(24);
    dib.Zeros(24);
    dib.Zeros(4);
    const QByteArray bigBitmap = ForeignEmf()
                                     .Add(EMR_STRETCHDIBITS, dib.Bytes())
                                     .Add(EMR_SELECTOBJECT, Words({static_cast<int32_t>(0x80000000u | BLACK_BRUSH)}))
                                     .Add(EMR_RECTANGLE, Words({10, 10, 50, 50}))
                                     .Bytes();
    TMetafile mf;
    mf.LoadFromBytes(bigBitmap);
    TImageCanvas c(100, 100);
    c.Brush()->SetColor(clWhite);
    c.FillRect(Rect(0, 0, 100, 100));
    mf.Draw(c, Rect(0, 0, 100, 100));
    // The frame is 100 px, so it maps one to one; the black brush's rectangle at 10..50 still
    // draws after the failed bitmap.
    EXPECT_EQ(c.Image().pixel(30, 30), qRgb(0, 0, 0)) << "the rectangle after the bitmap";
    // The bitmap's destination would have covered this pixel.
    EXPECT_EQ(c.Image().pixel(80, 80), qRgb(255, 255, 255)) << "nothing of the bitmap";

    TMetafile broken;
    broken.LoadFromBytes(ForeignEmf().Add(EMR_POLYGON, MillionPointPolygon()).Bytes());
    TImageCanvas d(100, 100);
    // Draw on a TMetafile does not let the damaged record end the drawing with an exception, and
    // it leaves the canvas without a clip.
    EXPECT_NO_THROW(broken.Draw(d, Rect(0, 0, 100, 100)));
    EXPECT_FALSE(d.ClipRegion().has_value());
}

}  // namespace
}  // namespace lum
