// The program's own data printables: TLumQrDbText blanking repeated values
// (ignoring case, after the user's OnPrint), TLumQRParam printing a query
// parameter by its type through the mask, TLumQRRichText's "BinaryLines"
// round trip and its bad lengths, and TLumQRImage drawing its frame first.
#include "engine/printables/lum_printables.h"
#include "engine/printables/text_controls.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/graphics/bitmap.h"
#include "framework/richedit/rtf_writer.h"
#include "tests/engine/printables/own_printables_support.h"

#include <QImage>

namespace lum {
namespace {

using drawtest::OfKind;
using drawtest::TDrawing;

// The texts a run drew on band rows of 50 from y 100, as (row, text).
std::vector<std::pair<int, QString>> ByRow(const std::vector<texttest::TPageText>& texts)
{
    // Rows are 50 apart from y 100: a text at y 150 is row 1 and one at y 100 is row 0.
    std::vector<std::pair<int, QString>> out;
    for (const texttest::TPageText& t : texts)
        out.emplace_back((t.y - 100) / 50, t.text);
    return out;
}

// ---------------------------------------------------------------- TLumQrDbText

struct TDuplicateCase {
    const char* name;
    std::vector<const char*> values;  // nullptr: NULL
    bool printDuplicates;
    std::vector<std::pair<int, QString>> printed;
};

// A null or empty value prints nothing and does not change the last printed text. In the null case
// "a" on row 2 still matches "A" and is blanked; in the empty case the second "A" is blanked for
// the same reason.
const TDuplicateCase kDuplicateCases[] = {
    {"RepeatsIgnoringCasePrintEmpty", {"A", "a", "B", "B"}, false, {{0, "A"}, {2, "B"}}},
    {"PrintDuplicatesPrintsAll", {"A", "a", "B", "B"}, true, {{0, "A"}, {1, "a"}, {2, "B"}, {3, "B"}}},
    {"ANullLeavesTheLastTextAlone", {"A", nullptr, "a", "C"}, false, {{0, "A"}, {3, "C"}}},
    {"AnEmptyValueLeavesTheLastTextAlone", {"A", "", "A"}, false, {{0, "A"}}},
};

class DuplicateText : public owntest::OwnPrintablesTest, public ::testing::WithParamInterface<TDuplicateCase> {
protected:
    // Names(Id, Name TEXT) with the values in order; the field text on a
    // detail band of 50, wide enough for any value.
    TLumQrDbText* Build(const std::vector<const char*>& values)
    {
        QStringList statements{QStringLiteral("CREATE TABLE Names (Id INTEGER, Name TEXT)")};
        int id = 0;
        for (const char* v : values)
            statements << (v ? QStringLiteral("INSERT INTO Names VALUES (%1, '%2')").arg(++id).arg(QString::fromUtf8(v))
                             : QStringLiteral("INSERT INTO Names VALUES (%1, NULL)").arg(++id));
        SqlTable(QStringLiteral("Names"), statements);
        TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 50, false);
        // Width 800 keeps any value on one line, so each row gives at most one text.
        auto* text = Put<TLumQrDbText>(detail, QStringLiteral("NameText"), 0, 0, 800);
        text->SetWordWrap(false);
        text->SetDataSet(report_->DataSet());
        text->SetDataField(QStringLiteral("Name"));
        return text;
    }
};

TEST_P(DuplicateText, PrintsOnlyTheValuesThatDifferFromTheLastPrinted)
{
    const TDuplicateCase& c = GetParam();
    Build(c.values)->SetPrintDuplicates(c.printDuplicates);
    EXPECT_EQ(ByRow(Run()), c.printed);
}

INSTANTIATE_TEST_SUITE_P(Duplicates, DuplicateText, ::testing::ValuesIn(kDuplicateCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DuplicateText, ValuesCompareCutTo255Characters)
{
    // Two 256-character values that differ only in their last character; if only the first 255
    // count, the second matches the first and is blanked, so every text found must lie on row 0.
    const QByteArray same(255, 'x');
    const QByteArray first = same + "A";
    const QByteArray second = same + "b";
    Build({first.constData(), second.constData()})->SetWordWrap(false);
    const std::vector<std::pair<int, QString>> rows = ByRow(Run());
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows)
        EXPECT_EQ(row.first, 0) << "the second value differs only past 255 characters";
}

TEST_F(DuplicateText, TheUsersOnPrintRunsFirstAndIsBackAfterTheRun)
{
    // The user's handler maps "A" to "first" and both "b" and "B" to "Same", so the third row
    // matches the second and is blanked; the handler runs before the comparison.
    TLumQrDbText* text = Build({"A", "b", "B"});
    // The user's handler makes every value "same"; only the first prints.
    text->OnPrint = TQRLabelOnPrintEvent::FromFunction([](TObject*, QString& value) {
        value = value.startsWith(QLatin1Char('A')) ? QStringLiteral("first") : QStringLiteral("Same");
    });
    EXPECT_EQ(ByRow(Run()), (std::vector<std::pair<int, QString>>{{0, "first"}, {1, "Same"}}));
    // Back after the run: the user's handler alone, which blanks nothing.
    QString value = QStringLiteral("b");
    text->OnPrint(text, value);
    EXPECT_EQ(value, QStringLiteral("Same"));
    text->OnPrint(text, value);
    EXPECT_EQ(value, QStringLiteral("Same"));
}

TEST_F(DuplicateText, ASecondRunStartsAfresh)
{
    // Both runs print the first "A", so the last printed text is cleared when a run starts.
    Build({"A", "A"});
    EXPECT_EQ(ByRow(Run()), (std::vector<std::pair<int, QString>>{{0, "A"}}));
    EXPECT_EQ(ByRow(Run()), (std::vector<std::pair<int, QString>>{{0, "A"}}));
}

// ---------------------------------------------------------------- TLumQRParam

struct TParamCase {
    const char* name;
    std::function<void(TParam&)> set;  // nullptr: no such parameter
    const char* mask;
    QStringList printed;
};

// The mask applies to numbers and dates but not to strings ("Spain" ignores "000"); a memo prints
// one text per line; a boolean, a null value or a missing parameter prints nothing.
const TParamCase kParamCases[] = {
    {"IntegerWithMask", [](TParam& p) { p.SetAsInteger(5); }, "000", {"005"}},
    {"IntegerWithoutMask", [](TParam& p) { p.SetAsInteger(-42); }, "", {"-42"}},
    {"SmallintAndWordToo", [](TParam& p) { p.SetAsWord(7); }, "0.0", {"7.0"}},
    {"LargeIntKeepsItsDigits", [](TParam& p) { p.SetAsLargeInt(1234567890123456789LL); }, "", {"1234567890123456789"}},
    {"FloatWithMask", [](TParam& p) { p.SetAsFloat(1234.5); }, "#,##0.00", {"1,234.50"}},
    {"CurrencyWithMask", [](TParam& p) { p.SetAsCurrency(2.5); }, "0.000", {"2.500"}},
    {"StringAsItStands", [](TParam& p) { p.SetAsString(QStringLiteral("Spain")); }, "000", {"Spain"}},
    {"WideStringAsText",
     [](TParam& p) { p.SetValue(Variant(QStringLiteral("Köln"))), p.SetDataType(ftWideString); },
     "",
     {"Köln"}},
    {"DateWithMask", [](TParam& p) { p.SetAsDate(FromQDate(QDate(2024, 2, 29))); }, "yyyy-mm-dd", {"2024-02-29"}},
    {"MemoIntoLines", [](TParam& p) { p.SetAsMemo(QStringLiteral("one\ntwo")); }, "", {"one", "two"}},
    {"BooleanPrintsNothing", [](TParam& p) { p.SetAsBoolean(true); }, "", {}},
    {"NullPrintsNothing", [](TParam& p) { p.SetDataType(ftInteger); }, "000", {}},
    {"MissingParameterPrintsNothing", nullptr, "000", {}},
};

class ParamPrint : public owntest::OwnPrintablesTest, public ::testing::WithParamInterface<TParamCase> {};

TEST_P(ParamPrint, PrintsTheParameterByItsType)
{
    const TParamCase& c = GetParam();
    auto* query = new TQuery(form_.Get());
    query->SetName(QStringLiteral("Orders"));
    if (c.set)
        c.set(*query->Params()->CreateParam(ftUnknown, QStringLiteral("Value"), ptInput));
    TQRBand* title = AddBand(QStringLiteral("Title"), rbTitle, 200, false);
    auto* param = Put<TLumQRParam>(title, QStringLiteral("ValueText"), 0, 0, 800);
    // Put gave a default height; 150 leaves room for the memo's two lines.
    param->SetBounds(0, 0, 800, 150);  // room for lines
    param->SetQuery(query);
    param->SetParamName(QStringLiteral("value"));  // found without regard to case
    param->SetMask(QString::fromUtf8(c.mask));
    EXPECT_EQ(texttest::Texts(Run()), c.printed);
    // After the run the caption is the parameter name again and Lines is empty, so saving writes
    // nothing the run produced.
    EXPECT_EQ(param->Caption(), QStringLiteral("value")) << "the parameter's name again after the run";
    EXPECT_EQ(param->Lines()->Count(), 0) << "no run state is left to save";
}

INSTANTIATE_TEST_SUITE_P(Params, ParamPrint, ::testing::ValuesIn(kParamCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ParamQuery, FreeingTheQueryClearsTheLink)
{
    TOwned<TComponent> owner(new TComponent(nullptr));
    auto* query = new TQuery(owner.Get());
    auto* param = new TLumQRParam(owner.Get());
    param->SetBounds(0, 0, 800, 150);  // room for lines
    param->SetQuery(query);
    // Deleting the query must reset the printable's link to null rather than leave it pointing at
    // the freed query.
    delete query;
    EXPECT_EQ(param->Query(), nullptr);
}

// ---------------------------------------------------------------- TLumQRRichText

const QByteArray kFormatted = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 plain {\\b bold} and {\\i italic}\\par}";

class BinaryLines : public owntest::OwnPrintablesTest {
protected:
    TLumQRRichText* Rich(TComponent* root)
    {
        // Null when there is no component "Rich" or it is of another class.
        return dynamic_cast<TLumQRRichText*>(root->FindComponent(QStringLiteral("Rich")));
    }
    TLumQRRichText* Build()
    {
        TQRBand* title = AddBand(QStringLiteral("Title"), rbTitle, 300, false);
        auto* rich = PutAt<TLumQRRichText>(title, QStringLiteral("Rich"), 0, 0, 600, 200);
        // A label below the rich text; the bad-data tests find it after loading, which shows
        // reading went on past the rich text's property.
        auto* label = Put<TQRLabel>(title, QStringLiteral("After"), 0, 250);
        label->SetCaption(QStringLiteral("still here"));
        return rich;
    }
    // The saved form with the "BinaryLines" value replaced by bytes.
    QByteArray WithBinaryLines(const QByteArray& bytes)
    {
        // Swaps the hex between "BinaryLines = {" and the next '}' for the given bytes in
        // upper-case hex; the property must already be written, so the rich text must hold content
        // first.
        QByteArray text = texttest::SaveAsText(form_.Get());
        const int at = text.indexOf("BinaryLines = {");
        EXPECT_GE(at, 0);
        const int end = text.indexOf('}', at);
        return text.left(at) + "BinaryLines = {" + bytes.toHex().toUpper() + text.mid(end);
    }
};

TEST_F(BinaryLines, AFormattedTextSavesReloadsAndPrintsTheSameRuns)
{
    TLumQRRichText* rich = Build();
    rich->RichEdit()->LoadFromBytes(kFormatted);
    // The document is written out as RTF before saving so the reloaded one can be compared the
    // same way.
    const QByteArray rtf = WriteRtf(rich->RichEdit()->Document());
    const QByteArray text = texttest::SaveAsText(form_.Get());
    ASSERT_TRUE(text.contains("BinaryLines = {"));
    const QStringList printed = texttest::Texts(Run());
    ASSERT_TRUE(printed.join(QString()).contains(QStringLiteral("bold")));

    form_.Reset(new TForm(nullptr));
    texttest::LoadFromText(text, form_.Get());
    TLumQRRichText* loaded = Rich(form_.Get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(WriteRtf(loaded->RichEdit()->Document()), rtf) << "the same runs and formats";
    // Takes the text from "BinaryLines" up to its closing '}', i.e. the hex payload.
    auto binaryLines = [](const QByteArray& form) {
        const int at = form.indexOf("BinaryLines");
        return form.mid(at, form.indexOf('}', at) - at);
    };
    EXPECT_EQ(binaryLines(texttest::SaveAsText(form_.Get())), binaryLines(text)) << "saved again byte for byte";
}

TEST_F(BinaryLines, AnEmptyTextWritesNoProperty)
{
    Build();
    EXPECT_FALSE(texttest::SaveAsText(form_.Get()).contains("BinaryLines"));
}

TEST(BinaryLinesFormat, IsALittleEndianLengthAndTheRtf)
{
    const QByteArray encoded = QREncodeBinaryLines("{\\rtf1 x}");
    // The first four bytes hold the RTF's length, 9, lowest byte first, followed by the RTF
    // itself.
    EXPECT_EQ(encoded.left(4), QByteArray("\x09\x00\x00\x00", 4));
    EXPECT_EQ(encoded.mid(4), QByteArray("{\\rtf1 x}"));
    EXPECT_EQ(QRDecodeBinaryLines(encoded), QByteArray("{\\rtf1 x}"));
}

struct TBadLinesCase {
    const char* name;
    QByteArray bytes;
    const char* textAfter;  // the rich text's plain text once loaded
};

// FF FF FF FF read as a signed length is -1; 0x40 asks for 64 bytes where 9 follow; two bytes
// cannot hold the four-byte length; a null textAfter means only the absence of a crash is checked.
const TBadLinesCase kBadLinesCases[] = {
    {"LengthZeroLoadsNothing", QByteArray("\x00\x00\x00\x00", 4), ""},
    {"NegativeLengthLoadsNothing", QByteArray("\xFF\xFF\xFF\xFF{\\rtf1 x}", 13), ""},
    {"LengthPastTheDataLoadsNothing", QByteArray("\x40\x00\x00\x00{\\rtf1 x}", 13), ""},
    {"ShorterThanALength", QByteArray("\x01\x00", 2), ""},
    {"NotRtfLoadsAsPlainText", QByteArray("\x05\x00\x00\x00hello", 9), "hello"},
    {"BrokenRtfLoadsWithoutACrash", QByteArray("\x0A\x00\x00\x00{\\rtf1 {\\b", 14), nullptr},
};

class BadBinaryLines : public BinaryLines, public ::testing::WithParamInterface<TBadLinesCase> {};

TEST_P(BadBinaryLines, LoadWithoutACrashAndLeaveTheRestOfTheReport)
{
    const TBadLinesCase& c = GetParam();
    // Content is loaded so the saved form has a BinaryLines property to replace.
    Build()->RichEdit()->LoadFromBytes("{\\rtf1 something}");
    const QByteArray text = WithBinaryLines(c.bytes);
    form_.Reset(new TForm(nullptr));
    texttest::LoadFromText(text, form_.Get());
    TLumQRRichText* rich = Rich(form_.Get());
    ASSERT_NE(rich, nullptr);
    if (c.textAfter) {
        EXPECT_EQ(rich->RichEdit()->Document().PlainText(QStringLiteral("\n")).trimmed(),
                  QString::fromUtf8(c.textAfter));
    }
    auto* label = dynamic_cast<TQRLabel*>(form_->FindComponent(QStringLiteral("After")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), QStringLiteral("still here"));
}

INSTANTIATE_TEST_SUITE_P(Bad, BadBinaryLines, ::testing::ValuesIn(kBadLinesCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------- TLumQRImage

class OwnImage : public owntest::OwnPrintablesTest {};

TEST_F(OwnImage, DrawsItsFrameBeforeThePicture)
{
    TQRBand* title = AddBand(QStringLiteral("Title"), rbTitle, 300, false);
    // The band's drawings land 50 right and 100 down on the page, so the 100 x 60 control at (100,
    // 20) expects its stretched picture at 150..250 x 120..180.
    auto* image = PutAt<TLumQRImage>(title, QStringLiteral("Picture"), 100, 20, 100, 60);
    image->Frame()->SetDrawTop(true);
    image->SetStretch(true);
    QImage pixels(8, 8, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    TBitmap bitmap;
    bitmap.SetImage(pixels);
    image->Picture()->SetGraphic(&bitmap);
    const std::vector<TDrawing> all = Drawn();
    int frame = -1;
    int picture = -1;
    for (size_t i = 0; i < all.size(); ++i) {
        // The frame's top edge shows up as a thin fill starting at the control's top-left corner;
        // a Bottom under 130 excludes the picture's area.
        if (all[i].kind == QLatin1String("fill") && all[i].rect.Left == 150 && all[i].rect.Top == 120 &&
            all[i].rect.Bottom < 130)
            frame = static_cast<int>(i);
        if (all[i].kind == QLatin1String("bitmap") && all[i].rect == Rect(150, 120, 250, 180))
            picture = static_cast<int>(i);
    }
    ASSERT_GE(frame, 0);
    ASSERT_GE(picture, 0);
    // The capture keeps calls in drawing order, so a smaller index means drawn earlier.
    EXPECT_LT(frame, picture);
    // The run leaves the width set here, while a fresh control starts at 105 x 105.
    EXPECT_EQ(image->Width(), 100);
    TLumQRImage fresh(nullptr);
    EXPECT_EQ(fresh.Width(), 105);
    EXPECT_EQ(fresh.Height(), 105);
}

}  // namespace
}  // namespace lum
