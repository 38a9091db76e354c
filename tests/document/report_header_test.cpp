// The report header byte by byte: what the writer puts in front of the
// component stream, and what the reader makes of every version and line end.
#include "document_fixture.h"

#include "document/report_file.h"
#include "document/report_header.h"
#include "framework/streams/component_writer.h"

namespace lum::test {
namespace {

struct HeaderCase {
    const char* what;
    bool text;
    const char* title;  // nullptr: the form holds no report
    std::vector<std::pair<const char*, const char*>> modules;  // name, file
};

class HeaderBytes : public DocumentTest, public ::testing::WithParamInterface<HeaderCase> {};

// The header built from the layout's rules, independent of the writer.
QByteArray ExpectedHeader(const HeaderCase& c)
{
    // Each string takes the encoding of its form kind, a TextLine in a text file and a
    // BinaryString in a binary one, so one builder serves both columns of cases.
    auto str = [&c](const QByteArray& b) { return c.text ? TextLine(b) : BinaryString(b); };
    // The version digit is followed directly by the first string in a binary file, while a text
    // file ends the magic line with LF then CR, the reverse of the usual CR LF.
    QByteArray out("Lumeno File 4");
    if (c.text)
        out += QByteArray("\x0A\x0D", 2);
    // The title string is written even when the form holds no report, as an empty string in that
    // case.
    out += str(c.title ? QByteArray(c.title) : QByteArray());
    for (const auto& [name, file] : c.modules)
        out += str(name) + str(file);
    // An empty name and an empty file close the list of module pairs, after the last real pair.
    return out + str({}) + str({});
}

TEST_P(HeaderBytes, SavedFileStartsWithTheLaidOutHeaderThenTheFormStream)
{
    const HeaderCase& c = GetParam();
    TLumReportForm* form = NewForm();
    // The report is created only for cases with a title, so the null-title cases check the empty
    // title string.
    if (c.title) {
        NewReport(form, QString::fromLatin1(c.title))->SetName(QStringLiteral("QReport"));
    }
    // The links are numbered Link1, Link2 and so on so that their component names stay distinct on
    // the form.
    int n = 0;
    for (const auto& [name, file] : c.modules) {
        auto* link = new TLumDataModuleLink(form);
        link->SetName(QStringLiteral("Link%1").arg(++n));
        link->SetDataModule(NewModule(QString::fromLatin1(name), QString::fromLatin1(file)));
    }
    // The extension chooses the format: .LMT for the text form and .LMR for the binary form.
    const QString file = Path(c.text ? QStringLiteral("header.LMT") : QStringLiteral("header.LMR"));
    ASSERT_TRUE(SaveReportToFile(form, file));

    const QByteArray bytes = ReadAll(file);
    const QByteArray header = ExpectedHeader(c);
    // Comparing hex with spaces makes a mismatch readable byte by byte in the failure message.
    ASSERT_EQ(bytes.left(header.size()).toHex(' '), header.toHex(' '));
    // The rest of the file must equal the form streamed alone, so the header is a pure prefix in
    // front of the component stream.
    const QByteArray body = c.text ? ComponentToText(form) : ComponentToBinary(form);
    EXPECT_EQ(bytes.mid(header.size()), body);
    // The body must begin with "object" in text form or "TPF0" in binary form, which shows the
    // header left no stray bytes in between.
    EXPECT_EQ(QString::fromLatin1(bytes.mid(header.size(), c.text ? 6 : 4)),
              c.text ? QStringLiteral("object") : QStringLiteral("TPF0"));
}

INSTANTIATE_TEST_SUITE_P(Forms, HeaderBytes, ::testing::Values(
    HeaderCase{"EmptyBinary", false, nullptr, {}},
    HeaderCase{"EmptyText", true, nullptr, {}},
    HeaderCase{"TitleBinary", false, "Sales by region", {}},
    HeaderCase{"TitleText", true, "Sales by region", {}},
    HeaderCase{"OnePairBinary", false, nullptr, {{"DMSales", "/data/sales.LMD"}}},
    HeaderCase{"OnePairText", true, nullptr, {{"DMSales", "/data/sales.LMD"}}},
    HeaderCase{"TwoPairsBinary", false, "Two", {{"DMA", "/d/a.LMD"}, {"DMB", "/d/b.LMD"}}},
    HeaderCase{"TwoPairsText", true, "Two", {{"DMA", "/d/a.LMD"}, {"DMB", "/d/b.LMD"}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

// Binary: 13 magic bytes, then 6 zero bytes for three empty strings (the title and the closing
// pair), then "TPF0", 23 bytes in all. Text: 13 bytes plus four LF CR ends (the magic line and
// three empty lines), then "object", 27 bytes in all.
TEST_F(DocumentTest, EmptyReportHeadersAreExactlyTheDocumentedBytes)
{
    const QString bin = Path(QStringLiteral("e.LMR"));
    const QString txt = Path(QStringLiteral("e.LMT"));
    ASSERT_TRUE(SaveReportToFile(NewForm(), bin));
    ASSERT_TRUE(SaveReportToFile(NewForm(), txt));
    EXPECT_EQ(ReadAll(bin).left(23), QByteArray("Lumeno File 4\0\0\0\0\0\0TPF0", 23));
    EXPECT_EQ(ReadAll(txt).left(27), QByteArray("Lumeno File 4\n\r\n\r\n\r\n\robject", 27));
}

// With two reports, the file-save lookup (true) returns the last title and the other lookup
// (false) returns the first; a form with no report gives an empty title.
TEST_F(DocumentTest, TheFileSaveTakesTheLastReportsTitleTheLoadSaveObjectTheFirst)
{
    TLumReportForm* form = NewForm();
    for (const char* title : {"First", "Last"})
        NewReport(form, QString::fromLatin1(title))->SetName(QString::fromLatin1(title));
    EXPECT_EQ(ReportTitleOf(form, true), QStringLiteral("Last"));
    EXPECT_EQ(ReportTitleOf(form, false), QStringLiteral("First"));
    EXPECT_EQ(ReportTitleOf(NewForm(), true), QString());
}

// A link with no module and a link whose module has an empty name both yield no pair, so only
// DMNamed is listed.
TEST_F(DocumentTest, LinksWithoutANamedModuleWriteNoPair)
{
    TLumReportForm* form = NewForm();
    auto* none = new TLumDataModuleLink(form);
    none->SetName(QStringLiteral("NoModule"));
    auto* unnamed = new TLumDataModuleLink(form);
    unnamed->SetName(QStringLiteral("Unnamed"));
    unnamed->SetDataModule(NewModule(QString(), QStringLiteral("/x/u.LMD")));
    auto* named = new TLumDataModuleLink(form);
    named->SetName(QStringLiteral("Named"));
    named->SetDataModule(NewModule(QStringLiteral("DMNamed"), QStringLiteral("/x/n.LMD")));
    const std::vector<TDataModulePair> expected = {{QStringLiteral("DMNamed"), QStringLiteral("/x/n.LMD")}};
    EXPECT_EQ(DataModulePairsOf(form), expected);
}

// ---- the line reader of text headers

struct LineCase {
    const char* what;
    QByteArray bytes;
    QString line;
    // This equals the count of bytes consumed, including the two-byte line end.
    int64_t endsAt;  // the position after the line end
};

class HeaderLine : public ::testing::TestWithParam<LineCase> {};

// A line ends at LF CR or at CR LF, and a lone LF or CR inside the line is dropped. For example,
// "ab\n\n\rx" drops the first LF, ends at the following "\n\r", returns "ab" and stops at position
// 5.
TEST_P(HeaderLine, EndsAtEitherPairAndDropsLoneBreaks)
{
    TMemoryStream s(GetParam().bytes);
    EXPECT_EQ(ReadHeaderLine(s), GetParam().line);
    EXPECT_EQ(s.Position(), GetParam().endsAt);
}

INSTANTIATE_TEST_SUITE_P(Lines, HeaderLine, ::testing::Values(
    LineCase{"LfCr", QByteArray("abc\n\rrest"), QStringLiteral("abc"), 5},
    LineCase{"CrLf", QByteArray("abc\r\nrest"), QStringLiteral("abc"), 5},
    LineCase{"EmptyLine", QByteArray("\n\r"), QString(), 2},
    LineCase{"LoneLfInsideIsDropped", QByteArray("ab\ncd\n\r"), QStringLiteral("abcd"), 7},
    LineCase{"LoneCrInsideIsDropped", QByteArray("ab\rcd\r\n"), QStringLiteral("abcd"), 7},
    LineCase{"DoubledLfThenCrEnds", QByteArray("ab\n\n\rx"), QStringLiteral("ab"), 5},
    LineCase{"Cp1252Byte", QByteArray("K\xF6ln\n\r"), QStringLiteral("K\u00F6ln"), 6}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST(HeaderLineEnd, AFileEndingInsideALineIsAnInvalidHeaderNotAHang)
{
    // An empty stream, text with no line end, a trailing lone LF and three LFs with no CR each
    // reach the end of the stream without a line end.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("abc"), QByteArray("abc\n"), QByteArray("\n\n\n")}) {
        TMemoryStream s(bytes);
        try {
            ReadHeaderLine(s);
            // Reaching this line means ReadHeaderLine returned instead of throwing.
            ADD_FAILURE() << "no error for " << bytes.toHex().constData();
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid report header"));
        }
    }
}

// ---- reading every version

struct VersionCase {
    const char* what;
    bool text;
    QByteArray bytes;  // everything before the component stream
    int version;
    bool older;
    QString title;
    std::vector<TDataModulePair> pairs;
};

class HeaderVersions : public ::testing::TestWithParam<VersionCase> {};

// "TPF0" is appended so the reader has a component stream to stop in front of; its position must
// land exactly there.
TEST_P(HeaderVersions, ReadsTitleAndPairsAndStopsAtTheComponentStream)
{
    const VersionCase& c = GetParam();
    TMemoryStream s(c.bytes + QByteArray("TPF0"));
    const TReportHeaderInfo info = ReadReportHeader(s, c.text);
    EXPECT_EQ(info.version, c.version);
    EXPECT_EQ(info.older, c.older);
    EXPECT_EQ(info.title, c.title);
    EXPECT_EQ(info.pairs, c.pairs);
    // When no header is found, the reader must leave the stream at its start so the component
    // stream can be read from position 0.
    const int64_t expectedPosition = info.hasHeader ? c.bytes.size() : 0;
    EXPECT_EQ(s.Position(), expectedPosition);
}

const QByteArray kLfCr("\x0A\x0D", 2);
const QByteArray kCrLf("\x0D\x0A", 2);
const TDataModulePair kDm{QStringLiteral("DM"), QStringLiteral("dm.LMD")};

// Version 4 and above carry a title and read alike, and version 3 has no title. Version 2 is
// older: it holds one pair with no closing pair, stored as binary strings even in a text file. A
// non-digit version, or no header at all, gives version 0 and counts as older. An empty name with
// a non-empty file does not end the list.
INSTANTIATE_TEST_SUITE_P(Versions, HeaderVersions, ::testing::Values(
    VersionCase{"Binary4", false, "Lumeno File 4" + BinaryString("T") + BinaryString("DM") + BinaryString("dm.LMD") +
                BinaryString({}) + BinaryString({}), 4, false, QStringLiteral("T"), {kDm}},
    VersionCase{"Text4LfCr", true, "Lumeno File 4" + kLfCr + "T" + kLfCr + "DM" + kLfCr + "dm.LMD" + kLfCr + kLfCr + kLfCr,
                4, false, QStringLiteral("T"), {kDm}},
    VersionCase{"Text4CrLf", true, "Lumeno File 4" + kCrLf + "T" + kCrLf + "DM" + kCrLf + "dm.LMD" + kCrLf + kCrLf + kCrLf,
                4, false, QStringLiteral("T"), {kDm}},
    VersionCase{"Binary3HasNoTitle", false, "Lumeno File 3" + BinaryString("DM") + BinaryString("dm.LMD") +
                BinaryString({}) + BinaryString({}), 3, false, QString(), {kDm}},
    VersionCase{"Text3HasNoTitle", true, "Lumeno File 3" + kCrLf + "DM" + kCrLf + "dm.LMD" + kCrLf + kCrLf + kCrLf,
                3, false, QString(), {kDm}},
    VersionCase{"Binary9ReadsLikeFour", false, "Lumeno File 9" + BinaryString("T") + BinaryString({}) + BinaryString({}),
                9, false, QStringLiteral("T"), {}},
    VersionCase{"Binary2OnePairNoTerminator", false, "Lumeno File 2" + BinaryString("DM") + BinaryString("dm.LMD"),
                2, true, QString(), {kDm}},
    VersionCase{"Text2PairIsStillBinary", true, "Lumeno File 2" + BinaryString("DM") + BinaryString("dm.LMD"),
                2, true, QString(), {kDm}},
    VersionCase{"NonDigitVersionIsOlder", false, "Lumeno File X" + BinaryString({}) + BinaryString({}),
                0, true, QString(), {}},
    VersionCase{"NoHeaderAtAll", false, QByteArray(), 0, true, QString(), {}},
    VersionCase{"EmptyNameKeepsTheList", false, "Lumeno File 4" + BinaryString({}) + BinaryString({}) +
                BinaryString("only.LMD") + BinaryString({}) + BinaryString({}), 4, false, QString(),
                {{QString(), QStringLiteral("only.LMD")}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

// The three inputs are the magic alone, a string whose length runs past the two bytes that follow
// it, and the name "DM" followed by a file length far past the end. Each must stop at the end with
// the header still recognised.
TEST(HeaderTruncated, ABinaryHeaderCutShortEndsTheListInsteadOfLooping)
{
    // Lengths that run past the end read as empty strings, which end the list.
    for (const QByteArray& bytes : {QByteArray("Lumeno File 4"), QByteArray("Lumeno File 4\x05\x00" "ab", 17),
                                    QByteArray("Lumeno File 4\x00\x00\x02\x00" "DM\xFF\xFF", 21)}) {
        TMemoryStream s(bytes);
        const TReportHeaderInfo info = ReadReportHeader(s, false);
        EXPECT_TRUE(info.hasHeader);
        EXPECT_EQ(s.Position(), s.Size()) << bytes.toHex().constData();
    }
}

}  // namespace
}  // namespace lum::test
