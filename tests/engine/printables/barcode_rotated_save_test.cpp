// Barcodes and rotated labels save and read back unchanged as text and as
// binary form, an empty barcode text among them (it must not come back as
// the new control's "12"), and a run leaves nothing behind in what Save
// writes.
#include "engine/printables/barcode.h"
#include "engine/printables/rotated_label.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"

#include "tests/engine/generate/generator_test_support.h"

namespace lum {
namespace {

// Fixture that puts controls on one detail band of the generator test's form and reads saved bytes
// back into a second form it holds, so that each test compares the original against a copy.
class BarcodeRotatedSave : public gentest::GeneratorTest {
protected:
    template <class T>
    T* Add(const QString& name)
    {
        // The band is made on the first Add, so every control a test adds lands on that same band.
        if (!band_)
            band_ = AddBand(QStringLiteral("Detail"), rbDetail, 300, false);
        auto* c = new T(form_.Get());
        c->SetName(name);
        c->SetParent(band_);
        // Left is ten times the band's control count, so controls added one after another get
        // distinct bounds.
        c->SetBounds(10 * static_cast<int>(band_->ControlCount()), 10, 150, 60);
        return c;
    }
    TForm* ReadBack(const QByteArray& bytes, bool binary)
    {
        // Each read starts from a fresh empty form, so components from an earlier read cannot mix
        // into the new copy.
        copy_.Reset(new TForm(nullptr));
        if (binary)
            ComponentFromBinary(bytes, copy_.Get());
        else
            ComponentFromText(bytes, copy_.Get());
        return copy_.Get();
    }
    template <class T>
    T* Copy(const char* name)
    {
        // Looks only in the copy; null when no component has the name or it is of another type,
        // which the tests assert against.
        return dynamic_cast<T*>(copy_->FindComponent(QLatin1String(name)));
    }
    TQRBand* band_ = nullptr;
    TOwned<TForm> copy_;
};

struct TBarcodeCase {
    const char* name;
    TBarCodeType type;
    const char* text;
    bool clearZone;
    TColor barColor;
};

// Cases cover a new control's own values, an empty text, a cleared quiet zone with a non-default
// colour, and a facing mark carrying a text.
const TBarcodeCase kBarcodes[] = {
    {"Fresh", Code39, "12", true, clBlack},
    {"Empty", Code39, "", true, clBlack},
    {"Ean", EAN13, "400638133393", false, clNavy},
    {"Mark", FIMC, "x", true, clRed},
};

TEST_F(BarcodeRotatedSave, ReadBackUnchangedAsTextAndBinary)
{
    for (const TBarcodeCase& c : kBarcodes) {
        auto* b = Add<TQRBarcode>(QLatin1String(c.name));
        b->SetBarCodeType(c.type);
        b->SetText(QLatin1String(c.text));
        b->SetClearZone(c.clearZone);
        b->SetBarColor(c.barColor);
    }
    auto* turned = Add<TQrRLabel>(QStringLiteral("Turned"));
    turned->SetCaption(QStringLiteral("Up the side"));
    turned->SetAngle(90);
    turned->SetOutLine(true);
    turned->SetOutLineFillColor(clYellow);
    turned->SetTransparent(false);
    turned->SetColor(clAqua);
    // Left at its defaults, so the copy must show the caption taken from its name and the
    // transparent default.
    Add<TQrRLabel>(QStringLiteral("Plain"));

    // Written once, this text is both the first input read back and the reference the copies are
    // compared with.
    const QByteArray text = ComponentToText(form_.Get());
    EXPECT_TRUE(text.contains("BarCodeType = EAN13"));
    EXPECT_TRUE(text.contains("Angle = 90"));
    for (bool binary : {false, true}) {
        ReadBack(binary ? ComponentToBinary(form_.Get()) : text, binary);
        const QByteArray again = ComponentToText(copy_.Get());
        // The comparison starts at the band's object, so the form's own header lines are left out
        // and only the controls must match.
        EXPECT_EQ(again.mid(again.indexOf("object Detail")), text.mid(text.indexOf("object Detail"))) << binary;
        for (const TBarcodeCase& c : kBarcodes) {
            auto* b = Copy<TQRBarcode>(c.name);
            ASSERT_NE(b, nullptr) << c.name;
            EXPECT_EQ(b->Text(), QLatin1String(c.text)) << c.name;
            EXPECT_EQ(b->BarCodeType(), c.type) << c.name;
            EXPECT_EQ(b->ClearZone(), c.clearZone) << c.name;
            EXPECT_EQ(b->BarColor(), c.barColor) << c.name;
        }
        auto* label = Copy<TQrRLabel>("Turned");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Angle(), 90);
        // Checks that reading the angle also sets its sine, rather than only storing the angle
        // value.
        EXPECT_EQ(label->AngleSin(), 1.0) << "the sine follows the angle read";
        EXPECT_TRUE(label->OutLine());
        EXPECT_EQ(label->OutLineFillColor(), clYellow);
        EXPECT_FALSE(label->Transparent());
        EXPECT_EQ(label->Color(), clAqua);
        auto* plain = Copy<TQrRLabel>("Plain");
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->Caption(), QStringLiteral("Plain"));
        EXPECT_TRUE(plain->Transparent());
    }
}

TEST_F(BarcodeRotatedSave, ADataBoundBarcodesRunChangesNothingSaveWrites)
{
    TTable* people = PeopleTable({{7, QStringLiteral("N"), QStringLiteral("Oslo"), QStringLiteral("Ann")}});
    report_->SetDataSet(people);
    auto* b = Add<TQRBarcode>(QStringLiteral("Bound"));
    b->SetBarCodeType(EAN8);
    b->SetDataSet(people);
    b->SetDataField(QStringLiteral("Id"));
    auto* label = Add<TQrRLabel>(QStringLiteral("Sized"));
    label->SetAngle(45);
    label->SetAutoSize(true);
    // Snapshot before the run: after Generate the saved text must be byte-identical, so neither
    // the bound field's value nor the auto-sized label's measured size may end up in the saved
    // properties.
    const QByteArray before = ComponentToText(form_.Get());
    EXPECT_TRUE(before.contains("DataSet = People"));
    EXPECT_TRUE(before.contains("DataField = 'Id'"));
    Generate();
    EXPECT_EQ(ComponentToText(form_.Get()), before);
}

}  // namespace
}  // namespace lum
