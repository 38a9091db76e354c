#include "framework/core/filer.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/bmp_codec.h"
#include "framework/graphics/gif_codec.h"
#include "framework/graphics/byte_io.h"
#include "framework/graphics/graphic.h"
#include "framework/graphics/icon.h"
#include "framework/graphics/jpeg_image.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/metafile_canvas.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/graphics/wmf.h"

#include "tests/framework/graphics/graphics_test_support.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Keeps what a picture defines, as a stream codec would see it.
class TCaptureFiler : public TFiler {
public:
    void DefineProperty(const QString&, const std::function<void(TReader&)>&, const std::function<void(TWriter&)>&,
                        bool) override
    {
    }
    void DefineBinaryProperty(const QString& propertyName, const std::function<void(const QByteArray&)>& readData,
                              const std::function<QByteArray()>& writeData, bool storesData) override
    {
        name = propertyName;
        read = readData;
        write = writeData;
        hasData = storesData;
    }
    void NoteKeptUnread(const QString& reason) override { notes << reason; }
    QString name;
    QStringList notes;
    std::function<void(const QByteArray&)> read;
    std::function<QByteArray()> write;
    bool hasData = false;
};

QByteArray PngBytes()
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    test::Quadrants().save(&buf, "PNG");
    return b;
}

QByteArray IcoBytes()
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "ico");
    w.write(test::Quadrants(16, 16).convertToFormat(QImage::Format_ARGB32));
    return b;
}

QByteArray EmfBytes()
{
    TMetafileCanvas c(50, 40);
    c.Brush()->SetColor(clRed);
    c.FillRect(Rect(5, 5, 25, 25));
    return c.Finish();
}

QByteArray WmfBytes()
{
    TMetafile mf;
    mf.LoadFromBytes(EmfBytes());
    return EmfToWmf(mf);
}

struct KindCase {
    const char* what;
    std::function<QByteArray()> bytes;
    const char* className;
    const char* extension;
};

const KindCase kKinds[] = {
    {"BMP", [] { return EncodeBmp(test::Quadrants(), 24); }, "TBitmap", "bmp"},
    {"PNG", PngBytes, "TBitmap", "png"},
    {"JPEG", [] { return EncodeJpeg(test::Quadrants(), 90, false); }, "TJPEGImage", "jpg"},
    {"EMF", EmfBytes, "TMetafile", "emf"},
    {"WMF", WmfBytes, "TMetafile", "wmf"},
    {"ICO", IcoBytes, "TIcon", "ico"},
};

TEST(Picture, LoadsEachKindBySignature)
{
    for (const KindCase& k : kKinds) {
        TPicture p;
        p.LoadFromBytes(k.bytes());
        ASSERT_NE(p.Graphic(), nullptr) << k.what;
        EXPECT_EQ(p.Graphic()->ClassName(), k.className) << k.what;
        EXPECT_GT(p.Width(), 0) << k.what;
    }
    TPicture p;
    EXPECT_THROW(p.LoadFromBytes("GIF89a not here"), EInvalidGraphic);
    EXPECT_TRUE(p.Empty());
}

TEST(Picture, LoadsFilesByExtensionWithoutRegardToCase)
{
    QTemporaryDir dir;
    for (const KindCase& k : kKinds) {
        const QString path = dir.filePath(QStringLiteral("pic.") + QString(k.extension).toUpper());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(k.bytes());
        f.close();
        TPicture p;
        p.LoadFromFile(path);
        EXPECT_EQ(p.Graphic()->ClassName(), k.className) << k.what;
    }
    TPicture p;
    EXPECT_THROW(p.LoadFromFile(dir.filePath("pic.xyz")), EInvalidGraphic);
    EXPECT_THROW(p.LoadFromFile(dir.filePath("missing.bmp")), EFOpenError);
}

TEST(Picture, WmfFilesSaveBackAsWmf)
{
    TPicture p;
    p.LoadFromBytes(WmfBytes());
    const auto* mf = static_cast<TMetafile*>(p.Graphic());
    EXPECT_FALSE(mf->Enhanced());
    EXPECT_EQ(mf->DefaultExtension(), "wmf");
    EXPECT_TRUE(IsWmf(mf->SaveToBytes()));
}

TEST(Picture, StoredFormIsClassNameThenData)
{
    struct Case {
        const char* className;
        std::function<void(TPicture&)> fill;
        bool lengthPrefixed;
    } cases[] = {
        {"TBitmap", [](TPicture& p) { p.Bitmap()->SetImage(test::Quadrants()); }, true},
        {"TJPEGImage", [](TPicture& p) { p.LoadFromBytes(EncodeJpeg(test::Quadrants(), 90, false)); }, true},
        {"TMetafile", [](TPicture& p) { p.LoadFromBytes(EmfBytes()); }, false},
        {"TIcon", [](TPicture& p) { p.LoadFromBytes(IcoBytes()); }, false},
    };
    for (const Case& c : cases) {
        TPicture source;
        c.fill(source);
        TCaptureFiler writer;
        source.DefineProperties(writer);
        EXPECT_EQ(writer.name, "Data");
        EXPECT_TRUE(writer.hasData) << c.className;
        const QByteArray stored = writer.write();
        const QByteArray name(c.className);
        EXPECT_EQ(stored[0], static_cast<char>(name.size())) << c.className;
        EXPECT_EQ(stored.mid(1, name.size()), name);
        if (c.lengthPrefixed) {
            TByteReader r(stored.constData() + 1 + name.size(), stored.size() - 1 - name.size());
            const uint32_t length = r.U32();
            EXPECT_EQ(length, static_cast<uint32_t>(r.Remaining())) << c.className;
        }

        TPicture target;
        TCaptureFiler reader;
        target.DefineProperties(reader);
        EXPECT_FALSE(reader.hasData) << "an empty picture stores nothing";
        reader.read(stored);
        ASSERT_NE(target.Graphic(), nullptr) << c.className;
        EXPECT_EQ(target.Graphic()->ClassName(), c.className);
        EXPECT_EQ(target.Width(), source.Width());
        EXPECT_EQ(target.StoredData(), stored) << c.className;
    }
}

TEST(Picture, CorruptStoredDataGivesAnEmptyPicture)
{
    QByteArray bmp = TPicture().StoredData();
    TPicture good;
    good.Bitmap()->SetImage(test::Quadrants());
    const QByteArray stored = good.StoredData();
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\x00", 1),
        QByteArray("\x30TBitmap"),
        QByteArray("\x07TWidget") + stored.mid(8),
        QByteArray("\x07TObject") + stored.mid(8),
        stored.left(stored.size() - 3),
        QByteArray("\x07TBitmap\xFF\xFF\xFF\x7F", 12),
        QByteArray("\x09TMetafile") + QByteArray(200, 'x'),
    };
    for (const QByteArray& data : cases) {
        TPicture p;
        p.Bitmap()->SetImage(test::Quadrants());
        p.SetStoredData(data);
        EXPECT_TRUE(p.Empty()) << data.left(12).toHex().constData();
    }
}

QByteArray StoredForm(const QByteArray& className, const QByteArray& body, bool lengthPrefixed)
{
    TByteWriter w;
    w.U8(static_cast<uint8_t>(className.size()));
    w.Raw(className);
    if (lengthPrefixed)
        w.U32(static_cast<uint32_t>(body.size()));
    w.Raw(body);
    return w.Bytes();
}

// A stored picture that cannot be decoded prints empty but is not lost:
// saving gives back its bytes as they were, copies keep them, and the
// reader hears of it once. A graphic set later replaces them.
TEST(Picture, UndecodableStoredDataIsKeptAsStoredAndNotedOnce)
{
    const QByteArray jpeg = EncodeJpeg(test::Quadrants(), 90, false);
    const QByteArray bmp = EncodeBmp(test::Quadrants(), 24);
    const QByteArray png = PngBytes();
    QByteArray gif = EncodeGif(test::Quadrants());
    gif.replace(6, 4, QByteArray("\x20\x4E\x20\x4E", 4));  // a screen of 20000 x 20000
    const struct Case {
        const char* what;
        QByteArray stored;
    } cases[] = {
        {"a JPEG cut inside its header", StoredForm("TJPEGImage", jpeg.left(20), true)},
        {"a BMP cut inside its pixels", StoredForm("TBitmap", bmp.left(bmp.size() / 2), true)},
        {"a PNG cut inside its data", StoredForm("TBitmap", png.left(png.size() / 2), true)},
        {"a GIF too large to decode", StoredForm("TGIFImage", gif, false)},
    };
    for (const Case& c : cases) {
        TPicture p;
        TCaptureFiler reader;
        p.DefineProperties(reader);
        reader.read(c.stored);
        EXPECT_TRUE(p.Empty()) << c.what;
        ASSERT_EQ(reader.notes.size(), 1) << c.what;
        EXPECT_TRUE(reader.notes[0].contains(p.UnreadableReason())) << c.what;
        EXPECT_FALSE(p.UnreadableReason().isEmpty()) << c.what;

        TCaptureFiler writer;
        p.DefineProperties(writer);
        EXPECT_TRUE(writer.hasData) << c.what;
        EXPECT_EQ(writer.write(), c.stored) << c.what;
        TPicture copy;
        copy.Assign(&p);
        EXPECT_EQ(copy.StoredData(), c.stored) << c.what;

        p.Bitmap()->SetImage(test::Quadrants());
        EXPECT_NE(p.StoredData(), c.stored) << c.what;
        EXPECT_TRUE(p.UnreadableReason().isEmpty()) << c.what;
    }
}

TEST(Picture, TellsItsOwnerWhenTheGraphicChanges)
{
    TPicture p;
    int changes = 0;
    p.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    TBitmap* b = p.Bitmap();
    EXPECT_EQ(changes, 1);
    b->SetImage(test::Quadrants());
    EXPECT_EQ(changes, 2);
    p.LoadFromBytes(EmfBytes());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(p.Graphic()->ClassName(), "TMetafile");
    p.Bitmap();
    EXPECT_EQ(p.Graphic()->ClassName(), "TBitmap") << "asking for a bitmap replaces another kind";
}

TEST(Picture, DrawsEachKindOnACanvas)
{
    for (const KindCase& k : kKinds) {
        TPicture p;
        p.LoadFromBytes(k.bytes());
        TImageCanvas c(100, 100);
        c.StretchDraw(Rect(0, 0, 100, 100), p.Graphic());
        EXPECT_GT(test::InkInside(c.Image(), Rect(0, 0, 100, 100)), 100) << k.what;
    }
}

TEST(Wmf, PlaceableHeaderCarriesSizeAndChecksum)
{
    const QByteArray wmf = WmfBytes();
    TByteReader r(wmf);
    EXPECT_EQ(r.U32(), 0x9AC6CDD7u);
    uint16_t sum = 0;
    r.Seek(0);
    for (int i = 0; i < 10; ++i)
        sum ^= r.U16();
    EXPECT_EQ(r.U16(), sum);
    r.Seek(10);
    EXPECT_EQ(r.I16(), 50);  // right
    EXPECT_EQ(r.I16(), 40);  // bottom
    EXPECT_EQ(r.U16(), 96);  // units per inch
    r.Seek(22 + 6);
    EXPECT_EQ(r.U32() * 2, static_cast<uint32_t>(wmf.size() - 22)) << "size in words";
    EXPECT_EQ(wmf.right(6), QByteArray("\x03\x00\x00\x00\x00\x00", 6)) << "end record";
}

TEST(Wmf, RoundTripKeepsTheDrawing)
{
    TMetafile mf;
    mf.LoadFromBytes(EmfBytes());
    TMetafile back;
    back.LoadFromBytes(EmfToWmf(mf));
    EXPECT_EQ(back.Width(), 50);
    EXPECT_EQ(back.Height(), 40);
    TImageCanvas a(50, 40);
    a.Draw(0, 0, &mf);
    TImageCanvas b(50, 40);
    b.Draw(0, 0, &back);
    EXPECT_EQ(test::DifferentPixels(a.Image(), b.Image()), 0);
    EXPECT_EQ(test::InkInside(b.Image(), Rect(0, 0, 50, 40)), 400);
}

TEST(Wmf, CorruptRecordsAreRefused)
{
    QByteArray wmf = WmfBytes();
    QByteArray badLength = wmf;
    badLength[22 + 18] = '\x7F';  // first record claims a huge length
    badLength[22 + 18 + 2] = '\x7F';
    for (const QByteArray& b : {badLength, wmf.left(22 + 10)}) {
        TMetafile mf;
        EXPECT_THROW(mf.LoadFromBytes(b), EInvalidGraphic);
    }
}

}  // namespace
}  // namespace lum
