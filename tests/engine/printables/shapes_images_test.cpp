// Shapes and pictures printed into stored pages (one pixel per tenth of a
// millimetre): each shape's lines or box at the band's offset, picture
// placement for stretch, centred and clipped pictures at 96 and 600 dpi,
// AutoSize, and TQRDBImage over blob, NULL, broken and non-blob fields.
#include "engine/printables/images.h"
#include "engine/printables/shapes.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/gif_image.h"
#include "framework/graphics/jpeg_image.h"

#include "tests/engine/generate/generator_test_support.h"
#include "tests/engine/printables/drawing_capture.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QImage>

namespace lum {
namespace {

using drawtest::OfKind;
using drawtest::PageDrawings;

QImage Filled(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

// A 24 x 16 GIF that ImageMagick wrote.
QByteArray GifBytes()
{
    return test::ReadFileBytes(QStringLiteral(LUM_SOURCE_DIR "/tests/framework/graphics/fixtures/gif_two_colours.gif"));
}

class ShapesAndImages : public gentest::GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        band_ = AddBand(QStringLiteral("Title"), rbTitle, 300, false);
    }
    template <class T>
    T* Put(int left, int top, int width, int height)
    {
        auto* c = new T(form_.Get());
        c->SetParent(band_);
        c->SetBounds(left, top, width, height);
        return c;
    }
    std::vector<drawtest::TDrawing> Run()
    {
        Generate();
        return PageDrawings(*printer_);
    }
    TQRBand* band_ = nullptr;
};

// ---------------------------------------------------------------- shapes

struct TShapeCase {
    TQRShapeType shape;
    const char* kind;
    std::vector<TRect> expected;
};

// A control at (100, 20), 100 wide and 60 high, on a band at (50, 100):
// its box is (150, 120) to (250, 180).
const TShapeCase kShapeCases[] = {
    {qrsRectangle, "rectangle", {Rect(150, 120, 250, 180)}},
    {qrsCircle, "ellipse", {Rect(150, 120, 250, 180)}},
    {qrsVertLine, "line", {Rect(200, 120, 200, 180)}},  // 50 units from the left of a 100-unit control
    {qrsHorLine, "line", {Rect(150, 150, 250, 150)}},
    {qrsTopAndBottom, "line", {Rect(150, 120, 250, 120), Rect(150, 180, 250, 180)}},
    {qrsRightAndLeft, "line", {Rect(150, 120, 150, 180), Rect(250, 120, 250, 180)}},
};

class ShapePrinting : public ShapesAndImages, public ::testing::WithParamInterface<TShapeCase> {};

TEST_P(ShapePrinting, DrawsItsLinesOrBoxAtTheBandsOffset)
{
    const TShapeCase& c = GetParam();
    auto* shape = Put<TQRShape>(100, 20, 100, 60);
    shape->SetShape(c.shape);
    shape->Pen()->SetColor(clRed);
    const std::vector<drawtest::TDrawing> drawn = OfKind(Run(), QLatin1String(c.kind));
    ASSERT_EQ(drawn.size(), c.expected.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i].rect, c.expected[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapePrinting, ::testing::ValuesIn(kShapeCases), [](const auto& testInfo) {
    return std::string(testInfo.param.kind) + std::to_string(testInfo.index);
});

TEST(ShapeDefaults, AreThoseOfTheTable)
{
    TQRShape shape(nullptr);
    EXPECT_EQ(shape.Width(), 65);
    EXPECT_EQ(shape.Height(), 65);
    EXPECT_EQ(shape.Shape(), qrsRectangle);
    TQRImage image(nullptr);
    EXPECT_EQ(image.Width(), 105);
    EXPECT_EQ(image.Height(), 105);
    EXPECT_FALSE(image.Center() || image.Stretch() || image.AutoSize());
    TQRDBImage dbImage(nullptr);
    EXPECT_EQ(dbImage.Width(), 105);
    EXPECT_TRUE(dbImage.Center());
    EXPECT_FALSE(dbImage.Stretch());
}

// ---------------------------------------------------------------- placement

struct TPlaceCase {
    const char* what;
    int dpi;  // the printer's; the screen is 96
    TRect rect;
    int pictureWidth;
    int pictureHeight;
    bool stretch;
    bool center;
    TRect dest;
    bool clipped;
};

const TPlaceCase kPlaceCases[] = {
    {"stretched fills the rectangle", 96, Rect(100, 100, 300, 250), 50, 40, true, false, Rect(100, 100, 300, 250),
     false},
    {"natural size at the top left", 96, Rect(100, 100, 300, 250), 50, 40, false, false, Rect(100, 100, 150, 140),
     true},
    {"centred smaller", 96, Rect(100, 100, 300, 250), 50, 40, false, true, Rect(175, 155, 225, 195), true},
    {"centred larger, clipped", 96, Rect(100, 100, 300, 250), 300, 200, false, true, Rect(50, 75, 350, 275), true},
    {"an odd difference is cut toward zero", 96, Rect(0, 0, 101, 100), 150, 40, false, true, Rect(-24, 30, 126, 70),
     true},
    {"stretched at 600 dpi", 600, Rect(0, 0, 1250, 1000), 50, 40, true, true, Rect(0, 0, 1250, 1000), false},
    {"natural size at 600 dpi: 50 pixels are 312.5, rounded to even", 600, Rect(0, 0, 1250, 1000), 50, 40, false, false,
     Rect(0, 0, 312, 250), true},
    {"centred at 600 dpi", 600, Rect(0, 0, 1250, 1000), 50, 40, false, true, Rect(469, 375, 781, 625), true},
    {"larger and centred at 600 dpi", 600, Rect(0, 0, 500, 500), 160, 96, false, true, Rect(-250, -50, 750, 550), true},
};

class PicturePlacement : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(PicturePlacement, PutsThePictureWhereThePrinterSays)
{
    const TPlaceCase& c = GetParam();
    const double factor = c.dpi / 254.0;
    const TQRPicturePlacement p =
        QRPlacePicture(c.rect, c.pictureWidth, c.pictureHeight, c.stretch, c.center, factor, factor, 96);
    EXPECT_EQ(p.dest, c.dest) << c.what;
    EXPECT_EQ(p.clipped, c.clipped) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PicturePlacement, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

// On the page: a bitmap goes out as a device-independent bitmap at its
// place, clipped to the control when it keeps its natural size; then the frame.
TEST_F(ShapesAndImages, ImagePrintsItsBitmapClippedAndCentredThenItsFrame)
{
    auto* image = Put<TQRImage>(100, 20, 100, 60);
    image->Picture()->Bitmap()->SetImage(Filled(40, 80, Qt::blue));
    image->SetCenter(true);
    image->Frame()->SetDrawTop(true);
    const std::vector<drawtest::TDrawing> drawn = Run();
    const auto bitmaps = OfKind(drawn, QStringLiteral("bitmap"));
    ASSERT_EQ(bitmaps.size(), 1u);
    // (100 - 40) / 2 = 30 right, (60 - 80) / 2 = -10 down from (150, 120).
    EXPECT_EQ(bitmaps[0].rect, Rect(180, 110, 220, 190));
    EXPECT_EQ(bitmaps[0].bitmap, QSize(40, 80));
    const auto clips = OfKind(drawn, QStringLiteral("clip"));
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips[0].rect, Rect(150, 120, 250, 180));
    // The frame (its top edge, a black strip at the control's top) comes after the picture.
    size_t bitmapAt = 0;
    size_t frameAt = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].kind == QLatin1String("bitmap"))
            bitmapAt = i;
        if (drawn[i].kind == QLatin1String("fill") && drawn[i].color == clBlack && drawn[i].rect.Top == 120)
            frameAt = i;
    }
    EXPECT_GT(frameAt, bitmapAt);
}

// Every picture kind prints: JPEG and GIF are stretch-drawn as bitmaps of
// their pixels.
TEST_F(ShapesAndImages, StretchedJpegAndGifFillTheirRectangles)
{
    auto* jpeg = Put<TQRImage>(0, 0, 80, 50);
    jpeg->Picture()->LoadFromBytes(Encoded(Filled(16, 8, Qt::green), "JPEG"));
    jpeg->SetStretch(true);
    auto* gif = Put<TQRImage>(100, 0, 30, 30);
    gif->Picture()->LoadFromBytes(GifBytes());
    gif->SetStretch(true);
    ASSERT_NE(dynamic_cast<TGIFImage*>(gif->Picture()->Graphic()), nullptr);
    ASSERT_NE(dynamic_cast<TJPEGImage*>(jpeg->Picture()->Graphic()), nullptr);
    const auto bitmaps = OfKind(Run(), QStringLiteral("bitmap"));
    ASSERT_EQ(bitmaps.size(), 2u);
    EXPECT_EQ(bitmaps[0].rect, Rect(50, 100, 130, 150));
    EXPECT_EQ(bitmaps[0].bitmap, QSize(16, 8));
    EXPECT_EQ(bitmaps[1].rect, Rect(150, 100, 180, 130));
}

// AutoSize takes the picture's size; the control is opaque only when a
// bitmap covers it.
TEST(ImageAutoSize, TakesThePicturesSizeAndOpaqueOnlyForCoveringBitmaps)
{
    TQRImage image(nullptr);
    image.Picture()->Bitmap()->SetImage(Filled(30, 20, Qt::red));
    EXPECT_EQ(image.Width(), 105);
    EXPECT_TRUE(image.Transparent());
    image.SetAutoSize(true);
    EXPECT_EQ(image.Width(), 30);
    EXPECT_EQ(image.Height(), 20);
    EXPECT_FALSE(image.Transparent());  // the bitmap covers the control now
    image.Picture()->Bitmap()->SetImage(Filled(50, 10, Qt::red));
    EXPECT_EQ(image.Width(), 50);
    EXPECT_EQ(image.Height(), 10);
    image.SetAutoSize(false);
    image.SetBounds(0, 0, 60, 60);
    EXPECT_TRUE(image.Transparent());
    image.Picture()->LoadFromBytes(Encoded(Filled(100, 100, Qt::red), "JPEG"));
    EXPECT_TRUE(image.Transparent());  // a JPEG never makes it opaque
    EXPECT_EQ(image.Width(), 60);
}

// ---------------------------------------------------------------- TQRDBImage

class DBImagePrinting : public ShapesAndImages {
protected:
    // Photos(Id, Photo BLOB, Caption VARCHAR) with one row per value.
    TTable* Photos(const std::vector<QVariant>& photos)
    {
        dbPath_ = dir_.filePath(QStringLiteral("photos.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("photos"));
            db.setDatabaseName(dbPath_);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE Photos (Id INTEGER, Photo BLOB, Caption VARCHAR(20))")));
            int id = 0;
            for (const QVariant& photo : photos) {
                q.prepare(QStringLiteral("INSERT INTO Photos VALUES (?, ?, 'text')"));
                q.addBindValue(++id);
                q.addBindValue(photo);
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("photos"));
        auto* table = new TTable(form_.Get());
        table->SetName(QStringLiteral("Photos"));
        table->SetDatabaseName(dbPath_);
        table->SetTableName(QStringLiteral("Photos"));
        table->Open();
        report_->SetDataSet(table);
        return table;
    }
};

// One row each: a BMP, NULL, bytes that are no picture, a GIF. Every record
// gets the colour; only the readable pictures are drawn, each its own.
TEST_F(DBImagePrinting, PrintsAFreshPictureForEveryRecord)
{
    const QByteArray bmp = Encoded(Filled(8, 4, Qt::blue), "BMP");
    const QByteArray gif = GifBytes();
    ASSERT_FALSE(gif.isEmpty());
    TTable* photos = Photos({bmp, QVariant(QMetaType(QMetaType::QByteArray)), QByteArray("broken"), gif});
    auto* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* image = new TQRDBImage(form_.Get());
    image->SetParent(detail);
    image->SetBounds(0, 0, 60, 40);
    image->SetDataSet(photos);
    image->SetDataField(QStringLiteral("Photo"));
    image->SetColor(clYellow);
    image->SetStretch(true);
    const std::vector<drawtest::TDrawing> drawn = Run();
    std::vector<drawtest::TDrawing> fills;
    for (const auto& f : OfKind(drawn, QStringLiteral("fill")))
        if (f.color == clYellow)
            fills.push_back(f);
    ASSERT_EQ(fills.size(), 4u);
    const auto bitmaps = OfKind(drawn, QStringLiteral("bitmap"));
    ASSERT_EQ(bitmaps.size(), 2u);
    EXPECT_EQ(bitmaps[0].bitmap, QSize(8, 4));
    EXPECT_EQ(bitmaps[0].rect, fills[0].rect);
    EXPECT_EQ(bitmaps[1].bitmap, QSize(24, 16));
    EXPECT_EQ(bitmaps[1].rect.Top, fills[3].rect.Top);
    EXPECT_EQ(image->Field(), nullptr);  // forgotten after the run
}

// What an export filter asks for after each print.
class TExportWatch : public TQRDBImage {
public:
    using TQRDBImage::TQRDBImage;
    void Print(double ofsX, double ofsY) override
    {
        TQRDBImage::Print(ofsX, ofsY);
        if (!ParentReport()->FinalPass())
            return;
        const TQRExportPicture picture = PictureToExport();
        sizes.push_back(picture.picture ? QSize(picture.picture->Width(), picture.picture->Height()) : QSize(-1, -1));
        center = picture.center;
    }
    std::vector<QSize> sizes;
    bool center = false;
};

// The picture handed to the export filters is the record's own, or an empty
// one where the record holds no readable picture.
TEST_F(DBImagePrinting, ExportsThePictureOfTheRecordJustPrinted)
{
    TTable* photos = Photos({Encoded(Filled(8, 4, Qt::blue), "BMP"), QVariant(QMetaType(QMetaType::QByteArray)),
                             QByteArray("broken"), GifBytes()});
    auto* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* image = new TExportWatch(form_.Get());
    image->SetParent(detail);
    image->SetBounds(0, 0, 60, 40);
    image->SetDataSet(photos);
    image->SetDataField(QStringLiteral("Photo"));
    Run();
    const std::vector<QSize> expected{QSize(8, 4), QSize(0, 0), QSize(0, 0), QSize(24, 16)};
    EXPECT_EQ(image->sizes, expected);
    EXPECT_TRUE(image->center);
    EXPECT_EQ(image->PictureToExport().picture, nullptr);  // gone after the run
}

// A field that holds no pictures prints the colour and the frame only.
TEST_F(DBImagePrinting, ANonBlobFieldPrintsBackgroundAndFrameOnly)
{
    TTable* photos = Photos({Encoded(Filled(8, 4, Qt::blue), "BMP")});
    auto* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* image = new TQRDBImage(form_.Get());
    image->SetParent(detail);
    image->SetBounds(0, 0, 60, 40);
    image->SetDataSet(photos);
    image->SetDataField(QStringLiteral("Caption"));
    image->SetColor(clAqua);
    image->Frame()->SetDrawBottom(true);
    const std::vector<drawtest::TDrawing> drawn = Run();
    EXPECT_TRUE(OfKind(drawn, QStringLiteral("bitmap")).empty());
    bool filled = false;
    for (const auto& f : OfKind(drawn, QStringLiteral("fill")))
        filled = filled || f.color == clAqua;
    EXPECT_TRUE(filled);
    bool frame = false;
    for (const auto& f : OfKind(drawn, QStringLiteral("fill")))
        frame = frame || (f.color == clBlack && f.rect.Left == 50 && f.rect.Right == 110);
    EXPECT_TRUE(frame);
}

// Removing the data set clears the link.
TEST_F(DBImagePrinting, FreeingTheDataSetClearsTheLink)
{
    auto* photos = new TTable(form_.Get());
    auto* image = new TQRDBImage(form_.Get());
    image->SetDataSet(photos);
    delete photos;
    EXPECT_EQ(image->DataSet(), nullptr);
}

}  // namespace
}  // namespace lum
