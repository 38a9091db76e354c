/*
 * Tests TIniFile against real files in a temporary folder. It covers the profile rules for reading
 * lines, integer and boolean parsing, and edits that keep the rest of the file. It also covers
 * merging between separate TIniFile objects on one path, a full disk, CR LF files, damaged and
 * non-UTF-8 input, and an oversized file. The fixture helpers write raw bytes or copy named
 * fixture files into the folder, and Bytes reads back exactly what is on disk, so many
 * expectations compare whole files.
 */
#include "framework/system/ini_file.h"

#include "framework/core/atomic_file.h"
#include "framework/core/strings.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Every helper defaults to the same file name inside the temporary folder, which is removed
    // with the fixture.
    QString Path(const QString& name = QStringLiteral("qrlumeno.INI")) const { return dir_.path() + u'/' + name; }
    // Uses EXPECT because an ASSERT cannot appear in a function that returns a value. f closes
    // when the function returns, so the bytes are on disk before the caller opens the path.
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("qrlumeno.INI"))
    {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    }
    QString Fixture(const QString& name)
    {
        const QString to = Path(name);
        QFile::copy(test::FixturePath(name), to);
        // QFile::copy carries the source's permissions across. The copy is made owner-writable so
        // tests can write to it.
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }
    QByteArray Bytes(const QString& name = QStringLiteral("qrlumeno.INI")) const
    {
        return test::ReadFileBytes(Path(name));
    }

    QTemporaryDir dir_;
};

struct ReadCase {
    const char* why;
    const char* text;
    const char* section;
    const char* ident;
    const char* expected;  // nullptr: missing (the default "<def>")
};

class IniFileRead : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniFileRead, FollowsTheProfileRules)
{
    const ReadCase& c = GetParam();
    TIniFile ini(Write(c.text));
    const QString got = ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.ident), QStringLiteral("<def>"));
    // A null expected value means the key must read as missing, giving back "<def>".
    EXPECT_EQ(got, c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("<def>"));
}

// The cases cover several rules. Section and key names ignore case, and the first "=" splits the
// line. Padding is trimmed while quotes stay, and an empty value differs from a missing one. Lines
// starting with ";" are not keys, and the first of two same keys wins. A section written twice is
// searched in both places, and keys before any section are ignored. A byte order mark is skipped,
// and bytes that are not valid UTF-8 are decoded by the fallback code page.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniFileRead,
    ::testing::Values(
        ReadCase{"case of both", "[TFieldType]\nftString=Text\n", "tfieldtype", "FTSTRING", "Text"},
        ReadCase{"the first equals sign splits", "[S]\nk=a=b\n", "S", "k", "a=b"},
        ReadCase{"trimmed", "[S]\n  k  =   padded value  \n", "S", "k", "padded value"},
        ReadCase{"verbatim", "[S]\nk=\"quoted\"\n", "S", "k", "\"quoted\""},
        ReadCase{"empty, not missing", "[S]\nk=\n", "S", "k", ""},
        ReadCase{"section name trimmed", "[ S ]\nk=1\n", "S", "k", "1"},
        ReadCase{"text after the bracket", "[S] trailing\nk=1\n", "S", "k", "1"},
        ReadCase{"CR LF lines", "[S]\r\nk=crlf\r\n", "S", "k", "crlf"},
        ReadCase{"comment", "[S]\n;k=comment\n", "S", ";k", nullptr},
        ReadCase{"first key wins", "[S]\nk=first\nK=second\n", "S", "k", "first"},
        ReadCase{"section written twice", "[S]\nk=1\n[T]\nk=2\n[s]\nj=3\n", "S", "j", "3"},
        ReadCase{"before any section", "k=outside\n[S]\n", "S", "k", nullptr},
        ReadCase{"missing section", "[S]\nk=1\n", "T", "k", nullptr},
        ReadCase{"missing key", "[S]\nk=1\n", "S", "j", nullptr},
        ReadCase{"UTF-8 BOM", "\xef\xbb\xbf[S]\nk=bom\n", "S", "k", "bom"},
        ReadCase{"UTF-8", "[S]\nk=Stra\xc3\x9f" "e\n", "S", "k", "Stra\xc3\x9f" "e"},
        ReadCase{"1252 fallback", "[S]\nk=Stra\xdf" "e\n", "S", "k", "Stra\xc3\x9f" "e"}),
    test::NamedBy(&ReadCase::why));

struct IntCase {
    const char* why;
    const char* value;
    int expected;  // default 5
};

class IniFileInteger : public IniFileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IniFileInteger, ReadsWholeNumbersOrTheDefault)
{
    TIniFile ini(Write(QByteArray("[S]\nk=") + GetParam().value + "\n"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 5), GetParam().expected);
}

// "$" marks hexadecimal, so "$10" is 16. Trailing text, an empty value or a number past 32 bits
// all give the default 5.
INSTANTIATE_TEST_SUITE_P(Values, IniFileInteger,
                         ::testing::Values(IntCase{"plain", "12", 12}, IntCase{"negative", "-3", -3},
                                           IntCase{"hexadecimal", "$10", 16}, IntCase{"with a unit", "12mm", 5},
                                           IntCase{"empty", "", 5}, IntCase{"beyond 32 bits", "99999999999", 5}),
                         test::NamedBy(&IntCase::why));

TEST_F(IniFileTest, ShowEmptyZeroReadsAsFalse)
{
    // "0" reads as false and "true" as true. A missing section gives back the default.
    TIniFile ini(Write("[opTQRShapeType]\nShowEmpty=0\n[opTFieldType]\nShowEmpty=true\n"));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("opTQRShapeType"), QStringLiteral("ShowEmpty"), true));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("opTFieldType"), QStringLiteral("ShowEmpty"), false));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Missing"), QStringLiteral("ShowEmpty"), true));
}

// Sections and keys are found ignoring case, and the file keeps its own spelling, "Groups" and
// "Avery". A new key goes after the section's last key, before its blank line. A new section is
// appended after a blank line, and the comment line is kept.
TEST_F(IniFileTest, WritesKeepTheOtherLinesAndTheFileSpelling)
{
    Write("; comment\n[Groups]\nAvery={A}\n\n[Other]\nx=1\n");
    TIniFile ini(Path());
    ini.WriteString(QStringLiteral("GROUPS"), QStringLiteral("avery"), QStringLiteral("{Z}"));
    ini.WriteString(QStringLiteral("groups"), QStringLiteral("Herma"), QStringLiteral("{H}"));
    ini.WriteString(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(Bytes(), QByteArray("; comment\n[Groups]\nAvery={Z}\nHerma={H}\n\n[Other]\nx=1\n\n[New]\nk=v\n"));
    // A fresh object reads the new key, so the write reached the file.
    EXPECT_EQ(TIniFile(Path()).ReadString(QStringLiteral("Groups"), QStringLiteral("Herma"), {}), QStringLiteral("{H}"));
}

TEST_F(IniFileTest, EachWriteReachesTheDiskAndMergesWithOtherWriters)
{
    TIniFile first(Path(QStringLiteral("sub/dir/qrlumeno.ETI")));
    TIniFile second(Path(QStringLiteral("sub/dir/qrlumeno.ETI")));
    first.WriteInteger(QStringLiteral("A"), QStringLiteral("n"), 1);  // creates the folders
    // second was opened before first wrote, yet afterwards the file holds both sections.
    second.WriteInteger(QStringLiteral("B"), QStringLiteral("n"), 2);
    const TIniFile third(Path(QStringLiteral("sub/dir/qrlumeno.ETI")));
    EXPECT_EQ(third.ReadInteger(QStringLiteral("A"), QStringLiteral("n"), 0), 1);
    EXPECT_EQ(third.ReadInteger(QStringLiteral("B"), QStringLiteral("n"), 0), 2);
}

TEST_F(IniFileTest, AFullDiskFailsTheWriteAndKeepsTheFile)
{
    Write("[Groups]\nAvery={A}\n");
    TIniFile ini(Path());
    // The fault is active for the rest of this block. The write must throw the exact message and
    // leave the file bytes as they were.
    TFileFaultScope full(DiskFullAfter(5));
    try {
        ini.WriteString(QStringLiteral("Groups"), QStringLiteral("Herma"), QStringLiteral("{H}"));
        ADD_FAILURE() << "the write claimed success";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot write file \"%1\". No space left on device").arg(Path()));
    }
    EXPECT_EQ(Bytes(), QByteArray("[Groups]\nAvery={A}\n"));
}

TEST_F(IniFileTest, CrLfFilesStayCrLf)
{
    Fixture(QStringLiteral("sheets_crlf.ini"));
    TIniFile ini(Path(QStringLiteral("sheets_crlf.ini")));
    ini.WriteString(QStringLiteral("Groups"), QStringLiteral("Herma"), QStringLiteral("{C}"));
    const QByteArray bytes = Bytes(QStringLiteral("sheets_crlf.ini"));
    // After the write every line feed is still preceded by a CR, including the line that was
    // added.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_TRUE(bytes.contains("Herma={C}\r\n"));
}

TEST_F(IniFileTest, SectionsAndIdentsAreListedOnceInFileOrder)
{
    Fixture(QStringLiteral("sheets_crlf.ini"));
    TIniFile ini(Path(QStringLiteral("sheets_crlf.ini")));
    // Sections and idents come back once each, in file order. The ident lookup ignores case, and a
    // value keeps its ";" and everything after it.
    EXPECT_EQ(ini.Sections(), (QStringList{QStringLiteral("Groups"), QStringLiteral("{A}")}));
    EXPECT_EQ(ini.Idents(QStringLiteral("GROUPS")), (QStringList{QStringLiteral("Avery"), QStringLiteral("Zweckform")}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Groups"), QStringLiteral("Avery"), {}), QStringLiteral("{A}"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("{A}"), QStringLiteral("{1}"), {}),
              QStringLiteral("9;10;20;700;720;380;3;7;L7160; extra"));
    TStringList lines;
    ini.ReadSectionValues(QStringLiteral("groups"), lines);
    EXPECT_EQ(lines.ToStringList(), (QStringList{QStringLiteral("Avery={A}"), QStringLiteral("Zweckform={B}")}));
}

TEST_F(IniFileTest, DeleteKeyAndEraseSectionReachEveryCopy)
{
    // The file holds section G twice, spelled [G] and [g].
    Write("[G]\nk=1\nj=2\n[H]\nk=3\n[g]\nk=4\n");
    TIniFile ini(Path());
    // DeleteKey removes k from both [G] and [g] but keeps the headers and j. EraseSection then
    // removes both blocks entirely.
    ini.DeleteKey(QStringLiteral("g"), QStringLiteral("K"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("G"), QStringLiteral("k")));
    EXPECT_EQ(Bytes(), QByteArray("[G]\nj=2\n[H]\nk=3\n[g]\n"));
    ini.EraseSection(QStringLiteral("G"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("G")));
    EXPECT_EQ(Bytes(), QByteArray("[H]\nk=3\n"));
}

// Deleting a key or section that does not exist must not create the file, and the list of sections
// stays empty.
TEST_F(IniFileTest, RemovingWhatIsNotThereCreatesNoFile)
{
    TIniFile ini(Path());
    ini.DeleteKey(QStringLiteral("S"), QStringLiteral("k"));
    ini.EraseSection(QStringLiteral("S"));
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_TRUE(ini.Sections().isEmpty());
}

TEST_F(IniFileTest, NamesAndValuesTheFileCannotHoldAreRefused)
{
    TIniFile ini(Path());
    const struct {
        const char* section;
        const char* ident;
        const char* value;
    } bad[] = {{"S", "a=b", "v"}, {"S", "", "v"}, {"S", " ", "v"}, {"S", "[k", "v"}, {"S", ";k", "v"},
               {"S", "k\nj", "v"}, {"S]", "k", "v"}, {"", "k", "v"}, {"S\nT", "k", "v"}, {"S", "k", "a\nb"},
               {"S", "k", "a\rb"}};
    for (const auto& c : bad)
        EXPECT_THROW(ini.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.ident),
                                     QString::fromUtf8(c.value)),
                     EIniFileException)
            << c.section << " / " << c.ident;
    // None of the refused writes may create the file.
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(IniFileTest, ADamagedFileLoadsWhatItCan)
{
    Fixture(QStringLiteral("ini_damaged.ini"));
    TIniFile ini(Path(QStringLiteral("ini_damaged.ini")));
    // The readable entries of the damaged file are found, and a later write still lands and reads
    // back.
    EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("v"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("j"), {}), QStringLiteral("spaced value"));
    EXPECT_EQ(ini.Idents(QStringLiteral("s")), (QStringList{QStringLiteral("k"), QStringLiteral("j")}));
    ini.WriteInteger(QStringLiteral("s"), QStringLiteral("n"), 3);
    EXPECT_EQ(TIniFile(Path(QStringLiteral("ini_damaged.ini"))).ReadInteger(QStringLiteral("s"), QStringLiteral("n"), 0), 3);
}

TEST_F(IniFileTest, ALatin1FileReadsAndIsWrittenBackAsUtf8)
{
    Fixture(QStringLiteral("latin1.ini"));
    TIniFile ini(Path(QStringLiteral("latin1.ini")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Texts"), QStringLiteral("Name"), {}), QStringLiteral("Stra\u00dfe"));
    ini.WriteString(QStringLiteral("Texts"), QStringLiteral("Euro"), QStringLiteral("\u20ac"));
    // The whole file is written back as UTF-8, the existing line included, not just the new key.
    EXPECT_EQ(Bytes(QStringLiteral("latin1.ini")), QByteArray("[Texts]\nName=Stra\xc3\x9f" "e\nEuro=\xe2\x82\xac\n"));
}

TEST_F(IniFileTest, AnOversizedFileIsReadInPartAndNeverWritten)
{
    {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[S]\nk=1\n");
        // The file is grown to 17 MiB after a short valid start.
        ASSERT_TRUE(f.resize(17 * 1024 * 1024));
    }
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 0), 1);
    // Reading still works, but writing throws and leaves the file at its full size.
    EXPECT_THROW(ini.WriteInteger(QStringLiteral("S"), QStringLiteral("j"), 2), EIniFileException);
    EXPECT_EQ(QFile(Path()).size(), 17 * 1024 * 1024);
}

}  // namespace
}  // namespace lum
