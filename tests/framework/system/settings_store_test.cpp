#include "framework/system/settings_store.h"

#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

namespace lum {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    QString Path() const { return dir_.path() + QStringLiteral("/config/QReportLumeno/registry.ini"); }
    QByteArray FileBytes() const { return test::ReadFileBytes(Path()); }

    QTemporaryDir dir_;
};

const QString kConfig = QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\Config");

TEST_F(SettingsStoreTest, KeysAndValueNamesMatchWithoutRegardToCase)
{
    TSettingsStore store(Path());
    store.WriteInteger(kConfig, QStringLiteral("GridX"), 10);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("SOFTWARE\\haldorn\\qrlumeno\\5.0\\config"), QStringLiteral("gridx"), 0), 10);

    store.WriteInteger(kConfig.toUpper(), QStringLiteral("GRIDX"), 11);
    EXPECT_EQ(store.ValueNames(kConfig), QStringList{QStringLiteral("GridX")});  // first spelling kept
    EXPECT_EQ(store.ReadInteger(kConfig, QStringLiteral("GridX"), 0), 11);
    EXPECT_EQ(QString::fromUtf8(FileBytes()),
              QStringLiteral("[Software\\Haldorn\\QrLumeno\\5.0\\Config]\nGridX=11\n"));
}

TEST_F(SettingsStoreTest, KeyPathsIgnoreLeadingAndDoubledSeparators)
{
    TSettingsStore store(Path());
    store.WriteString(QStringLiteral("\\A\\\\B\\"), QStringLiteral("v"), QStringLiteral("x"));
    EXPECT_EQ(store.ReadString(QStringLiteral("A\\B"), QStringLiteral("v")), QStringLiteral("x"));
}

struct TypedCase {
    const char* why;
    const char* stored;
    int asInteger;  // with default 7
    int asBool;     // 1 true, 0 false, -1 the default
};

class SettingsStoreTypedRead : public SettingsStoreTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(SettingsStoreTypedRead, MalformedValuesGiveTheDefault)
{
    const TypedCase& c = GetParam();
    TSettingsStore store(Path());
    store.WriteString(QStringLiteral("K"), QStringLiteral("v"), QString::fromUtf8(c.stored));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("K"), QStringLiteral("v"), 7), c.asInteger);
    if (c.asBool < 0) {
        EXPECT_TRUE(store.ReadBool(QStringLiteral("K"), QStringLiteral("v"), true));
        EXPECT_FALSE(store.ReadBool(QStringLiteral("K"), QStringLiteral("v"), false));
    } else {
        EXPECT_EQ(store.ReadBool(QStringLiteral("K"), QStringLiteral("v"), c.asBool == 0), c.asBool == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsStoreTypedRead,
                         ::testing::Values(TypedCase{"number", "10", 10, 1},
                                           TypedCase{"blanks around", " 42 ", 42, 1},
                                           TypedCase{"zero", "0", 0, 0},
                                           TypedCase{"negative", "-5", -5, 1},
                                           TypedCase{"dollar hexadecimal", "$1F", 31, 1},
                                           TypedCase{"C hexadecimal", "0x10", 16, 1},
                                           TypedCase{"hexadecimal all ones", "$FFFFFFFF", -1, 1},
                                           TypedCase{"largest", "2147483647", INT_MAX, 1},
                                           TypedCase{"smallest", "-2147483648", INT_MIN, 1},
                                           TypedCase{"beyond the largest", "2147483648", 7, -1},
                                           TypedCase{"letters after digits", "12abc", 7, -1},
                                           TypedCase{"empty", "", 7, -1},
                                           TypedCase{"blank after the sign", "- 5", 7, -1},
                                           TypedCase{"true", "true", 7, 1},
                                           TypedCase{"true in capitals", "TRUE", 7, 1},
                                           TypedCase{"false", "False", 7, 0},
                                           TypedCase{"yes", "yes", 7, -1}),
                         test::NamedBy(&TypedCase::why));

TEST_F(SettingsStoreTest, MissingValuesGiveTheDefault)
{
    TSettingsStore store(Path());
    EXPECT_EQ(store.ReadString(kConfig, QStringLiteral("SaveDir"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(store.ReadInteger(kConfig, QStringLiteral("GridX"), 10), 10);
    EXPECT_TRUE(store.ReadBool(kConfig, QStringLiteral("SpeedHints"), true));
    EXPECT_FALSE(store.ValueExists(kConfig, QStringLiteral("GridX")));
    EXPECT_FALSE(QFile::exists(Path()));  // reading writes nothing
}

TEST_F(SettingsStoreTest, BooleansAreWrittenAsOneAndZero)
{
    TSettingsStore store(Path());
    store.WriteBool(QStringLiteral("K"), QStringLiteral("on"), true);
    store.WriteBool(QStringLiteral("K"), QStringLiteral("off"), false);
    EXPECT_EQ(store.ReadString(QStringLiteral("K"), QStringLiteral("on")), QStringLiteral("1"));
    EXPECT_EQ(store.ReadString(QStringLiteral("K"), QStringLiteral("off")), QStringLiteral("0"));
}

struct TRoundTripCase {
    const char* why;
    const char* value;
};

class SettingsStoreValueRoundTrip : public SettingsStoreTest, public ::testing::WithParamInterface<TRoundTripCase> {};

TEST_P(SettingsStoreValueRoundTrip, ValuesReadBackVerbatimFromTheFile)
{
    const QString value = QString::fromUtf8(GetParam().value);
    {
        TSettingsStore writer(Path());
        writer.WriteString(QStringLiteral("K"), QStringLiteral("v"), value);
        writer.WriteString(QStringLiteral("K"), QStringLiteral("after"), QStringLiteral("still here"));
    }
    TSettingsStore reader(Path());
    EXPECT_EQ(reader.ReadString(QStringLiteral("K"), QStringLiteral("v")), value);
    EXPECT_EQ(reader.ReadString(QStringLiteral("K"), QStringLiteral("after")), QStringLiteral("still here"));
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsStoreValueRoundTrip,
                         ::testing::Values(TRoundTripCase{"backslashes", "C:\\DATA\\X.LMD"},
                                           TRoundTripCase{"equals signs", "a=b=c"},
                                           TRoundTripCase{"leading blanks", "  leading blanks"},
                                           TRoundTripCase{"trailing blanks", "trailing blanks  "},
                                           TRoundTripCase{"quotes", "\"quoted\""},
                                           TRoundTripCase{"line break", "two\nlines"},
                                           TRoundTripCase{"CR LF", "cr\r\nlf"},
                                           TRoundTripCase{"empty", ""},
                                           TRoundTripCase{"backslash n", "back\\nslash n"},
                                           TRoundTripCase{"backslash quote", "\\\""},
                                           TRoundTripCase{"non ASCII", "Stra\xc3\x9f" "e \xe2\x82\xac"},
                                           TRoundTripCase{"bracket", "[not a section"},
                                           TRoundTripCase{"semicolon", ";not a comment"},
                                           TRoundTripCase{"tab", "tab\tinside"}),
                         test::NamedBy(&TRoundTripCase::why));

TEST_F(SettingsStoreTest, NamesTheFileCannotHoldAreRefused)
{
    TSettingsStore store(Path());
    for (const char* name : {"a=b", "two\nlines", " lead", "trail ", "[x", ";x"})
        EXPECT_THROW(store.WriteString(QStringLiteral("K"), QString::fromUtf8(name), QStringLiteral("v")),
                     ERegistryException)
            << name;
    EXPECT_THROW(store.WriteString(QStringLiteral("K\nL"), QStringLiteral("v"), QStringLiteral("v")),
                 ERegistryException);
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(SettingsStoreTest, DeleteKeyTakesItsSubKeysAndNothingElse)
{
    TSettingsStore store(Path());
    store.WriteString(QStringLiteral("A\\B"), QStringLiteral("v"), QStringLiteral("1"));
    store.WriteString(QStringLiteral("A\\B\\C"), QStringLiteral("v"), QStringLiteral("2"));
    store.WriteString(QStringLiteral("A\\B2"), QStringLiteral("v"), QStringLiteral("3"));
    store.WriteString(QStringLiteral("A"), QStringLiteral("v"), QStringLiteral("4"));

    EXPECT_TRUE(store.DeleteKey(QStringLiteral("a\\b")));
    EXPECT_FALSE(store.DeleteKey(QStringLiteral("a\\b")));

    TSettingsStore reread(Path());
    for (TSettingsStore* s : {&store, &reread}) {
        EXPECT_FALSE(s->KeyExists(QStringLiteral("A\\B")));
        EXPECT_FALSE(s->KeyExists(QStringLiteral("A\\B\\C")));
        EXPECT_EQ(s->ReadString(QStringLiteral("A\\B2"), QStringLiteral("v")), QStringLiteral("3"));
        EXPECT_EQ(s->ReadString(QStringLiteral("A"), QStringLiteral("v")), QStringLiteral("4"));
    }
}

TEST_F(SettingsStoreTest, ParentKeysExistThroughTheirSubKeys)
{
    TSettingsStore store(Path());
    store.WriteString(QStringLiteral("Software\\One\\Deep"), QStringLiteral("v"), QStringLiteral("1"));
    store.WriteString(QStringLiteral("Software\\Two"), QStringLiteral("v"), QStringLiteral("1"));
    store.CreateKey(QStringLiteral("Software\\Empty"));

    EXPECT_TRUE(store.KeyExists(QStringLiteral("software")));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("Software\\Empty")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Software\\On")));  // a prefix of a name is not a key
    EXPECT_EQ(store.SubKeys(QStringLiteral("Software")),
              (QStringList{QStringLiteral("Empty"), QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(store.SubKeys(QString()), QStringList{QStringLiteral("Software")});
    EXPECT_TRUE(store.ValueNames(QStringLiteral("Software")).isEmpty());
}

TEST_F(SettingsStoreTest, DeleteValueRemovesOnlyThatValue)
{
    TSettingsStore store(Path());
    store.WriteString(QStringLiteral("K"), QStringLiteral("a"), QStringLiteral("1"));
    store.WriteString(QStringLiteral("K"), QStringLiteral("b"), QStringLiteral("2"));
    EXPECT_TRUE(store.DeleteValue(QStringLiteral("k"), QStringLiteral("A")));
    EXPECT_FALSE(store.DeleteValue(QStringLiteral("k"), QStringLiteral("A")));
    EXPECT_EQ(TSettingsStore(Path()).ValueNames(QStringLiteral("K")), QStringList{QStringLiteral("b")});
}

TEST_F(SettingsStoreTest, AnUpdateWritesOnceAtItsEnd)
{
    TSettingsStore store(Path());
    store.BeginUpdate();
    store.WriteInteger(QStringLiteral("K"), QStringLiteral("a"), 1);
    store.BeginUpdate();
    store.WriteInteger(QStringLiteral("K"), QStringLiteral("b"), 2);
    store.EndUpdate();
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_TRUE(store.HasPendingChanges());
    store.EndUpdate();
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(TSettingsStore(Path()).ReadInteger(QStringLiteral("K"), QStringLiteral("b"), 0), 2);
}

TEST_F(SettingsStoreTest, TwoInstancesKeepEachOthersKeys)
{
    TSettingsStore first(Path());
    TSettingsStore second(Path());
    first.WriteString(QStringLiteral("Shared\\Gone"), QStringLiteral("v"), QStringLiteral("old"));
    // Both have read the file before either writes again.
    EXPECT_EQ(second.ReadString(QStringLiteral("Shared\\Gone"), QStringLiteral("v")), QStringLiteral("old"));
    EXPECT_TRUE(first.ValueNames(QStringLiteral("First")).isEmpty());

    first.WriteString(QStringLiteral("First"), QStringLiteral("v"), QStringLiteral("1"));
    first.DeleteKey(QStringLiteral("Shared"));
    second.WriteString(QStringLiteral("Second"), QStringLiteral("v"), QStringLiteral("2"));

    TSettingsStore third(Path());
    EXPECT_EQ(third.ReadString(QStringLiteral("First"), QStringLiteral("v")), QStringLiteral("1"));
    EXPECT_EQ(third.ReadString(QStringLiteral("Second"), QStringLiteral("v")), QStringLiteral("2"));
    EXPECT_FALSE(third.KeyExists(QStringLiteral("Shared")));  // the second did not bring it back
    // The writer sees the other's keys after its own write.
    EXPECT_EQ(second.ReadString(QStringLiteral("First"), QStringLiteral("v")), QStringLiteral("1"));
}

// The other writer of the test below, in a process of its own.
int WriteChildKeys()
{
    const QByteArray file = qgetenv("LUM_STORE_CHILD_FILE");
    if (file.isEmpty())
        return 2;
    TSettingsStore store(QString::fromLocal8Bit(file));
    for (int i = 0; i < 40; ++i)
        store.WriteInteger(QStringLiteral("Child"), QStringLiteral("v%1").arg(i), i);
    return 0;
}
const bool kChildRegistered = test::RegisterChild("settings-store-writer", &WriteChildKeys);

TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceLoseNothing)
{
    TSettingsStore store(Path());
    store.WriteInteger(QStringLiteral("Parent"), QStringLiteral("start"), 1);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUM_STORE_CHILD_FILE"), Path());
    child.setProcessEnvironment(env);
    ASSERT_TRUE(kChildRegistered);
    child.start(QCoreApplication::applicationFilePath(), test::ChildArguments("settings-store-writer"));
    ASSERT_TRUE(child.waitForStarted(10000));
    for (int i = 0; i < 40; ++i)
        store.WriteInteger(QStringLiteral("Parent"), QStringLiteral("v%1").arg(i), i);
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().constData();

    TSettingsStore after(Path());
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(after.ReadInteger(QStringLiteral("Parent"), QStringLiteral("v%1").arg(i), -1), i);
        EXPECT_EQ(after.ReadInteger(QStringLiteral("Child"), QStringLiteral("v%1").arg(i), -1), i);
    }
}

TEST_F(SettingsStoreTest, ADamagedFileLoadsWhatItCan)
{
    QFile::remove(Path());
    ASSERT_TRUE(QDir().mkpath(dir_.path() + QStringLiteral("/config/QReportLumeno")));
    ASSERT_TRUE(QFile::copy(test::FixturePath(QStringLiteral("registry_damaged.ini")), Path()));
    QFile(Path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    TSettingsStore store(Path());
    EXPECT_EQ(store.ReadInteger(kConfig, QStringLiteral("GridX"), 0), 12);  // header without "]"
    const QString db = QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\DB");
    EXPECT_EQ(store.ReadInteger(db, QStringLiteral("OnTop"), -1), 0);  // the first of two wins
    EXPECT_EQ(store.ValueNames(db).size(), 2);
    EXPECT_EQ(store.ReadString(db, QStringLiteral("Name")), QStringLiteral("Caf\u00e9"));  // 1252 fallback
    EXPECT_FALSE(store.ValueExists(QString(), QStringLiteral("stray")));
    EXPECT_FALSE(store.ValueExists(QString(), QStringLiteral("lost")));

    store.WriteInteger(kConfig, QStringLiteral("GridY"), 5);
    TSettingsStore reread(Path());
    EXPECT_EQ(reread.ReadInteger(kConfig, QStringLiteral("GridX"), 0), 12);
    EXPECT_EQ(reread.ReadInteger(kConfig, QStringLiteral("GridY"), 0), 5);
    EXPECT_EQ(reread.ReadString(db, QStringLiteral("Name")), QStringLiteral("Caf\u00e9"));
}

TEST_F(SettingsStoreTest, AnOversizedFileIsIgnored)
{
    ASSERT_TRUE(QDir().mkpath(dir_.path() + QStringLiteral("/config/QReportLumeno")));
    {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[K]\nv=1\n");
        ASSERT_TRUE(f.resize(33 * 1024 * 1024));
    }
    TSettingsStore store(Path());
    EXPECT_FALSE(store.ValueExists(QStringLiteral("K"), QStringLiteral("v")));
    store.WriteInteger(QStringLiteral("K"), QStringLiteral("w"), 2);
    EXPECT_LT(QFile(Path()).size(), 1024);
}

TEST_F(SettingsStoreTest, TheProcessStoreLivesUnderXdgConfigHome)
{
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/QReportLumeno/registry.ini");
    EXPECT_EQ(TSettingsStore::DefaultPath(), expected);
    EXPECT_EQ(TSettingsStore::Instance().FilePath(), expected);
    EXPECT_EQ(&TSettingsStore::Instance(), &TSettingsStore::Instance());
}

}  // namespace
}  // namespace lum
