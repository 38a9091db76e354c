// The symbologies against their published tables: Code 39 characters in the
// standard's module strings (a wide element two modules), Interleaved 2 of 5
// padding and interleaving, EAN-13 and EAN-8 check digits of published
// numbers and their set patterns, POSTNET check digits and bars, ITF-14
// padding and the USPS facing identification marks.
#include "engine/printables/barcode_symbols.h"

#include <gtest/gtest.h>

#include <string>

namespace lum {
namespace {

// Elements as modules: a bar "1", a space "0", wide elements two modules.
std::string Modules(const TBarElements& elements)
{
    std::string out;
    for (const TBarElement& e : elements)
        out += std::string(e.wide ? 2 : 1, e.bar ? '1' : '0');
    return out;
}

std::string Modules(const std::vector<uint8_t>& modules)
{
    std::string out;
    for (uint8_t m : modules)
        out += static_cast<char>('0' + m);
    return out;
}

std::string Bars(const std::vector<bool>& bars)
{
    std::string out;
    for (bool b : bars)
        out += b ? 'F' : 'h';
    return out;
}

// The standard's characters, each followed by the narrow gap "0".
const std::string kStar = "1001011011010";
const std::string kOne = "1101001010110";
const std::string kTwo = "1011001010110";

struct TCode39Case {
    const char* text;
    std::string modules;  // empty: nothing is coded
};

const TCode39Case kCode39Cases[] = {
    {"12", kStar + kOne + kTwo + kStar},
    // Small letters are coded as their capitals: "A" is 110101001011.
    {"a", kStar + "1101010010110" + kStar},
    {"A", kStar + "1101010010110" + kStar},
    // The set's punctuation: "-" 100101011011, "%" 101001001001.
    {"-%", kStar + "1001010110110" + "1010010010010" + kStar},
    // An empty text is the start and stop alone.
    {"", kStar + kStar},
    // Outside the set nothing is coded: the asterisk, other letters, "ß"
    // (whose capital is two letters), a comma.
    {"1*2", ""},
    {"\xc3\xa9", ""},
    {"\xc3\x9f", ""},
    {"1,2", ""},
};

TEST(BarcodeSymbols, Code39CodesThePublishedCharacterTable)
{
    for (const TCode39Case& c : kCode39Cases)
        EXPECT_EQ(Modules(Code39Elements(QString::fromUtf8(c.text))), c.modules) << c.text;
}

TEST(BarcodeSymbols, Code39CodesEveryCharacterOfItsSetWithThreeWideElementsOfNine)
{
    const QString set = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    for (QChar c : set) {
        const TBarElements e = Code39Elements(QString(c));
        ASSERT_EQ(e.size(), 30u) << QString(c).toStdString();
        int wide = 0;
        for (size_t i = 10; i < 19; ++i)
            wide += e[i].wide;
        EXPECT_EQ(wide, 3) << QString(c).toStdString();
    }
}

struct TInterleavedCase {
    const char* text;
    const char* digits;  // what is coded; empty: nothing
};

const TInterleavedCase kInterleavedCases[] = {
    {"123", "0123"}, {"1234", "1234"}, {"7", "07"}, {"", ""}, {"12a4", ""}, {"-123", ""}, {"12 3", ""},
};

TEST(BarcodeSymbols, Interleaved2Of5PadsOddLengthsAndRefusesNonDigits)
{
    for (const TInterleavedCase& c : kInterleavedCases)
        EXPECT_EQ(Interleaved2Of5Digits(QString::fromLatin1(c.text)), QString::fromLatin1(c.digits)) << c.text;
}

TEST(BarcodeSymbols, Interleaved2Of5CodesTheFirstDigitInBarsAndTheSecondInSpaces)
{
    // Start 1010; "3" (WWNNN) in the bars interleaved with "8" (WNNWN) in
    // the spaces; stop 1101 (wide bar, narrow space, narrow bar).
    EXPECT_EQ(Modules(Interleaved2Of5Elements(QStringLiteral("38"))),
              "1010"
              "11001101010010"
              "1101");
    EXPECT_TRUE(Interleaved2Of5Elements(QStringLiteral("123")).empty());
}

struct TCheckCase {
    const char* digits;
    int firstWeight;
    int check;
};

// Published numbers: EAN-13 4006381333931 and 9780306406157 (an ISBN),
// EAN-8 96385074 and 73513537; a sum that is a multiple of 10 gives 0.
const TCheckCase kCheckCases[] = {
    {"400638133393", 1, 1}, {"978030640615", 1, 7}, {"9638507", 3, 4},
    {"7351353", 3, 7},      {"000000000000", 1, 0}, {"000000000019", 1, 2},
};

TEST(BarcodeSymbols, Mod10CheckDigitsOfPublishedNumbers)
{
    for (const TCheckCase& c : kCheckCases)
        EXPECT_EQ(Mod10CheckDigit(QString::fromLatin1(c.digits), c.firstWeight), c.check) << c.digits;
}

struct TEanCase {
    const char* text;
    int length;
    const char* digits;  // empty: nothing is coded
};

const TEanCase kEanCases[] = {
    {"400638133393", 13, "4006381333931"},
    // Thirteen digits are coded as given, a wrong check digit too.
    {"4006381333930", 13, "4006381333930"},
    {"9638507", 8, "96385074"},
    {"96385074", 8, "96385074"},
    {"40063813339", 13, ""},
    {"40063813339x", 13, ""},
    {"963850", 8, ""},
};

TEST(BarcodeSymbols, EanDigitsAppendTheCheckDigitOrTakeAFullText)
{
    for (const TEanCase& c : kEanCases)
        EXPECT_EQ(EanDigits(QString::fromLatin1(c.text), c.length), QString::fromLatin1(c.digits)) << c.text;
}

TEST(BarcodeSymbols, Ean13CodesTheFirstDigitInTheParityOfTheLeftHalf)
{
    // First digit 4: sets A B A A B B. Guards are "2".
    const std::string expected = std::string("202") + "0001101" /*0 A*/ + "0100111" /*0 B*/ + "0101111" /*6 A*/ +
        "0111101" /*3 A*/ + "0001001" /*8 B*/ + "0110011" /*1 B*/ + "02020" + "1000010" /*3 C*/ + "1000010" /*3*/ +
        "1000010" /*3*/ + "1110100" /*9*/ + "1000010" /*3*/ + "1100110" /*1*/ + "202";
    EXPECT_EQ(Modules(EanModules(QStringLiteral("4006381333931"))), expected);
    EXPECT_EQ(EanModules(QStringLiteral("4006381333931")).size(), 95u);
}

TEST(BarcodeSymbols, Ean8CodesSetAThenSetC)
{
    const std::string expected = std::string("202") + "0001011" /*9 A*/ + "0101111" /*6*/ + "0111101" /*3*/ +
        "0110111" /*8*/ + "02020" + "1001110" /*5 C*/ + "1110010" /*0*/ + "1000100" /*7*/ + "1011100" /*4*/ + "202";
    EXPECT_EQ(Modules(EanModules(QStringLiteral("96385074"))), expected);
}

struct TItfCase {
    const char* text;
    const char* digits;
};

const TItfCase kItfCases[] = {
    // Twelve characters get the EAN-13 check digit (8), then the odd length
    // a leading "0".
    {"123456789012", "01234567890128"},
    {"1234567890128", "01234567890128"},
    {"12345678901231", "12345678901231"},
    {"12345678901", ""},
    {"", ""},
    {"12345678901x", ""},
};

TEST(BarcodeSymbols, Itf14PadsTwelveAndThirteenCharactersAndRefusesShortTexts)
{
    for (const TItfCase& c : kItfCases)
        EXPECT_EQ(Itf14Digits(QString::fromLatin1(c.text)), QString::fromLatin1(c.digits)) << c.text;
}

struct TPostnetCase {
    TBarCodeType type;
    const char* text;
    const char* digits;  // with the check digit; empty: nothing is coded
};

const TPostnetCase kPostnetCases[] = {
    {PostNet, "12345", "123455"},
    {PostnetZip, "12345", "123455"},
    // Non-digits are ignored; the type picks by the digits.
    {PostNet, "55555-1237", "5555512372"},
    {PostNetZipPlus4, "555551237", "5555512372"},
    {Postnet11, "12345678901", "123456789014"},
    {PostNet, "1234", ""},
    {PostNet, "1234567", ""},
    {PostnetZip, "123456", ""},
    {PostNetZipPlus4, "12345", ""},
    {PostNet, "", ""},
};

TEST(BarcodeSymbols, PostnetCodesFiveNineOrElevenDigitsWithTheirCheckDigit)
{
    for (const TPostnetCase& c : kPostnetCases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(PostnetDigits(text, PostnetTarget(c.type, text)), QString::fromLatin1(c.digits)) << c.text;
    }
}

TEST(BarcodeSymbols, PostnetBarsAreFramedWithTwoFullBarsPerDigit)
{
    // 1 = hhhFF, 0 = FFhhh, between full frame bars.
    EXPECT_EQ(Bars(PostnetBars(QStringLiteral("10"))),
              "F"
              "hhhFF"
              "FFhhh"
              "F");
    const std::vector<bool> bars = PostnetBars(QStringLiteral("123455"));
    ASSERT_EQ(bars.size(), 32u);
    for (size_t d = 0; d < 6; ++d) {
        int full = 0;
        for (size_t i = 1 + 5 * d; i < 6 + 5 * d; ++i)
            full += bars[i];
        EXPECT_EQ(full, 2) << d;
    }
}

TEST(BarcodeSymbols, FacingIdentificationMarks)
{
    EXPECT_EQ(Bars(FimPattern(FIMA)), "FFhhFhhFF");
    EXPECT_EQ(Bars(FimPattern(FIMB)), "FhFFhFFhF");
    EXPECT_EQ(Bars(FimPattern(FIMC)), "FFhFhFhFF");
    EXPECT_TRUE(FimPattern(Code39).empty());
}

}  // namespace
}  // namespace lum
