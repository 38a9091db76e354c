/*
 * Checks the binary form encoding in both directions against exact byte layouts. Single values are
 * written through an in-memory stream and compared as hex, then decoded from that hex and compared
 * as values. Whole component trees are written after the TPF0 signature and read back. The decode
 * helper also requires each read to consume exactly the bytes given. Malformed, truncated and
 * deeply nested input must raise EReadError with a recognisable message, and values the format
 * cannot hold must raise EWriteError on writing.
 */
#include "test_printers.h"
#include "framework/core/exceptions.h"
#include "framework/streams/binary_form.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// Writes one value into a fresh memory stream and returns all that was written, so the result is
// the tag byte followed by the payload and nothing else.
QByteArray Encode(const TStreamValue& v)
{
    TMemoryStream s;
    WriteBinaryValue(s, v);
    return s.Bytes();
}

TStreamValue Decode(const QByteArray& bytes)
{
    TMemoryStream s(bytes);
    TStreamValue v = ReadBinaryValue(s);
    // A non-fatal check that the reader stopped exactly at the end, so a length mismatch is caught
    // even when the decoded value happens to compare equal.
    EXPECT_EQ(s.Position(), bytes.size()) << "value did not end where expected";
    return v;
}

// One row of the encoding table: a description printed on failure, the value, and its expected hex
// form.
struct ValueCase {
    const char* what;
    TStreamValue value;
    const char* hex;  // tag and payload as stored
};

// Each row is checked both ways, so the hex must be the writer's exact choice of tag and width,
// not just a form the reader accepts. The integer rows sit on the width boundaries: 127 and -128
// fit one byte, 128 and -129 need 16 bits, and 2^31 is one past the 32-bit range. Payloads are
// little-endian: -129 is 0xff7f, stored 7f ff, and currency 1.5 is the scaled integer 15000,
// 0x3a98, stored 98 3a.
std::vector<ValueCase> ValueCases()
{
    return {
        {"small integers take one byte", TStreamValue::MakeInteger(5), "0205"},
        {"-128 still fits one byte", TStreamValue::MakeInteger(-128), "0280"},
        {"128 needs 16 bits", TStreamValue::MakeInteger(128), "038000"},
        {"-129 needs 16 bits", TStreamValue::MakeInteger(-129), "037fff"},
        {"32768 needs 32 bits", TStreamValue::MakeInteger(32768), "0400800000"},
        {"2^31 needs 64 bits", TStreamValue::MakeInteger(int64_t{1} << 31), "130000008000000000"},
        {"extended 1.0", TStreamValue::MakeExtended(1.0), "050000000000000080ff3f"},
        {"single 1.5", TStreamValue::MakeSingle(1.5f), "0f0000c03f"},
        {"double 2.5", TStreamValue::MakeDouble(2.5), "150000000000000440"},
        {"currency 1.5 counts ten-thousandths", TStreamValue::MakeCurrency(Currency::FromScaled(15000)), "10983a000000000000"},
        {"date 1.25", TStreamValue::MakeDate(1.25), "11000000000000f43f"},
        {"8-bit string", TStreamValue::MakeString(QStringLiteral("ab")), "06026162"},
        {"empty string", TStreamValue::MakeString(QString()), "0600"},
        {"1252 characters stay 8-bit", TStreamValue::MakeString(QStringLiteral("\u00e9\u20ac")), "0602e980"},
        {"a character outside 1252 makes a wide string", TStreamValue::MakeString(QStringLiteral("a\u03a9")),
         "1202000000" "6100a903"},
        {"identifier", TStreamValue::MakeIdent(QStringLiteral("clRed")), "0705636c526564"},
        {"false", TStreamValue::MakeBoolean(false), "08"},
        {"true", TStreamValue::MakeBoolean(true), "09"},
        {"binary", TStreamValue::MakeBinary(QByteArray("\x01\x02", 2)), "0a020000000102"},
        {"set", TStreamValue::MakeSet({QStringLiteral("a"), QStringLiteral("bc")}), "0b0161026263" "00"},
        {"empty set", TStreamValue::MakeSet({}), "0b00"},
        {"nil", TStreamValue::MakeNil(), "0d"},
        {"null", TStreamValue::MakeNull(), "00"},
        {"list", TStreamValue::MakeList({TStreamValue::MakeInteger(1), TStreamValue::MakeBoolean(true)}), "01020109" "00"},
        {"collection with an ordered item",
         TStreamValue::MakeCollection({TStreamCollectionItem{false, 0, {{QStringLiteral("W"), TStreamValue::MakeInteger(1)}}},
                                       TStreamCollectionItem{true, 3, {}}}),
         "0e" "01" "015702" "01" "00" "0203" "01" "00" "00"},
    };
}

TEST(BinaryValues, EachKindHasItsTagAndPayload)
{
    // The row's description goes with every failure so the failing kind can be told apart.
    for (const ValueCase& c : ValueCases()) {
        EXPECT_EQ(Encode(c.value).toHex(), QByteArray(c.hex)) << c.what;
        // Decoding starts from the expected hex, not from the encoder's output, so a reader fault
        // cannot be hidden by a matching writer fault.
        EXPECT_EQ(Decode(QByteArray::fromHex(c.hex)), c.value) << c.what;
    }
}

// 255 is the longest length the one-byte count holds (ff). At 256 the writer switches to another
// tag with a four-byte little-endian length, here 00 01 00 00.
TEST(BinaryValues, LongStringsSwitchToTheLongForm)
{
    const QString s255(255, QLatin1Char('x'));
    const QString s256(256, QLatin1Char('x'));
    EXPECT_EQ(Encode(TStreamValue::MakeString(s255)).left(2).toHex(), "06ff");
    EXPECT_EQ(Encode(TStreamValue::MakeString(s256)).left(5).toHex(), "0c00010000");
    // The long form must also read back in full, which fails if the reader takes only one byte of
    // the length.
    EXPECT_EQ(Decode(Encode(TStreamValue::MakeString(s256))).text, s256);
}

// The reader must accept tags the writer would not pick for these values: 32-bit and 64-bit tags
// for a small integer, and long, UTF-8 and wide string tags for short text. These cases are
// checked only in the reading direction.
TEST(BinaryValues, OtherIntegerAndStringTagsOfOldStreamsAreRead)
{
    struct Case {
        const char* hex;
        TStreamValue expected;
    } cases[] = {
        {"0405000000", TStreamValue::MakeInteger(5)},        // a 32-bit tag for a small value
        {"130500000000000000", TStreamValue::MakeInteger(5)},
        {"0c0200000061e9", TStreamValue::MakeString(QStringLiteral("a\u00e9"))},
        {"140300000061c3a9", TStreamValue::MakeString(QStringLiteral("a\u00e9"))},  // UTF-8
        {"12010000004100", TStreamValue::MakeString(QStringLiteral("A"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(QByteArray::fromHex(c.hex)), c.expected) << c.hex;
}

// Builds a root with one integer property and a child flagged as inherited with a child position,
// so the layout test covers the flag prefix and the position value. Each call returns a new equal
// tree, so a read result can be compared against a second call.
TStreamObject SampleObject()
{
    TStreamObject root;
    root.className = QStringLiteral("TForm1");
    root.name = QStringLiteral("Form1");
    root.properties.push_back({QStringLiteral("Left"), TStreamValue::MakeInteger(10)});
    TStreamObject child;
    child.flags = ffInherited | ffChildPos;
    child.position = 2;
    child.className = QStringLiteral("TLabel");
    child.name = QStringLiteral("L");
    root.children.push_back(child);
    return root;
}

TEST(BinaryForm, RecordLayoutWithFlagsAndChildPosition)
{
    TMemoryStream s;
    WriteBinaryForm(s, SampleObject());
    const QByteArray expected = QByteArray("TPF0") + QByteArray::fromHex(
        "06" "54466f726d31"  // TForm1
        "05" "466f726d31"    // Form1
        "044c656674" "020a"  // Left = 10
        "00"                 // end of properties
        "f3" "0202"          // inherited + child position 2
        "06" "544c6162656c" "01" "4c" "00" "00"
        "00");               // end of children
    EXPECT_EQ(s.Bytes().toHex(), expected.toHex());
    // Writing leaves the position at the end; reading must begin at the signature.
    s.SetPosition(0);
    EXPECT_EQ(ReadBinaryForm(s), SampleObject());
    // The read must consume everything, including the final end-of-children byte.
    EXPECT_EQ(s.Position(), s.Size());
}

// Two leading bytes put the form at a non-zero offset. The peek must work from the current
// position and restore that position, not zero.
TEST(BinaryForm, PeekingTheRootHeaderLeavesThePosition)
{
    TMemoryStream s;
    s.WriteBytes("xx");
    WriteBinaryForm(s, SampleObject());
    s.SetPosition(2);
    const TStreamHeader h = PeekRootHeader(s);
    EXPECT_EQ(h.className, "TForm1");
    EXPECT_EQ(h.name, "Form1");
    EXPECT_EQ(s.Position(), 2);
}

struct CorruptCase {
    const char* what;
    QByteArray bytes;
    const char* message;  // part of the error text
};

// Prepends a valid signature so each corrupt case fails on the part it targets instead of on the
// signature check.
QByteArray Form(const char* hexAfterSignature)
{
    return QByteArray("TPF0") + QByteArray::fromHex(hexAfterSignature);
}

// Each input is damaged in one place, and the message fragment names the check expected to fire.
// The length rows claim about 2 GB, a negative size, or 1 G wide characters against a few bytes of
// data, and each must be refused with a past-the-end message.
std::vector<CorruptCase> CorruptCases()
{
    return {
        {"no signature", QByteArray("TPF1\x01\x41\x00\x00\x00", 9), "signature"},
        {"empty input", QByteArray(), "signature"},
        {"unknown value tag", Form("014100015033"), "unknown value tag"},
        {"string longer than the data", Form("014100015006ff4142"), "past the end"},
        {"binary claiming 2 GB", Form("01410001500affffff7f00"), "past the end"},
        {"negative long string length", Form("01410001500cffffffff"), "past the end"},
        {"wide string claiming 1 G characters", Form("014100015012ffffff3f"), "past the end"},
        {"missing end of properties", Form("0141000150"), "past the end"},
        {"missing end of children", Form("01410000"), "past the end"},
        {"unknown component flags", Form("f8014100000000"), "flags"},
        {"empty class name", Form("00410000"), "class name"},
        {"collection item without list", Form("0141000150" "0e" "0900" "0000"), "collection item"},
        {"child position that is not an integer", Form("f2" "06" "014100" "0000"), "integer expected"},
    };
}

// A case that reads without throwing is reported by its description. Any exception other than
// EReadError escapes and fails the test.
TEST(BinaryForm, CorruptInputFailsWithAMessage)
{
    for (const CorruptCase& c : CorruptCases()) {
        TMemoryStream s(c.bytes);
        try {
            ReadBinaryForm(s);
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << c.what << ": " << e.what();
        }
    }
}

// 100000 nested list tags, and separately 100000 nested objects, must each end in EReadError. The
// test passes only if the process survives and reports an error, whichever check raises it.
TEST(BinaryForm, DeepNestingIsRefusedNotRecursedInto)
{
    QByteArray lists = Form("0141000150");
    for (int i = 0; i < 100000; ++i)
        lists.append('\x01');
    TMemoryStream s(lists);
    EXPECT_THROW(ReadBinaryForm(s), EReadError);

    QByteArray children("TPF0");
    for (int i = 0; i < 100000; ++i)
        children.append(QByteArray::fromHex("01410000"));
    TMemoryStream c(children);
    EXPECT_THROW(ReadBinaryForm(c), EReadError);
}

// The added properties put a wide string, an extended value and a list holding binary into the
// stream, so cut points fall inside every payload kind. Every prefix must fail, from the empty one
// with no signature up to one byte short.
TEST(BinaryForm, EveryTruncationOfAValidStreamFails)
{
    TStreamObject o = SampleObject();
    o.properties.push_back({QStringLiteral("S"), TStreamValue::MakeString(QStringLiteral("text\u03a9"))});
    o.properties.push_back({QStringLiteral("F"), TStreamValue::MakeExtended(0.25)});
    o.properties.push_back({QStringLiteral("L"), TStreamValue::MakeList({TStreamValue::MakeBinary("xyz")})});
    TMemoryStream full;
    WriteBinaryForm(full, o);
    for (qsizetype n = 0; n < full.Size(); ++n) {
        TMemoryStream cut(full.Bytes().left(n));
        EXPECT_THROW(ReadBinaryForm(cut), EReadError) << "cut at " << n;
    }
}

// The writer must refuse a 300-character property name, which a one-byte length like the 04 before
// Left cannot hold. It must also refuse an object with no class name.
TEST(BinaryForm, WriterRefusesWhatTheFormatCannotHold)
{
    TStreamObject o;
    o.className = QStringLiteral("TX");
    o.properties.push_back({QString(300, QLatin1Char('p')), TStreamValue::MakeInteger(1)});
    TMemoryStream s;
    EXPECT_THROW(WriteBinaryForm(s, o), EWriteError);

    TStreamObject noClass;
    EXPECT_THROW(WriteBinaryForm(s, noClass), EWriteError);

    // A null item would be written as 00, the same byte that ends a list, so a list holding one
    // must be refused.
    TStreamObject nullInList;
    nullInList.className = QStringLiteral("TX");
    nullInList.properties.push_back({QStringLiteral("L"), TStreamValue::MakeList({TStreamValue::MakeNull()})});
    EXPECT_THROW(WriteBinaryForm(s, nullInList), EWriteError);
}

}  // namespace
}  // namespace lum
