// Shapes, pictures of every kind and rich text save and read back unchanged,
// as text and as binary form, also after a run; a Lines text that spells
// RTF is read as RTF and saved as its plain lines.
#include "engine/printables/images.h"
#include "engine/printables/rich_text.h"
#include "engine/printables/shapes.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/gif_image.h"
#include "framework/graphics/jpeg_image.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/metafile_canvas.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"

#include "tests/engine/generate/generator_test_support.h"
#include "tests/support/test_support.h"

#include <QBuffer>

namespace lum {
namespace {

// Encodes the image in the given Qt format into memory, giving LoadFromBytes real file bytes; a
// failed save leaves the array empty.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

// Each pixel gets its own colour so a changed or re-encoded picture shows; w up to 13 and h up to
// 9 keep every channel within 255, and the sizes used here stay under that.
QImage Gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 20, y * 30, 90));
    return image;
}

class GraphicPrintablesSave : public gentest::GeneratorTest {
protected:
    void Build()
    {
        // One control of each graphic kind on a 300-high detail band, each with settings away from
        // the defaults so that saving has to write them.
        auto* band = AddBand(QStringLiteral("Detail"), rbDetail, 300, false);
        auto* shape = Add<TQRShape>(band, QStringLiteral("Ring"));
        shape->SetShape(qrsCircle);
        shape->Pen()->SetWidth(3);
        shape->Pen()->SetColor(clRed);
        shape->Brush()->SetColor(clYellow);

        // One picture per graphic class, a bitmap, JPEG bytes, a GIF read from a fixture file and
        // a recorded metafile, so each class's save and load is exercised.
        Add<TQRImage>(band, QStringLiteral("Bmp"))->Picture()->Bitmap()->SetImage(Gradient(6, 4));
        auto* jpeg = Add<TQRImage>(band, QStringLiteral("Jpeg"));
        jpeg->Picture()->LoadFromBytes(Encoded(Gradient(8, 8), "JPEG"));
        jpeg->SetStretch(true);
        auto* gif = Add<TQRImage>(band, QStringLiteral("Gif"));
        gif->Picture()->LoadFromBytes(test::ReadFileBytes(
            QStringLiteral(LUM_SOURCE_DIR "/tests/framework/graphics/fixtures/gif_transparent.gif")));
        gif->SetCenter(true);
        auto* emf = Add<TQRImage>(band, QStringLiteral("Emf"));
        {
            TMetafile metafile;
            TMetafileCanvas canvas(&metafile);
            // Finish ends the recording before the metafile is handed to the picture.
            canvas.Ellipse(0, 0, 20, 10);
            canvas.Finish();
            emf->Picture()->SetGraphic(&metafile);
        }
        auto* db = Add<TQRDBImage>(band, QStringLiteral("Photo"));
        db->SetDataField(QStringLiteral("photo"));
        db->SetCenter(false);
        db->SetStretch(true);

        auto* rich = Add<TQRRichText>(band, QStringLiteral("Notes"));
        rich->Lines()->SetText(QStringLiteral("First line\nSecond, longer line of the notes"));
        rich->SetAutoStretch(true);
        rich->SetAlignment(taCenter);
        rich->SetRichColor(clAqua);
        rich->RichFont()->SetName(QStringLiteral("Times New Roman"));
        rich->RichFont()->SetSize(12);
        auto* dbRich = Add<TQRDBRichText>(band, QStringLiteral("DbNotes"));
        dbRich->SetDataField(QStringLiteral("notes"));
    }
    // Creates a T owned by the form and parented to the band.
    template <class T>
    T* Add(TQRCustomBand* band, const QString& name)
    {
        auto* c = new T(form_.Get());
        c->SetName(name);
        c->SetParent(band);
        // SetParent comes first, so ControlCount already includes the new control: the first one
        // goes to x 10, the second to x 20, and so on.
        c->SetBounds(10 * static_cast<int>(band->ControlCount()), 10, 60, 50);
        return c;
    }
    // Each call reads into a fresh empty form held in copy_, so the text round and the binary
    // round cannot see each other's controls.
    TForm* ReadBack(const QByteArray& bytes, bool binary)
    {
        copy_.Reset(new TForm(nullptr));
        if (binary)
            ComponentFromBinary(bytes, copy_.Get());
        else
            ComponentFromText(bytes, copy_.Get());
        return copy_.Get();
    }
    TOwned<TForm> copy_;
};

TEST_F(GraphicPrintablesSave, EveryKindReadsBackUnchangedAsTextAndBinary)
{
    Build();
    const QByteArray text = ComponentToText(form_.Get());
    EXPECT_TRUE(text.contains("Shape = qrsCircle"));
    EXPECT_TRUE(text.contains("Picture.Data = {"));
    EXPECT_TRUE(text.contains("'First line'"));
    for (bool binary : {false, true}) {
        // The binary round saves the same form in binary, but its result is still compared through
        // the text form.
        const QByteArray saved = binary ? ComponentToBinary(form_.Get()) : text;
        TForm* copy = ReadBack(saved, binary);
        // The band and what it holds come back byte for byte (the report's
        // own pixel size follows the printer's paper, not the file).
        const QByteArray again = ComponentToText(copy);
        EXPECT_EQ(again.mid(again.indexOf("object Detail")), text.mid(text.indexOf("object Detail"))) << binary;
        // The pictures are compared by graphic class and stored bytes, so each format comes back
        // as itself, e.g. the JPEG is not turned into a bitmap.
        for (const char* name : {"Bmp", "Jpeg", "Gif", "Emf"}) {
            auto* original = dynamic_cast<TQRImage*>(form_->FindComponent(QLatin1String(name)));
            auto* loaded = dynamic_cast<TQRImage*>(copy->FindComponent(QLatin1String(name)));
            ASSERT_NE(loaded, nullptr) << name;
            ASSERT_NE(loaded->Picture()->Graphic(), nullptr) << name;
            EXPECT_EQ(loaded->Picture()->Graphic()->ClassName(), original->Picture()->Graphic()->ClassName()) << name;
            EXPECT_EQ(loaded->Picture()->StoredData(), original->Picture()->StoredData()) << name;
        }
        auto* notes = dynamic_cast<TQRRichText*>(copy->FindComponent(QStringLiteral("Notes")));
        ASSERT_NE(notes, nullptr);
        // The text was set without a final line break; reading back yields one after the last
        // line.
        EXPECT_EQ(notes->Lines()->Text(), QStringLiteral("First line\nSecond, longer line of the notes\n"));
        EXPECT_TRUE(notes->AutoStretch());
        EXPECT_EQ(notes->RichEdit()->Alignment(), taCenter);
        EXPECT_EQ(notes->RichColor(), clAqua);
        EXPECT_EQ(notes->RichFont()->Name(), QStringLiteral("Times New Roman"));
        // The font name must reach the first run of the rich edit's document, not only the
        // RichFont property.
        EXPECT_EQ(notes->RichEdit()->Document().Paragraphs()[0].runs[0].format.face, QStringLiteral("Times New Roman"));
        auto* ring = dynamic_cast<TQRShape*>(copy->FindComponent(QStringLiteral("Ring")));
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->Pen()->Width(), 3);
        EXPECT_EQ(ring->Brush()->Color(), clYellow);
    }
}

// Defaults are not written: a fresh control stores only its place.
TEST_F(GraphicPrintablesSave, DefaultsAreNotWritten)
{
    auto* band = AddBand(QStringLiteral("Detail"), rbDetail, 300, false);
    Add<TQRShape>(band, QStringLiteral("Plain"));
    Add<TQRDBImage>(band, QStringLiteral("DbPlain"));
    Add<TQRRichText>(band, QStringLiteral("RichPlain"));
    const QByteArray text = ComponentToText(form_.Get());
    // These words cover every property Build changes, so none may appear for controls left at
    // their defaults.
    for (const char* word :
         {"Shape =", "Center =", "Stretch =", "AutoStretch =", "Lines.Strings", "Picture.Data", "Pen.", "Brush."})
        EXPECT_FALSE(text.contains(word)) << word;
}

// A run leaves nothing behind in what Save writes.
TEST_F(GraphicPrintablesSave, ARunChangesNothingSaveWrites)
{
    Build();
    auto* notes = dynamic_cast<TQRRichText*>(form_->FindComponent(QStringLiteral("Notes")));
    // Sixty lines with AutoStretch set by Build make the notes run onto a second page; before is
    // taken after this change, so only the run's own effect is compared.
    notes->Lines()->SetText(QStringList(60, QStringLiteral("many lines")).join(QLatin1Char('\n')));
    const QByteArray before = ComponentToText(form_.Get());
    Generate();
    EXPECT_GE(printer_->PageCount(), 2);
    EXPECT_EQ(ComponentToText(form_.Get()), before);
}

// Lines that spell RTF read as RTF; Lines keeps plain text when saved.
TEST_F(GraphicPrintablesSave, RtfInLinesIsReadAsRtfAndSavedAsPlainLines)
{
    auto* band = AddBand(QStringLiteral("Detail"), rbDetail, 300, false);
    Add<TQRRichText>(band, QStringLiteral("Notes"));
    // Line endings become plain newlines so the searched text and the inserted block below match
    // whatever the writer used.
    QByteArray text = ComponentToText(form_.Get()).replace("\r\n", "\n");
    // Four spaces of indent place the property inside an object nested one level under the form.
    const QByteArray rtfLines = "    Lines.Strings = (\n      '{\\rtf1{\\fonttbl{\\f0 Courier New;}}'\n"
                                "      '\\f0 {\\b bold} plain\\par second}')\n";
    const qsizetype at = text.indexOf("  object Notes: TQRRichText\n");
    ASSERT_GE(at, 0);
    // Inserting just before the object's own "  end" makes the property belong to Notes.
    const qsizetype end = text.indexOf("  end\n", at);
    text.insert(end, rtfLines);
    TForm* copy = ReadBack(text, false);
    auto* notes = dynamic_cast<TQRRichText*>(copy->FindComponent(QStringLiteral("Notes")));
    ASSERT_NE(notes, nullptr);
    const TRichDocument& d = notes->RichEdit()->Document();
    // The \par splits the RTF into two paragraphs.
    ASSERT_EQ(d.Paragraphs().size(), 2u);
    EXPECT_TRUE(d.Paragraphs()[0].runs[0].format.bold);
    EXPECT_EQ(d.Paragraphs()[0].runs[0].format.face, QStringLiteral("Courier New"));
    const QByteArray saved = ComponentToText(copy).replace("\r\n", "\n");
    // Saved back, the formatting is dropped and each paragraph becomes one plain string.
    EXPECT_TRUE(saved.contains("Lines.Strings = (\n          'bold plain'\n          'second')"))
        << saved.toStdString();
}

}  // namespace
}  // namespace lum
