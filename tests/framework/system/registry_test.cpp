/*
 * Tests TRegistry, which walks and edits backslash-separated keys in a TSettingsStore kept in an
 * INI file in a temporary folder, and TRegIniFile, which treats sections as subkeys of one base
 * key. Key names and value names match without regard to case. Opening a key with or without
 * creation, read-only keys and the chosen root key decide which reads and writes succeed. The file
 * content tests show how keys become INI section headers, and the read tests show that reads alone
 * never create keys or the file.
 */
#include "framework/system/registry.h"

#include "framework/core/strings.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

const QString kBase = QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0");

// store_ is declared after dir_, so Path() names a file inside an existing temporary folder when
// the store is built.
class RegistryTest : public ::testing::Test {
protected:
    QString Path() const { return dir_.path() + QStringLiteral("/registry.ini"); }

    QTemporaryDir dir_;
    TSettingsStore store_{Path()};
};

// The why text names the test case.
struct OpenCase {
    const char* why;
    const char* opened;    // key opened first (with creation), empty for none
    const char* relative;  // then opened without creation
    const char* expected;  // CurrentPath afterwards
};

class RegistryOpenKey : public RegistryTest, public ::testing::WithParamInterface<OpenCase> {};

// The keys "A\\B" and "B" exist beforehand so that every second open can succeed without creation.
// CurrentPath keeps names as they were passed, so opening "a" and then "b\\" reports "a\\b".
TEST_P(RegistryOpenKey, RelativeKeysStartAtTheOpenKeyAndAbsoluteOnesAtTheRoot)
{
    const OpenCase& c = GetParam();
    store_.CreateKey(QStringLiteral("A\\B"));
    store_.CreateKey(QStringLiteral("B"));
    TRegistry reg(&store_);
    if (*c.opened) {
        ASSERT_TRUE(reg.OpenKey(QString::fromUtf8(c.opened), true));
    }
    ASSERT_TRUE(reg.OpenKey(QString::fromUtf8(c.relative), false));
    EXPECT_EQ(reg.CurrentPath(), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Paths, RegistryOpenKey,
                         ::testing::Values(OpenCase{"from the root", "", "A\\B", "A\\B"},
                                           OpenCase{"below the open key", "A", "B", "A\\B"},
                                           OpenCase{"a leading separator starts at the root", "A", "\\B", "B"},
                                           OpenCase{"a trailing separator is dropped", "a", "b\\", "a\\b"},
                                           OpenCase{"an empty name stays at the open key", "A\\B", "", "A\\B"}),
                         test::NamedBy(&OpenCase::why));

// A failed open leaves no key current, and the read-only open fails too. The open with creation
// adds the key and writes the store's file at once.
TEST_F(RegistryTest, AMissingKeyOpensOnlyWhenItMayBeCreated)
{
    TRegistry reg(&store_);
    EXPECT_FALSE(reg.OpenKey(kBase, false));
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_FALSE(reg.OpenKeyReadOnly(kBase));
    EXPECT_TRUE(reg.OpenKey(kBase, true));
    EXPECT_TRUE(store_.KeyExists(kBase));
    EXPECT_TRUE(QFile::exists(Path()));
}

// A read-only key still allows reads; after CloseKey no key is open, so writes raise as well.
TEST_F(RegistryTest, ReadOnlyKeysRefuseWrites)
{
    store_.WriteString(kBase, QStringLiteral("v"), QStringLiteral("keep"));
    TRegistry reg(&store_);
    ASSERT_TRUE(reg.OpenKeyReadOnly(kBase));
    EXPECT_THROW(reg.WriteString(QStringLiteral("v"), QStringLiteral("new")), ERegistryException);
    EXPECT_THROW(reg.DeleteValue(QStringLiteral("v")), ERegistryException);
    EXPECT_EQ(reg.ReadString(QStringLiteral("v")), QStringLiteral("keep"));
    reg.CloseKey();
    EXPECT_THROW(reg.WriteInteger(QStringLiteral("v"), 1), ERegistryException);
}

// Value names match without regard to case. Typed reads raise for a missing value or one that is
// not a number, while ReadString returns an empty string for a missing value.
TEST_F(RegistryTest, TypedReadsRaiseForMissingOrWrongValues)
{
    TRegistry reg(&store_);
    ASSERT_TRUE(reg.OpenKey(kBase, true));
    reg.WriteInteger(QStringLiteral("Width"), 430);
    reg.WriteBool(QStringLiteral("OnTop"), true);
    reg.WriteString(QStringLiteral("Name"), QStringLiteral("abc"));

    EXPECT_EQ(reg.ReadInteger(QStringLiteral("width")), 430);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("ontop")));
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Name")), ERegistryException);
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Missing")), ERegistryException);
    EXPECT_THROW(reg.ReadBool(QStringLiteral("Missing")), ERegistryException);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Missing")), QString());
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("NAME")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Missing")));
}

// "\\H\\" opens H from the root with the trailing separator dropped. H has the subkeys Comment and
// String and only Count as its own value, and "Comment" then opens relative to H.
TEST_F(RegistryTest, ListsSubKeysAndValues)
{
    store_.WriteString(QStringLiteral("H\\Comment"), QStringLiteral("Style"), QStringLiteral("1"));
    store_.WriteString(QStringLiteral("H\\String"), QStringLiteral("Style"), QStringLiteral("2"));
    store_.WriteString(QStringLiteral("H"), QStringLiteral("Count"), QStringLiteral("2"));
    TRegistry reg(&store_);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\H\\")));
    TStringList keys;
    TStringList values;
    reg.GetKeyNames(keys);
    reg.GetValueNames(values);
    EXPECT_EQ(keys.ToStringList(), (QStringList{QStringLiteral("Comment"), QStringLiteral("String")}));
    EXPECT_EQ(values.ToStringList(), QStringList{QStringLiteral("Count")});
    EXPECT_TRUE(reg.HasSubKeys());
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Comment")));
    EXPECT_FALSE(reg.HasSubKeys());
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Style")), 1);
}

// Deleting "B" below A removes A\\B with its child C and leaves the top-level B alone; the root
// itself cannot be deleted.
TEST_F(RegistryTest, DeleteKeyIsRelativeToTheOpenKey)
{
    store_.WriteString(QStringLiteral("A\\B\\C"), QStringLiteral("v"), QStringLiteral("1"));
    store_.WriteString(QStringLiteral("B"), QStringLiteral("v"), QStringLiteral("1"));
    TRegistry reg(&store_);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("A"), false));
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("B")));
    EXPECT_FALSE(store_.KeyExists(QStringLiteral("A\\B\\C")));
    EXPECT_TRUE(store_.KeyExists(QStringLiteral("B")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\")));  // the root stays
}

// Under HKEY_CLASSES_ROOT nothing opens, even with creation, and no key exists; the same name is
// found again once the root is HKEY_CURRENT_USER.
TEST_F(RegistryTest, RootsOtherThanTheCurrentUserNeverOpen)
{
    store_.CreateKey(QStringLiteral("LumenoDMFile"));
    TRegistry reg(&store_);
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("LumenoDMFile"), true));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("LumenoDMFile")));
    reg.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("LumenoDMFile")));
}

class RegIniFileTest : public RegistryTest {
protected:
    // Built after store_, which the base fixture constructs first.
    TRegIniFile ini_{kBase, &store_};
};

// Each section is written as a header holding the full key path, values as name=value lines, and a
// blank line between sections. ReadSections lists only direct subkeys of the base, so
// "Config\\VCLBar" does not appear.
TEST_F(RegIniFileTest, SectionsAreSubKeysOfTheBaseKey)
{
    ini_.WriteInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 10);
    ini_.WriteString(QStringLiteral("Config\\VCLBar"), QStringLiteral("Button1"), QStringLiteral("Bands,TQRBand"));
    EXPECT_EQ(store_.ReadInteger(kBase + QStringLiteral("\\Config"), QStringLiteral("GridX"), 0), 10);
    EXPECT_EQ(QString::fromUtf8(test::ReadFileBytes(Path())),
              QStringLiteral("[Software\\Haldorn\\QrLumeno\\5.0\\Config]\nGridX=10\n\n"
                             "[Software\\Haldorn\\QrLumeno\\5.0\\Config\\VCLBar]\nButton1=Bands,TQRBand\n"));
    TStringList sections;
    ini_.ReadSections(sections);
    EXPECT_EQ(sections.ToStringList(), QStringList{QStringLiteral("Config")});
}

// Reads under a base key that does not exist return the given defaults, add no key, and never
// write the store's file.
TEST_F(RegIniFileTest, ReadsTakeTheirDefaultsAndCreateNothing)
{
    TRegIniFile old(QStringLiteral("Software\\Haldorn\\QrLumeno\\3.0"), &store_);
    EXPECT_EQ(old.ReadString(QStringLiteral("Config"), QStringLiteral("FirstTime"), QStringLiteral("true")),
              QStringLiteral("true"));
    EXPECT_EQ(old.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridY"), 10), 10);
    EXPECT_TRUE(old.ReadBool(QStringLiteral("Config"), QStringLiteral("SpeedHints"), true));
    EXPECT_FALSE(store_.KeyExists(QStringLiteral("Software\\Haldorn\\QrLumeno\\3.0")));
    EXPECT_FALSE(QFile::exists(Path()));
}

// A false bool is stored as the string "0", and ReadBool also accepts the word "True" written as a
// string.
TEST_F(RegIniFileTest, BoolKindWritesOneAndZeroAndReadsWords)
{
    ini_.WriteBool(QStringLiteral("Config"), QStringLiteral("SpeedHints"), false);
    EXPECT_EQ(ini_.ReadString(QStringLiteral("Config"), QStringLiteral("SpeedHints"), {}), QStringLiteral("0"));
    EXPECT_FALSE(ini_.ReadBool(QStringLiteral("Config"), QStringLiteral("SpeedHints"), true));
    ini_.WriteString(QStringLiteral("Config"), QStringLiteral("ShortCuts"), QStringLiteral("True"));
    EXPECT_TRUE(ini_.ReadBool(QStringLiteral("Config"), QStringLiteral("ShortCuts"), false));
}

// EraseSection matches without regard to case and removes the section's nested sections with it,
// but leaves sibling sections.
TEST_F(RegIniFileTest, EraseSectionKeepsOtherSections)
{
    ini_.WriteInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 10);
    ini_.WriteInteger(QStringLiteral("Config\\VCLBar"), QStringLiteral("Count"), 2);
    ini_.WriteInteger(QStringLiteral("Config\\VCLBar\\Deeper"), QStringLiteral("x"), 1);
    ini_.WriteInteger(QString(), QStringLiteral("Top"), 1);

    ini_.EraseSection(QStringLiteral("config\\vclbar"));
    EXPECT_FALSE(ini_.SectionExists(QStringLiteral("Config\\VCLBar")));
    EXPECT_FALSE(ini_.SectionExists(QStringLiteral("Config\\VCLBar\\Deeper")));
    EXPECT_EQ(ini_.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 0), 10);

    // The base key's own values go; its sections stay.
    ini_.EraseSection(QString());
    EXPECT_FALSE(ini_.ValueExists(QString(), QStringLiteral("Top")));
    EXPECT_EQ(ini_.ReadInteger(QStringLiteral("Config"), QStringLiteral("GridX"), 0), 10);
}

// Deleting "AVERY" removes "Avery". The lists keep the order of writing, Zweckform before Herma,
// not alphabetical order, and the section name "groups" matches "Groups".
TEST_F(RegIniFileTest, ReadSectionListsIdentsAndValues)
{
    ini_.WriteString(QStringLiteral("Groups"), QStringLiteral("Avery"), QStringLiteral("{A}"));
    ini_.WriteString(QStringLiteral("Groups"), QStringLiteral("Zweckform"), QStringLiteral("{B}"));
    ini_.DeleteKey(QStringLiteral("Groups"), QStringLiteral("AVERY"));
    ini_.WriteString(QStringLiteral("Groups"), QStringLiteral("Herma"), QStringLiteral("{C}"));
    TStringList idents;
    TStringList lines;
    ini_.ReadSection(QStringLiteral("groups"), idents);
    ini_.ReadSectionValues(QStringLiteral("groups"), lines);
    EXPECT_EQ(idents.ToStringList(), (QStringList{QStringLiteral("Zweckform"), QStringLiteral("Herma")}));
    EXPECT_EQ(lines.ToStringList(), (QStringList{QStringLiteral("Zweckform={B}"), QStringLiteral("Herma={C}")}));
}

}  // namespace
}  // namespace lum
