/*
 * Tests for the core value types: code page 1252 conversion, day-count dates and times, the tagged
 * Variant and its float text, the string list, item collections and color names. Most tests run a
 * table of cases through a conversion and then its inverse, so each case checks both directions.
 * The string list tests cover line splitting, name=value pairs, comma quoting, sorting under a
 * duplicates policy, batched change events, attached objects and file round trips. TColumnItem is
 * defined and registered here so the collection tests have an item class with a copyable property.
 */
#include "framework/core/collection.h"
#include "framework/core/colors.h"
#include "framework/core/cp1252.h"
#include "framework/core/date_time.h"
#include "framework/core/strings.h"
#include "framework/core/variant.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace lum {
namespace {

// Each case is checked both ways, and the lossless flag must come back true because every listed
// character has a byte; the 0x81 case shows an unassigned byte decoding to the code point of the
// same number and encoding back to it.
TEST(Cp1252, DecodesAndEncodesEveryMappedCode)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    } cases[] = {
        {0x41, u'A'}, {0x80, 0x20AC}, {0x8A, 0x0160}, {0x92, 0x2019}, {0x99, 0x2122}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x81, 0x0081},  // unassigned codes pass through
    };
    for (const Case& c : cases) {
        // The byte is narrowed to char so that a one-byte view and a one-byte QByteArray can be
        // built from it.
        const char b = static_cast<char>(c.byte);
        EXPECT_EQ(DecodeCp1252(QByteArrayView(&b, 1)), QString(QChar(c.unicode))) << int(c.byte);
        // Starting the flag at false proves that EncodeCp1252 sets it rather than leaving it
        // untouched.
        bool lossless = false;
        EXPECT_EQ(EncodeCp1252(QString(QChar(c.unicode)), &lossless), QByteArray(1, b)) << int(c.byte);
        EXPECT_TRUE(lossless);
    }
    // Every byte survives decode then encode.
    QByteArray all(256, 0);
    // All 256 byte values in order; the round trip must return the same buffer, so no two bytes
    // may decode to the same character.
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    EXPECT_EQ(EncodeCp1252(DecodeCp1252(all)), all);
}

TEST(Cp1252, CharactersOutsideTheCodePageAreReported)
{
    // Starts true so the test sees the encoder clear it.
    bool lossless = true;
    // The last character lies outside the BMP, so it is a surrogate pair inside the QString; the
    // expected "a?b?" shows that the pair becomes a single '?', not two.
    const QString text = QStringLiteral("a\u4E2Db") + QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(EncodeCp1252(text, &lossless), QByteArray("a?b?")) << "one '?' per character, pairs included";
    EXPECT_FALSE(lossless);
    // FitsCp1252 answers the same question as the lossless flag without producing any bytes.
    EXPECT_FALSE(FitsCp1252(text));
    EXPECT_TRUE(FitsCp1252(QStringLiteral("Caf\u00E9 \u20AC")));
}

TEST(Cp1252, TextFilesAreUtf8WhenValidElse1252)
{
    // A leading UTF-8 byte order mark is dropped and the remaining bytes are read as UTF-8.
    EXPECT_EQ(DecodeTextBytes("\xEF\xBB\xBF" "Caf\xC3\xA9"), QStringLiteral("Caf\u00E9"));
    // A lone 0xE9 followed by a space is not valid UTF-8, so the whole buffer falls back to code
    // page 1252.
    EXPECT_EQ(DecodeTextBytes("Caf\xE9 \x80"), QStringLiteral("Caf\u00E9 \u20AC"));
}

// A date is a whole count of days from 1899-12-30, which is day 0: 1899-12-29 is -1 and 1900-01-01
// is 2. Years 1 and 9999 test the two ends of the range.
TEST(DateTime, EncodesAndDecodesDaysSinceTheEpoch)
{
    struct Case {
        int y, m, d;
        double serial;
    } cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {1899, 12, 29, -1}, {2000, 2, 29, 36585},
        {2026, 12, 12, 46368}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ compares these doubles exactly, so the encoder must return whole numbers with
        // no rounding error.
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        DecodeDate(c.serial, y, m, d);
        EXPECT_EQ(std::tuple(y, m, d), std::tuple(c.y, c.m, c.d)) << c.serial;
    }
    // 2023 is not a leap year and hour 24 is out of range; both are refused with EConvertError
    // instead of rolling over.
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

// For a negative serial, the whole part still picks the day and the fraction runs forward from
// that day's midnight. For example, -1.25 is day -1 (1899-12-29) plus a quarter day, which is
// 06:00.
TEST(DateTime, TimeRunsForwardFromMidnightEvenBeforeTheEpoch)
{
    int h, n, s, z, y, m, d;
    DecodeTime(-1.25, h, n, s, z);
    DecodeDate(-1.25, y, m, d);
    EXPECT_EQ(std::tuple(y, m, d, h, n), std::tuple(1899, 12, 29, 6, 0));
    // Adding the time fraction to a whole-day serial must decode back to the exact millisecond.
    const TDateTime t = EncodeTime(13, 45, 30, 250);
    DecodeTime(46368 + t, h, n, s, z);
    EXPECT_EQ(std::tuple(h, n, s, z), std::tuple(13, 45, 30, 250));
    DecodeTime(0.99999999999, h, n, s, z);  // rounds up to midnight, never hour 24
    EXPECT_LT(h, 24);
    // DayOfWeek counts Sunday as 1, so Saturday is 7. 46368 is a multiple of 7, so 2026-12-12 is
    // also a Saturday and the day after it gives 1.
    EXPECT_EQ(DayOfWeek(0), 7) << "1899-12-30 was a Saturday";
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 13)), 1);
    // In the Qt conversion a fraction of .5 maps to noon, and the reverse conversion rebuilds the
    // negative serial -1.25 exactly.
    EXPECT_EQ(ToQDateTime(46368.5), QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    EXPECT_EQ(FromQDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
}

TEST(Variant, ConvertsBetweenKindsOrSaysWhyNot)
{
    EXPECT_EQ(Variant("42").AsInteger(), 42);
    EXPECT_EQ(Variant(2.5).AsInt64(), 2) << "ties to even";
    EXPECT_EQ(Variant(3.5).AsInt64(), 4);
    EXPECT_EQ(Variant(true).AsInt64(), 1);
    EXPECT_EQ(Variant(int64_t(7)).AsDouble(), 7.0);
    // Text is trimmed of surrounding spaces before it is parsed as a number.
    EXPECT_EQ(Variant(" 1.5 ").AsDouble(), 1.5);
    // A currency built from the scaled integer 12345 prints as 1.2345, so the scale is four
    // decimal places.
    EXPECT_EQ(Variant(Currency::FromScaled(12345)).AsString(), QStringLiteral("1.2345"));
    // 0.1 prints as 0.1 rather than its full binary expansion.
    EXPECT_EQ(Variant(0.1).AsString(), QStringLiteral("0.1"));
    EXPECT_EQ(Variant("false").AsBoolean(), false);
    // An empty Variant converts to an empty string instead of throwing.
    EXPECT_EQ(Variant().AsString(), QString());
    // 2^40 does not fit in 32 bits, so AsInteger throws instead of truncating; unparsable text and
    // arrays also throw EVariantError.
    EXPECT_THROW(Variant(int64_t(1) << 40).AsInteger(), EVariantError);
    EXPECT_THROW(Variant("abc").AsDouble(), EVariantError);
    EXPECT_THROW(Variant(std::vector<Variant>{Variant(1.0)}).AsString(), EVariantError);
    // Numbers compare by value across integer widths and floats, but text never equals a number,
    // even text that would parse to it.
    EXPECT_TRUE(Variant(int32_t(3)) == Variant(int64_t(3)));
    EXPECT_TRUE(Variant(int64_t(3)) == Variant(3.0));
    EXPECT_FALSE(Variant("3") == Variant(3.0));
    EXPECT_TRUE(Variant::Null().IsNull());
    // A date variant keeps the Date type even though its payload is a plain double serial.
    EXPECT_EQ(Variant::FromDate(1.5).Type(), VarType::Date);
}

// General format prints plainly while the decimal exponent stays inside a window and switches to E
// notation outside it. So 0.00001 stays plain but 0.000001 becomes 1E-6, and a 15-digit integer
// stays plain but 1e15 becomes 1E15. Values are rounded to 15 significant digits, as 1/3 and 2/3
// show, and the exponent has no plus sign or leading zeros.
TEST(Variant, GeneralFloatTextSwitchesToExponentOutsideItsRange)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {0.00001, "0.00001"}, {0.000001, "1E-6"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {1.5e20, "1.5E20"},
        {1.0 / 3, "0.333333333333333"}, {2.0 / 3, "0.666666666666667"}, {-1.25e-7, "-1.25E-7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToTextGeneral(c.value), QLatin1String(c.text)) << c.value;
    // The optional second argument replaces the decimal separator.
    EXPECT_EQ(FloatToTextGeneral(2.5, QLatin1Char(',')), QStringLiteral("2,5"));
}

// CR LF, a lone LF and a lone CR each end a line, and a final line end adds no empty entry; Text
// joins the lines with LF and puts one after the last line. Two line ends in a row give an empty
// middle entry, so "a\n\nb" has three lines.
TEST(StringList, TextSplitsAtEveryLineEndAndJoinsWithTheLineBreak)
{
    TStringList list;
    list.SetText(QStringLiteral("one\r\ntwo\nthree\rfour\n"));
    EXPECT_EQ(list.ToStringList(), (QStringList{"one", "two", "three", "four"}));
    EXPECT_EQ(list.Text(), QStringLiteral("one\ntwo\nthree\nfour\n"));
    list.SetText(QStringLiteral("a\n\nb"));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1], QString());
}

// Name lookup ignores case, the value is everything after the first '=', and setting an empty
// value removes the pair, which leaves one entry here.
TEST(StringList, NameValuePairsAndCommaText)
{
    TStringList list;
    list.SetValue(QStringLiteral("Driver"), QStringLiteral("QSQLITE"));
    list.SetValue(QStringLiteral("Database"), QStringLiteral("demo=1.db"));
    EXPECT_EQ(list.Values(QStringLiteral("driver")), QStringLiteral("QSQLITE"));
    EXPECT_EQ(list.Values(QStringLiteral("Database")), QStringLiteral("demo=1.db")) << "split at the first '='";
    EXPECT_EQ(list.Names(1), QStringLiteral("Database"));
    list.SetValue(QStringLiteral("Driver"), QString());
    EXPECT_EQ(list.Count(), 1);

    TStringList items;
    // In these four entries, the plain word stays bare, while the entries with a space or a quote,
    // and the empty one, are quoted, with inner quotes doubled. Parsing the result back must give
    // an equal list.
    items.SetStringList({QStringLiteral("plain"), QStringLiteral("two words"), QStringLiteral("say \"hi\""), QString()});
    const QString comma = items.CommaText();
    EXPECT_EQ(comma, QStringLiteral("plain,\"two words\",\"say \"\"hi\"\"\",\"\""));
    TStringList back;
    back.SetCommaText(comma);
    EXPECT_TRUE(back.Equals(items));
}

// With sorting on, entries stay in case-insensitive order, and a variant of an existing entry that
// differs only in case counts as a duplicate. Ignore drops it, accept keeps it, and error throws
// and leaves three entries. Inserting at a chosen position is refused on a sorted list.
TEST(StringList, SortedListsKeepOrderAndFollowTheDuplicatesPolicy)
{
    struct Case {
        TDuplicates policy;
        int countAfter;
        bool throws;
    } cases[] = {{dupIgnore, 3, false}, {dupAccept, 4, false}, {dupError, 3, true}};
    for (const Case& c : cases) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.policy);
        list.Add(QStringLiteral("pear"));
        list.Add(QStringLiteral("Apple"));
        list.Add(QStringLiteral("fig"));
        if (c.throws)
            EXPECT_THROW(list.Add(QStringLiteral("APPLE")), EStringListError);
        else
            list.Add(QStringLiteral("APPLE"));
        EXPECT_EQ(list.Count(), c.countAfter);
        EXPECT_EQ(list[0].toLower(), QStringLiteral("apple"));
        EXPECT_EQ(list[list.Count() - 1], QStringLiteral("pear"));
        // Under every policy fig sits just before pear, so its index is Count minus 2, and IndexOf
        // also ignores case.
        EXPECT_EQ(list.IndexOf(QStringLiteral("FIG")), list.Count() - 2);
        EXPECT_THROW(list.Insert(0, QStringLiteral("x")), EStringListError);
    }
}

// Outside an update, OnChange fires once per change. Between BeginUpdate and EndUpdate the adds
// are held back, and EndUpdate sends a single change. Move carries the attached object along with
// its string, and any index out of range throws.
TEST(StringList, ObjectsChangeEventsAndBounds)
{
    TStringList list;
    int changes = 0;
    list.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    // A second list used only as an object pointer to attach.
    TStringList marker;
    list.AddObject(QStringLiteral("x"), &marker);
    EXPECT_EQ(list.Objects(0), &marker);
    EXPECT_EQ(list.IndexOfObject(&marker), 0);
    list.BeginUpdate();
    list.Add(QStringLiteral("y"));
    list.Add(QStringLiteral("z"));
    const int before = changes;
    list.EndUpdate();
    EXPECT_EQ(changes, before + 1) << "one change for the whole update";
    list.Move(2, 0);
    EXPECT_EQ(list.ToStringList(), (QStringList{"z", "x", "y"}));
    EXPECT_EQ(list.Objects(1), &marker);
    EXPECT_THROW(list.Get(3), EStringListError);
    EXPECT_THROW(list.Delete(-1), EStringListError);
}

// With owned objects on, a move must not free the object it moves; reading the payload after the
// move proves it is still alive.
TEST(StringList, MovingALineKeepsTheObjectItOwns)
{
    TStringList list;
    list.SetOwnsObjects(true);
    auto* owned = new TStringList;
    owned->Add(QStringLiteral("payload"));
    list.AddObject(QStringLiteral("a"), owned);
    list.Add(QStringLiteral("b"));
    list.Move(0, 1);
    ASSERT_EQ(list.Objects(1), owned);
    EXPECT_EQ(static_cast<TStringList*>(list.Objects(1))->Get(0), QStringLiteral("payload"));
    EXPECT_EQ(list.ToStringList(), (QStringList{"b", "a"}));
}

// The file holds code page 1252 bytes and a CR LF, so loading falls back to 1252; saving and
// reloading must give an equal list. A missing file throws EFOpenError and an unwritable path
// throws EFCreateError.
TEST(StringList, FilesLoadAsUtf8Or1252AndSaveAsUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Caf\xE9\r\nna\xEFve");
    f.close();
    TStringList list;
    list.LoadFromFile(path);
    EXPECT_EQ(list.ToStringList(), (QStringList{QStringLiteral("Caf\u00E9"), QStringLiteral("na\u00EFve")}));
    list.SaveToFile(path);
    TStringList again;
    again.LoadFromFile(path);
    EXPECT_TRUE(again.Equals(list));
    EXPECT_THROW(list.LoadFromFile(dir.filePath(QStringLiteral("missing.txt"))), EFOpenError);
    EXPECT_THROW(list.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/x.txt"))), EFCreateError);
}

// A minimal collection item with one string property, registered below so that a collection can
// create it from its class.
class TColumnItem : public TCollectionItem {
    LUM_OBJECT(TColumnItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    const QString& Title() const { return title_; }
    void SetTitle(const QString& t) { title_ = t; }
    // Copies the title only from another TColumnItem and hands any other source to the base
    // Assign; TCollection::Assign uses this to copy each item.
    void Assign(const TPersistent* source) override
    {
        if (auto* o = dynamic_cast<const TColumnItem*>(source)) title_ = o->title_;
        else TCollectionItem::Assign(source);
    }

private:
    QString title_;
};
// Exposes Title as a named property through its getter and setter.
LUM_REGISTER(TColumnItem, Prop("Title", &Self::Title, &Self::SetTitle))

TEST(Collection, ItemsAreCreatedFromTheItemClassAndKeepIndexAndId)
{
    // The collection builds each new item from the class it was given, so Add returns a
    // TColumnItem that is safe to cast back.
    TCollection columns(TColumnItem::StaticClass());
    auto* a = static_cast<TColumnItem*>(columns.Add());
    auto* b = static_cast<TColumnItem*>(columns.Add());
    a->SetTitle(QStringLiteral("Name"));
    b->SetTitle(QStringLiteral("City"));
    EXPECT_EQ(columns.Count(), 2);
    EXPECT_EQ(b->Index(), 1);
    // Changing an item's index reorders the collection, but its ID stays the same, so FindItemID
    // still finds a.
    b->SetIndex(0);
    EXPECT_EQ(columns.ItemAs<TColumnItem>(0), b);
    EXPECT_EQ(columns.FindItemID(a->ID()), a);

    TCollection copy(TColumnItem::StaticClass());
    // Assign copies the items in their current order, so after the reorder the copy starts with
    // City.
    copy.Assign(&columns);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.ItemAs<TColumnItem>(0)->Title(), QStringLiteral("City"));

    // Deleting index 0 frees b and moves a down to index 0.
    columns.Delete(0);
    EXPECT_EQ(columns.Count(), 1);
    EXPECT_EQ(a->Index(), 0);
    delete a;  // an item freed on its own leaves the collection
    EXPECT_EQ(columns.Count(), 0);
    // Reading an item out of range throws EListError.
    EXPECT_THROW(columns.Items(0), EListError);
}

// Named colors print as their identifier and other values as '$' followed by eight hex digits.
// Parsing accepts names in any case and plain decimal numbers, so "255" gives clRed, and text that
// is neither throws EConvertError.
TEST(Colors, NamesAndNumbersConvertBothWays)
{
    struct Case {
        TColor color;
        const char* text;
    } cases[] = {
        {clRed, "clRed"}, {clBtnFace, "clBtnFace"}, {clNone, "clNone"}, {0x123456, "$00123456"},
        {clWindowText, "clWindowText"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToString(c.color), QLatin1String(c.text));
        EXPECT_EQ(StringToColor(QLatin1String(c.text)), c.color);
    }
    EXPECT_EQ(StringToColor(QStringLiteral("CLRED")), clRed);
    EXPECT_EQ(StringToColor(QStringLiteral("255")), clRed);
    EXPECT_THROW(StringToColor(QStringLiteral("reddish")), EConvertError);
    QString ident;
    // IntToIdent looks the number up in the charset table, fills in the identifier and returns
    // true when it finds one.
    EXPECT_TRUE(IntToIdent(RUSSIAN_CHARSET, ident, CharsetIdents()));
    EXPECT_EQ(ident, QStringLiteral("RUSSIAN_CHARSET"));
}

}  // namespace
}  // namespace lum
