/*
 * Turns text into symbology patterns: width-modulated elements for Code 39 and Interleaved 2 of 5,
 * module values for EAN, full or half bars for POSTNET, and bar positions for FIM. It also
 * computes the mod-10 check digits these symbologies use. The tables hold each character's pattern
 * as a string, and small helpers expand those strings into elements or modules. The pattern
 * functions check their input first and answer an empty result when it codes nothing. The digit
 * functions produce exactly the digit strings that the element and module functions accept.
 */
#include "engine/printables/barcode_symbols.h"

#include <array>

namespace lum {

namespace {

// Code 39: each character's nine elements, bar first, "w" wide.
struct TCode39Char {
    char16_t ch;
    const char* elements;
};
constexpr TCode39Char kCode39[] = {
    {u'0', "nnnwwnwnn"}, {u'1', "wnnwnnnnw"}, {u'2', "nnwwnnnnw"}, {u'3', "wnwwnnnnn"}, {u'4', "nnnwwnnnw"},
    {u'5', "wnnwwnnnn"}, {u'6', "nnwwwnnnn"}, {u'7', "nnnwnnwnw"}, {u'8', "wnnwnnwnn"}, {u'9', "nnwwnnwnn"},
    {u'A', "wnnnnwnnw"}, {u'B', "nnwnnwnnw"}, {u'C', "wnwnnwnnn"}, {u'D', "nnnnwwnnw"}, {u'E', "wnnnwwnnn"},
    {u'F', "nnwnwwnnn"}, {u'G', "nnnnnwwnw"}, {u'H', "wnnnnwwnn"}, {u'I', "nnwnnwwnn"}, {u'J', "nnnnwwwnn"},
    {u'K', "wnnnnnnww"}, {u'L', "nnwnnnnww"}, {u'M', "wnwnnnnwn"}, {u'N', "nnnnwnnww"}, {u'O', "wnnnwnnwn"},
    {u'P', "nnwnwnnwn"}, {u'Q', "nnnnnnwww"}, {u'R', "wnnnnnwwn"}, {u'S', "nnwnnnwwn"}, {u'T', "nnnnwnwwn"},
    {u'U', "wwnnnnnnw"}, {u'V', "nwwnnnnnw"}, {u'W', "wwwnnnnnn"}, {u'X', "nwnnwnnnw"}, {u'Y', "wwnnwnnnn"},
    {u'Z', "nwwnwnnnn"}, {u'-', "nwnnnnwnw"}, {u'.', "wwnnnnwnn"}, {u' ', "nwwnnnwnn"}, {u'$', "nwnwnwnnn"},
    {u'/', "nwnwnnnwn"}, {u'+', "nwnnnwnwn"}, {u'%', "nnnwnwnwn"}, {u'*', "nwnnwnwnn"},
};

// A linear search over the 44 entries; nullptr for a character outside the set.
const char* Code39Pattern(QChar c)
{
    for (const TCode39Char& e : kCode39)
        if (e.ch == c.unicode())
            return e.elements;
    return nullptr;
}

// Interleaved 2 of 5: each digit's five elements, "w" wide.
constexpr std::array<const char*, 10> kInterleaved = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                                      "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};

// EAN sets A (odd parity), B (even parity, the mirror of C) and C, seven
// modules per digit, "1" a bar.
constexpr std::array<const char*, 10> kEanA = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                               "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr std::array<const char*, 10> kEanB = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                               "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr std::array<const char*, 10> kEanC = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                               "1001110", "1010000", "1000100", "1001000", "1110100"};
// EAN-13: the first digit picks the sets of the left six digits.
constexpr std::array<const char*, 10> kEanParity = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// POSTNET: each digit's five bars, "1" a full bar.
constexpr std::array<const char*, 10> kPostnet = {"11000", "00011", "00101", "00110", "01001",
                                                  "01010", "01100", "10001", "10010", "10100"};

bool AllDigits(const QString& text)
{
    // Empty text counts as not all digits, so each caller treats it as coding nothing.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Gives 0 to 9 only for characters already checked to be digits.
int Digit(QChar c) { return c.unicode() - u'0'; }

void AddElements(TBarElements& out, const char* pattern, bool firstIsBar)
{
    bool bar = firstIsBar;
    // Elements alternate bar and space from the first, and each "w" is wide.
    for (const char* p = pattern; *p; ++p, bar = !bar)
        out.push_back({bar, *p == 'w'});
}

void AddModules(std::vector<uint8_t>& out, const char* pattern, uint8_t barValue)
{
    for (const char* p = pattern; *p; ++p)
        out.push_back(*p == '1' ? barValue : 0);
}

}  // namespace

std::optional<QString> Code39Text(const QString& text)
{
    QString upper = text;
    // For example, "ab-1" becomes "AB-1", while "a*b" codes nothing.
    for (QChar& c : upper) {
        // Only the Latin small letters have capitals in the set.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
        // The asterisk only starts and stops a symbol.
        if (c == u'*' || !Code39Pattern(c))
            return std::nullopt;
    }
    return upper;
}

TBarElements Code39Elements(const QString& text)
{
    const std::optional<QString> coded = Code39Text(text);
    if (!coded)
        return {};
    TBarElements out;
    out.reserve(static_cast<size_t>(coded->size() + 2) * 10);
    // A trailing narrow gap follows every character, the closing "*" included, which gives the 10
    // elements per character that were reserved.
    const QString full = QLatin1Char('*') + *coded + QLatin1Char('*');
    for (QChar c : full) {
        AddElements(out, Code39Pattern(c), true);
        out.push_back({false, false});
    }
    return out;
}

QString Interleaved2Of5Digits(const QString& text)
{
    if (!AllDigits(text))
        return {};
    // Interleaving needs pairs, so "123" becomes "0123".
    return text.size() % 2 ? QLatin1Char('0') + text : text;
}

TBarElements Interleaved2Of5Elements(const QString& digits)
{
    if (!AllDigits(digits) || digits.size() % 2)
        return {};
    TBarElements out{{true, false}, {false, false}, {true, false}, {false, false}};
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        // For the pair "12", the bars take "wnnnw" from 1 and the spaces "nwnnw" from 2.
        const char* bars = kInterleaved[Digit(digits.at(i))];
        const char* spaces = kInterleaved[Digit(digits.at(i + 1))];
        for (int e = 0; e < 5; ++e) {
            out.push_back({true, bars[e] == 'w'});
            out.push_back({false, spaces[e] == 'w'});
        }
    }
    out.insert(out.end(), {{true, true}, {false, false}, {true, false}});
    return out;
}

QString Itf14Digits(const QString& text)
{
    if (!AllDigits(text) || text.size() < 12)
        return {};
    QString digits = text;
    // Twelve digits get the check digit with weights 1, 3, 1 and so on: "123456789012" sums to 92,
    // so it gains "8" and then a leading "0". Texts of 14 or more digits go on unchanged.
    if (digits.size() == 12)
        digits += QChar(u'0' + Mod10CheckDigit(digits, 1));
    else if (digits.size() == 13)
        digits.prepend(QLatin1Char('0'));
    return Interleaved2Of5Digits(digits);
}

int Mod10CheckDigit(const QString& digits, int firstWeight)
{
    int sum = 0;
    int weight = firstWeight;
    for (QChar c : digits) {
        // Reducing mod 10 at every step keeps the sum small while the weights alternate between 1
        // and 3.
        sum = (sum + Digit(c) * weight) % 10;
        weight = weight == 1 ? 3 : 1;
    }
    // A sum of 0 gives check digit 0, not 10.
    return (10 - sum) % 10;
}

QString EanDigits(const QString& text, int length)
{
    if (!AllDigits(text) || (length != 13 && length != 8))
        return {};
    if (text.size() == length)
        return text;
    if (text.size() == length - 1)
        return text + QChar(u'0' + Mod10CheckDigit(text, length == 13 ? 1 : 3));
    // Any other length codes nothing.
    return {};
}

std::vector<uint8_t> EanModules(const QString& digits)
{
    if (!AllDigits(digits) || (digits.size() != 13 && digits.size() != 8))
        return {};
    const bool ean13 = digits.size() == 13;
    // EAN-13 codes its first digit in the sets of the left half only.
    const QString coded = ean13 ? digits.mid(1) : digits;
    // EAN-8 codes its left four digits in set A.
    const char* parity = ean13 ? kEanParity[Digit(digits.at(0))] : "AAAA";
    const qsizetype half = coded.size() / 2;
    std::vector<uint8_t> out;
    // Start guard, left half, centre guard, right half in set C, end guard: 3 + 42 + 5 + 42 + 3 =
    // 95 modules for EAN-13 and 67 for EAN-8.
    AddModules(out, "101", 2);
    for (qsizetype i = 0; i < half; ++i) {
        const int d = Digit(coded.at(i));
        AddModules(out, parity[i] == 'A' ? kEanA[d] : kEanB[d], 1);
    }
    AddModules(out, "01010", 2);
    for (qsizetype i = half; i < coded.size(); ++i)
        AddModules(out, kEanC[Digit(coded.at(i))], 1);
    AddModules(out, "101", 2);
    return out;
}

int PostnetTarget(TBarCodeType type, const QString& text)
{
    switch (type) {
    case PostnetZip: return 5;
    case PostNetZipPlus4: return 9;
    case Postnet11: return 11;
    default: break;
    }
    qsizetype digits = 0;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            ++digits;
    // For example, "12345-6789" holds 9 digits, so the target is 9.
    return digits <= 5 ? 5 : digits <= 9 ? 9 : 11;
}

QString PostnetDigits(const QString& text, int target)
{
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    // Non-digits such as a hyphen are dropped before the count has to match the target.
    if (digits.size() != target || (target != 5 && target != 9 && target != 11))
        return {};
    int sum = 0;
    for (QChar c : digits)
        sum += Digit(c);
    // The check digit brings the digit sum to a multiple of 10: "12345" sums to 15, so the result
    // is "123455".
    return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

std::vector<bool> PostnetBars(const QString& digits)
{
    if (!AllDigits(digits))
        return {};
    // Frame bars open and close the code; 6 digits with the check digit give 2 + 30 = 32 bars.
    std::vector<bool> out{true};
    for (QChar c : digits)
        for (const char* p = kPostnet[Digit(c)]; *p; ++p)
            out.push_back(*p == '1');
    out.push_back(true);
    return out;
}

std::vector<bool> FimPattern(TBarCodeType type)
{
    const char* pattern = nullptr;
    switch (type) {
    case FIMA: pattern = "110010011"; break;
    case FIMB: pattern = "101101101"; break;
    case FIMC: pattern = "110101011"; break;
    // Other types have no mark pattern.
    default: return {};
    }
    std::vector<bool> out;
    for (const char* p = pattern; *p; ++p)
        out.push_back(*p == '1');
    return out;
}

}  // namespace lum
