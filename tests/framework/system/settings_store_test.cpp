/*
 * Exercises TSettingsStore, which keeps registry-style backslash keys and named values in an INI
 * file. The tests check what a store answers and also the exact bytes or reread contents of the
 * file. Each test gets a fresh temporary directory from the fixture, so the file starts absent and
 * the store creates its folders on the first write. The concurrency tests re-run this test binary
 * as child writers, set up through environment variables and a registered child name. Tests that
 * need a busy file take an exclusive flock on the sibling ".lock" file themselves.
 */
#include "framework/system/settings_store.h"

#include "framework/core/atomic_file.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lum {
namespace {

// Each test gets its own QTemporaryDir, which removes itself when the fixture is destroyed, so no
// test sees another test's file.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Neither folder below the temporary root exists at first; the damaged-file and oversized-file
    // tests create them by hand before placing their own file.
    QString Path() const { return dir_.path() + QStringLiteral("/config/QReportLumeno/registry.ini"); }
    QByteArray FileBytes() const { return test::ReadFileBytes(Path()); }

    QTemporaryDir dir_;
};

// The doubled backslashes are only C++ escapes: at run time this is a five-part key separated by
// single backslashes.
const QString kConfig = QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\Config");

TEST_F(SettingsStoreTest, KeysAndValueNamesMatchWithoutRegardToCase)
{
    TSettingsStore store(Path());
    store.WriteInteger(kConfig, QStringLiteral("GridX"), 10);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("SOFTWARE\\haldorn\\qrlumeno\\5.0\\config"), QStringLiteral("gridx"), 0),
              10);

    // An all-capitals spelling of both key and name updates the existing entry instead of adding a
    // second one, and the file keeps the spelling from the first write.
    store.WriteInteger(kConfig.toUpper(), QStringLiteral("GRIDX"), 11);
    EXPECT_EQ(store.ValueNames(kConfig), QStringList{QStringLiteral("GridX")});  // first spelling kept
    EXPECT_EQ(store.ReadInteger(kConfig, QStringLiteral("GridX"), 0), 11);
    // The file holds one [section] per key and one name=value line per value, each line ending in
    // a single newline.
    EXPECT_EQ(QString::fromUtf8(FileBytes()), QStringLiteral("[Software\\Haldorn\\QrLumeno\\5.0\\Config]\nGridX=11\n"));
}

TEST_F(SettingsStoreTest, KeyPathsIgnoreLeadingAndDoubledSeparators)
{
    TSettingsStore store(Path());
    // At run time this is \A\\B\; leading, trailing and doubled separators collapse, so it names
    // the same key as A\B.
    store.WriteString(QStringLiteral("\\A\\\\B\\"), QStringLiteral("v"), QStringLiteral("x"));
    EXPECT_EQ(store.ReadString(QStringLiteral("A\\B"), QStringLiteral("v")), QStringLiteral("x"));
}

// One row of the typed-read table: the stored text, what ReadInteger gives with default 7, and
// what ReadBool gives.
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
    // For a text that is not a boolean, ReadBool must return whichever default it is given, so
    // both defaults are tried.
    if (c.asBool < 0) {
        EXPECT_TRUE(store.ReadBool(QStringLiteral("K"), QStringLiteral("v"), true));
        EXPECT_FALSE(store.ReadBool(QStringLiteral("K"), QStringLiteral("v"), false));
    } else {
        // The default passed is the opposite of the expected result, so a match proves the text
        // was parsed; for "0" the default is true and the read must still give false.
        EXPECT_EQ(store.ReadBool(QStringLiteral("K"), QStringLiteral("v"), c.asBool == 0), c.asBool == 1);
    }
}

// Integers accept surrounding blanks, a sign, and hexadecimal with a $ or 0x prefix. $FFFFFFFF
// gives -1 because 32-bit hexadecimal wraps into the signed range, while decimal 2147483648 is out
// of range and gives the default. Booleans follow the integer, so any nonzero number is true, or
// the words true and false in any case; "yes" is neither.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsStoreTypedRead,
    ::testing::Values(
        TypedCase{"number", "10", 10, 1}, TypedCase{"blanks around", " 42 ", 42, 1}, TypedCase{"zero", "0", 0, 0},
        TypedCase{"negative", "-5", -5, 1}, TypedCase{"dollar hexadecimal", "$1F", 31, 1},
        TypedCase{"C hexadecimal", "0x10", 16, 1}, TypedCase{"hexadecimal all ones", "$FFFFFFFF", -1, 1},
        TypedCase{"largest", "2147483647", INT_MAX, 1}, TypedCase{"smallest", "-2147483648", INT_MIN, 1},
        TypedCase{"beyond the largest", "2147483648", 7, -1}, TypedCase{"letters after digits", "12abc", 7, -1},
        TypedCase{"empty", "", 7, -1}, TypedCase{"blank after the sign", "- 5", 7, -1}, TypedCase{"true", "true", 7, 1},
        TypedCase{"true in capitals", "TRUE", 7, 1}, TypedCase{"false", "False", 7, 0}, TypedCase{"yes", "yes", 7, -1}),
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
    // Booleans are stored as the texts 1 and 0, which ReadString returns as written.
    store.WriteBool(QStringLiteral("K"), QStringLiteral("on"), true);
    store.WriteBool(QStringLiteral("K"), QStringLiteral("off"), false);
    EXPECT_EQ(store.ReadString(QStringLiteral("K"), QStringLiteral("on")), QStringLiteral("1"));
    EXPECT_EQ(store.ReadString(QStringLiteral("K"), QStringLiteral("off")), QStringLiteral("0"));
}

// A value that must survive a write by one store and a read by a fresh store on the same file.
struct TRoundTripCase {
    const char* why;
    const char* value;
};

class SettingsStoreValueRoundTrip : public SettingsStoreTest, public ::testing::WithParamInterface<TRoundTripCase> {};

TEST_P(SettingsStoreValueRoundTrip, ValuesReadBackVerbatimFromTheFile)
{
    const QString value = QString::fromUtf8(GetParam().value);
    {
        // The writer is destroyed before the reader opens the file, so the reader sees only what
        // reached the disk.
        TSettingsStore writer(Path());
        writer.WriteString(QStringLiteral("K"), QStringLiteral("v"), value);
        // A second value after the tested one shows that the tested value, however it is escaped,
        // neither swallows nor breaks the line that follows.
        writer.WriteString(QStringLiteral("K"), QStringLiteral("after"), QStringLiteral("still here"));
    }
    TSettingsStore reader(Path());
    EXPECT_EQ(reader.ReadString(QStringLiteral("K"), QStringLiteral("v")), value);
    EXPECT_EQ(reader.ReadString(QStringLiteral("K"), QStringLiteral("after")), QStringLiteral("still here"));
}

// Each text here would clash with INI syntax if written raw: separators, section and comment
// markers, line breaks, blanks a parser might trim, quotes, escape sequences, tabs and UTF-8
// outside ASCII. Every one must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsStoreValueRoundTrip,
    ::testing::Values(TRoundTripCase{"backslashes", "C:\\DATA\\X.LMD"}, TRoundTripCase{"equals signs", "a=b=c"},
                      TRoundTripCase{"leading blanks", "  leading blanks"},
                      TRoundTripCase{"trailing blanks", "trailing blanks  "}, TRoundTripCase{"quotes", "\"quoted\""},
                      TRoundTripCase{"line break", "two\nlines"}, TRoundTripCase{"CR LF", "cr\r\nlf"},
                      TRoundTripCase{"empty", ""}, TRoundTripCase{"backslash n", "back\\nslash n"},
                      TRoundTripCase{"backslash quote", "\\\""},
                      TRoundTripCase{"non ASCII",
                                     "Stra\xc3\x9f"
                                     "e \xe2\x82\xac"},
                      TRoundTripCase{"bracket", "[not a section"}, TRoundTripCase{"semicolon", ";not a comment"},
                      TRoundTripCase{"tab", "tab\tinside"}),
    test::NamedBy(&TRoundTripCase::why));

TEST_F(SettingsStoreTest, NamesTheFileCannotHoldAreRefused)
{
    TSettingsStore store(Path());
    // Names, unlike values, are refused rather than escaped: an = or a line break, a leading or
    // trailing blank, or a leading [ or ; throws ERegistryException.
    for (const char* name : {"a=b", "two\nlines", " lead", "trail ", "[x", ";x"})
        EXPECT_THROW(store.WriteString(QStringLiteral("K"), QString::fromUtf8(name), QStringLiteral("v")),
                     ERegistryException)
            << name;
    EXPECT_THROW(store.WriteString(QStringLiteral("K\nL"), QStringLiteral("v"), QStringLiteral("v")),
                 ERegistryException);
    // A refused write leaves nothing on disk; with no earlier write, the file is never created.
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(SettingsStoreTest, DeleteKeyTakesItsSubKeysAndNothingElse)
{
    TSettingsStore store(Path());
    store.WriteString(QStringLiteral("A\\B"), QStringLiteral("v"), QStringLiteral("1"));
    store.WriteString(QStringLiteral("A\\B\\C"), QStringLiteral("v"), QStringLiteral("2"));
    store.WriteString(QStringLiteral("A\\B2"), QStringLiteral("v"), QStringLiteral("3"));
    store.WriteString(QStringLiteral("A"), QStringLiteral("v"), QStringLiteral("4"));

    // Deletion ignores case and removes A\B together with A\B\C. A\B2, which only shares a text
    // prefix, and the parent A remain. The second call returns false because nothing matches.
    EXPECT_TRUE(store.DeleteKey(QStringLiteral("a\\b")));
    EXPECT_FALSE(store.DeleteKey(QStringLiteral("a\\b")));

    // A fresh store rereads the file, so the loop checks the deletion both in the first store's
    // memory and on disk.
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
    // CreateKey makes a key that exists with no values.
    store.CreateKey(QStringLiteral("Software\\Empty"));

    // Software has no values of its own; it exists because keys below it do.
    EXPECT_TRUE(store.KeyExists(QStringLiteral("software")));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("Software\\Empty")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Software\\On")));  // a prefix of a name is not a key
    // SubKeys lists only immediate children, by their written spelling and in alphabetical order
    // rather than the order written: One appears, not One\Deep.
    EXPECT_EQ(store.SubKeys(QStringLiteral("Software")),
              (QStringList{QStringLiteral("Empty"), QStringLiteral("One"), QStringLiteral("Two")}));
    // An empty key is the root, whose only child here is Software.
    EXPECT_EQ(store.SubKeys(QString()), QStringList{QStringLiteral("Software")});
    EXPECT_TRUE(store.ValueNames(QStringLiteral("Software")).isEmpty());
}

TEST_F(SettingsStoreTest, DeleteValueRemovesOnlyThatValue)
{
    TSettingsStore store(Path());
    store.WriteString(QStringLiteral("K"), QStringLiteral("a"), QStringLiteral("1"));
    store.WriteString(QStringLiteral("K"), QStringLiteral("b"), QStringLiteral("2"));
    // DeleteValue matches key and name without regard to case and returns true once, then false;
    // the new store shows that only b reached the file.
    EXPECT_TRUE(store.DeleteValue(QStringLiteral("k"), QStringLiteral("A")));
    EXPECT_FALSE(store.DeleteValue(QStringLiteral("k"), QStringLiteral("A")));
    EXPECT_EQ(TSettingsStore(Path()).ValueNames(QStringLiteral("K")), QStringList{QStringLiteral("b")});
}

TEST_F(SettingsStoreTest, AnUpdateWritesOnceAtItsEnd)
{
    TSettingsStore store(Path());
    // Updates nest, and only the outermost EndUpdate writes: after the inner EndUpdate the file
    // still does not exist and both values are pending.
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

// Two stores on one file each keep a copy in memory. A write merges its own changes into the
// file's current contents instead of writing its stale copy over them.
TEST_F(SettingsStoreTest, TwoInstancesKeepEachOthersKeys)
{
    TSettingsStore first(Path());
    TSettingsStore second(Path());
    first.WriteString(QStringLiteral("Shared\\Gone"), QStringLiteral("v"), QStringLiteral("old"));
    // Both have read the file before either writes again.
    EXPECT_EQ(second.ReadString(QStringLiteral("Shared\\Gone"), QStringLiteral("v")), QStringLiteral("old"));
    EXPECT_TRUE(first.ValueNames(QStringLiteral("First")).isEmpty());

    first.WriteString(QStringLiteral("First"), QStringLiteral("v"), QStringLiteral("1"));
    // first deletes Shared, which second still holds in memory from its earlier read.
    first.DeleteKey(QStringLiteral("Shared"));
    // second's write must keep First and must not restore Shared, so only the changes made through
    // second go into its merge.
    second.WriteString(QStringLiteral("Second"), QStringLiteral("v"), QStringLiteral("2"));

    TSettingsStore third(Path());
    EXPECT_EQ(third.ReadString(QStringLiteral("First"), QStringLiteral("v")), QStringLiteral("1"));
    EXPECT_EQ(third.ReadString(QStringLiteral("Second"), QStringLiteral("v")), QStringLiteral("2"));
    EXPECT_FALSE(third.KeyExists(QStringLiteral("Shared")));  // the second did not bring it back
    // The writer sees the other's keys after its own write.
    EXPECT_EQ(second.ReadString(QStringLiteral("First"), QStringLiteral("v")), QStringLiteral("1"));
}

// A writer of the tests below, in a process of its own. It writes
// LUM_STORE_CHILD_COUNT values under the key Child<id>; with
// LUM_STORE_CHILD_OPEN_UPDATE it leaves its update open, as a program that
// ends in the middle of saving its settings.
int WriteChildKeys()
{
    const QByteArray file = qgetenv("LUM_STORE_CHILD_FILE");
    // Exit code 2 marks a child started without a file, distinct from success (0).
    if (file.isEmpty())
        return 2;
    const QString key = QStringLiteral("Child") + qEnvironmentVariable("LUM_STORE_CHILD_ID");
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so such a
    // child writes nothing.
    const int count = qEnvironmentVariableIntValue("LUM_STORE_CHILD_COUNT");
    // Owned by nothing that ends before exit: what is pending then is the
    // store's own to write.
    static TSettingsStore store(QString::fromLocal8Bit(file));
    // With the update left open, no write in the loop reaches the file; the values get there only
    // through what the static store writes at exit.
    if (qEnvironmentVariableIsSet("LUM_STORE_CHILD_OPEN_UPDATE"))
        store.BeginUpdate();
    for (int i = 0; i < count; ++i)
        store.WriteInteger(key, QStringLiteral("v%1").arg(i), i);
    return 0;
}
// The namespace-scope initialiser registers the child entry before any test runs; the result is
// asserted in the test that starts a writer.
const bool kChildRegistered = test::RegisterChild("settings-store-writer", &WriteChildKeys);

// Starts this same executable as a child writer, passing its settings in a copy of the current
// environment; the QProcess is parented to parent and is deleted with it.
QProcess* StartWriter(QObject* parent, const QString& file, int id, int count, bool openUpdate = false)
{
    auto* child = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUM_STORE_CHILD_FILE"), file);
    env.insert(QStringLiteral("LUM_STORE_CHILD_ID"), QString::number(id));
    env.insert(QStringLiteral("LUM_STORE_CHILD_COUNT"), QString::number(count));
    if (openUpdate)
        env.insert(QStringLiteral("LUM_STORE_CHILD_OPEN_UPDATE"), QStringLiteral("1"));
    child->setProcessEnvironment(env);
    // Merged channels let a failing test print the child's standard output and error together
    // through readAll.
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(), test::ChildArguments("settings-store-writer"));
    return child;
}

// Counts the values a fresh store reads back. The default -1 never equals an index i, so a missing
// value is never counted.
void ExpectChildValues(const QString& file, int id, int count)
{
    TSettingsStore after(file);
    const QString key = QStringLiteral("Child%1").arg(id);
    int found = 0;
    for (int i = 0; i < count; ++i)
        found += after.ReadInteger(key, QStringLiteral("v%1").arg(i), -1) == i ? 1 : 0;
    EXPECT_EQ(found, count) << "values of writer " << id;
}

// Parent and child write 40 values each, one write at a time, so both repeatedly read, merge and
// write the same file; every value from both must survive.
TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceLoseNothing)
{
    TSettingsStore store(Path());
    // This first write creates the folders and the file before the child starts.
    store.WriteInteger(QStringLiteral("Parent"), QStringLiteral("start"), 1);

    ASSERT_TRUE(kChildRegistered);
    QObject owner;
    QProcess* child = StartWriter(&owner, Path(), 1, 40);
    ASSERT_TRUE(child->waitForStarted(10000));
    for (int i = 0; i < 40; ++i)
        store.WriteInteger(QStringLiteral("Parent"), QStringLiteral("v%1").arg(i), i);
    ASSERT_TRUE(child->waitForFinished(60000));
    // On a nonzero exit, the child's output is printed with the failure.
    ASSERT_EQ(child->exitCode(), 0) << child->readAll().constData();

    TSettingsStore after(Path());
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(after.ReadInteger(QStringLiteral("Parent"), QStringLiteral("v%1").arg(i), -1), i);
    ExpectChildValues(Path(), 1, 40);
}

// Many programs saving their settings at once: every one succeeds and every
// value of every one is in the file afterwards.
TEST_F(SettingsStoreTest, EightProcessesWritingAtOnceAllSucceed)
{
    // Eight children make 300 separate writes each against one file, which is why each gets a long
    // wait.
    constexpr int kWriters = 8;
    constexpr int kValues = 300;
    QObject owner;
    std::vector<QProcess*> writers;
    for (int id = 0; id < kWriters; ++id)
        writers.push_back(StartWriter(&owner, Path(), id, kValues));
    for (int id = 0; id < kWriters; ++id) {
        ASSERT_TRUE(writers[id]->waitForFinished(240000)) << "writer " << id;
        EXPECT_EQ(writers[id]->exitStatus(), QProcess::NormalExit) << "writer " << id;
        EXPECT_EQ(writers[id]->exitCode(), 0) << writers[id]->readAll().constData();
    }
    for (int id = 0; id < kWriters; ++id)
        ExpectChildValues(Path(), id, kValues);
}

// The child never ends its update, so its 25 values are in the file only if the store writes what
// is pending when the process exits.
TEST_F(SettingsStoreTest, WhatIsPendingAtExitIsWritten)
{
    QObject owner;
    QProcess* child = StartWriter(&owner, Path(), 7, 25, true);
    ASSERT_TRUE(child->waitForFinished(60000));
    ASSERT_EQ(child->exitCode(), 0) << child->readAll().constData();
    ExpectChildValues(Path(), 7, 25);
}

TEST_F(SettingsStoreTest, ABusyFileKeepsTheValueForTheNextWrite)
{
    TSettingsStore store(Path());
    store.WriteInteger(kConfig, QStringLiteral("GridX"), 1);
    const QByteArray before = FileBytes();
    // SetLockWait(50) keeps the write below from waiting long on the lock this test holds.
    store.SetLockWait(50);
    {
        // Another process in the middle of its write.
        const int held =
            ::open(QFile::encodeName(Path() + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(held, 0);
        // An exclusive flock on a separate descriptor holds the lock the store needs; closing the
        // descriptor releases it. Meanwhile the write stays pending, reads return it from memory,
        // and the file keeps its earlier bytes.
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        store.WriteInteger(kConfig, QStringLiteral("GridX"), 2);
        EXPECT_TRUE(store.HasPendingChanges());
        EXPECT_EQ(store.ReadInteger(kConfig, QStringLiteral("GridX"), 0), 2);
        EXPECT_EQ(FileBytes(), before);
        ::close(held);
    }
    // With the lock free, this write carries the pending GridX along with GridY, so both reach the
    // file.
    store.WriteInteger(kConfig, QStringLiteral("GridY"), 3);
    EXPECT_FALSE(store.HasPendingChanges());
    TSettingsStore reread(Path());
    EXPECT_EQ(reread.ReadInteger(kConfig, QStringLiteral("GridX"), 0), 2);
    EXPECT_EQ(reread.ReadInteger(kConfig, QStringLiteral("GridY"), 0), 3);
}

// A merge works on the file as it is when written: while another process
// holds the file it stays pending, and what that process wrote meanwhile is
// what it then merges with.
TEST_F(SettingsStoreTest, AMergeIsWorkedOutOnTheFileAsItIsWhenWritten)
{
    const QString list = kConfig + QStringLiteral("\\List");
    // Adds "mine" to the comma-separated list, once.
    const auto addMine = [list](const TSettingsStore::TValueRead& read, const TSettingsStore::TValueWrite& write) {
        // An absent value reads as an empty optional and becomes an empty list; SkipEmptyParts
        // keeps an empty text from turning into one empty item.
        QStringList items = read(list, QStringLiteral("Items")).value_or(QString()).split(u',', Qt::SkipEmptyParts);
        // Checking before appending keeps mine from being added twice when the merge runs again.
        if (!items.contains(QStringLiteral("mine")))
            items << QStringLiteral("mine");
        write(list, QStringLiteral("Items"), items.join(u','));
    };
    TSettingsStore store(Path());
    store.WriteString(list, QStringLiteral("Items"), QStringLiteral("first"));
    store.SetLockWait(50);
    {
        const int held =
            ::open(QFile::encodeName(Path() + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        // Merge cannot write while the lock is held, so its result stays pending and can be read
        // from memory.
        store.Merge(addMine);
        EXPECT_TRUE(store.HasPendingChanges());
        EXPECT_EQ(store.ReadString(list, QStringLiteral("Items")), QStringLiteral("first,mine"))
            << "read back from memory meanwhile";
        ::close(held);
    }
    // Another process's write, after ours was made and before it is written.
    {
        TSettingsStore other(Path());
        other.WriteString(list, QStringLiteral("Items"), QStringLiteral("first,theirs"));
    }
    // Flush runs addMine again on the file as it is now, so "first,theirs" gains mine instead of
    // being replaced by "first,mine".
    EXPECT_TRUE(store.Flush());
    TSettingsStore reread(Path());
    EXPECT_EQ(reread.ReadString(list, QStringLiteral("Items")), QStringLiteral("first,theirs,mine"));
    // A merge that writes a refused name throws, just as a direct write does.
    EXPECT_THROW(store.Merge([](const TSettingsStore::TValueRead&, const TSettingsStore::TValueWrite& write) {
        write(QStringLiteral("K"), QStringLiteral("bad=name"), QStringLiteral("v"));
    }),
                 ERegistryException);
}

// A full disk would cut the file short and lose every setting after the
// cut: the write fails with the reason, the file stays, the value stays
// pending and goes with the next write that has room.
TEST_F(SettingsStoreTest, AFullDiskKeepsTheFileAndTheValue)
{
    // 300 values, written as one update, make the file large before the full-disk write is tried.
    TSettingsStore store(Path());
    store.BeginUpdate();
    for (int i = 0; i < 300; ++i)
        store.WriteInteger(kConfig, QStringLiteral("v%1").arg(i), i);
    store.EndUpdate();
    const QByteArray before = FileBytes();
    {
        // TFileFaultScope makes file writes fail as a full disk would for as long as it lives; the
        // scope ends before the checks below.
        TFileFaultScope full(DiskFullAfter(1000));
        try {
            store.WriteString(kConfig, QStringLiteral("Last"), QStringLiteral("kept"));
            ADD_FAILURE() << "the write claimed success";
        } catch (const ERegistryException& e) {
            // The exception message ends with the system's text for ENOSPC.
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("No space left on device"))) << e.what();
        }
    }
    // The earlier file is left byte for byte, the failed value stays pending and readable, and a
    // later Flush writes it. 301 is the 300 earlier values plus Last.
    EXPECT_EQ(FileBytes(), before);
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(store.ReadString(kConfig, QStringLiteral("Last")), QStringLiteral("kept"));
    EXPECT_TRUE(store.Flush());
    TSettingsStore reread(Path());
    EXPECT_EQ(reread.ValueNames(kConfig).size(), 301);
    EXPECT_EQ(reread.ReadString(kConfig, QStringLiteral("Last")), QStringLiteral("kept"));
}

TEST_F(SettingsStoreTest, ADamagedFileLoadsWhatItCan)
{
    QFile::remove(Path());
    ASSERT_TRUE(QDir().mkpath(dir_.path() + QStringLiteral("/config/QReportLumeno")));
    ASSERT_TRUE(QFile::copy(test::FixturePath(QStringLiteral("registry_damaged.ini")), Path()));
    // Owner read and write permissions are set explicitly, so the store can rewrite the copy
    // whatever permissions it kept from the source.
    QFile(Path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    TSettingsStore store(Path());
    EXPECT_EQ(store.ReadInteger(kConfig, QStringLiteral("GridX"), 0), 12);  // header without "]"
    const QString db = QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\DB");
    EXPECT_EQ(store.ReadInteger(db, QStringLiteral("OnTop"), -1), 0);  // the first of two wins
    // The duplicate OnTop counts once, so the DB key holds two names.
    EXPECT_EQ(store.ValueNames(db).size(), 2);
    EXPECT_EQ(store.ReadString(db, QStringLiteral("Name")), QStringLiteral("Caf\u00e9"));  // 1252 fallback
    // Neither stray nor lost is loaded as a value of the root key.
    EXPECT_FALSE(store.ValueExists(QString(), QStringLiteral("stray")));
    EXPECT_FALSE(store.ValueExists(QString(), QStringLiteral("lost")));

    // This write rewrites the file from what was loaded, so the values recovered from the damaged
    // file survive, as the reread shows.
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
        // Padding to 33 MiB makes a file the store refuses to load at all, so even the valid first
        // section is unseen.
        ASSERT_TRUE(f.resize(33 * 1024 * 1024));
    }
    TSettingsStore store(Path());
    EXPECT_FALSE(store.ValueExists(QStringLiteral("K"), QStringLiteral("v")));
    store.WriteInteger(QStringLiteral("K"), QStringLiteral("w"), 2);
    // The write replaces the oversized file with a small one instead of keeping its contents.
    EXPECT_LT(QFile(Path()).size(), 1024);
}

TEST_F(SettingsStoreTest, TheProcessStoreLivesUnderXdgConfigHome)
{
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/QReportLumeno/registry.ini");
    // DefaultPath is built from XDG_CONFIG_HOME as the test environment sets it, and Instance is
    // the process-wide store on that path.
    EXPECT_EQ(TSettingsStore::DefaultPath(), expected);
    EXPECT_EQ(TSettingsStore::Instance().FilePath(), expected);

    // Every part of the process reaches the same store: a change still held
    // in an open update is read back by the next caller, and reaches the
    // file, for the next run, when the update ends.
    const QString name = QStringLiteral("ProcessStoreProbe");
    // Instance returns the same store on every call, so the update begun here is seen by the calls
    // that follow.
    TSettingsStore::Instance().BeginUpdate();
    TSettingsStore::Instance().WriteInteger(kConfig, name, 41);
    EXPECT_EQ(TSettingsStore::Instance().ReadInteger(kConfig, name, 0), 41);
    // A separate store on the same path reads the file, so it sees only what has been written.
    EXPECT_FALSE(TSettingsStore(expected).ValueExists(kConfig, name)) << "written before the update ended";
    TSettingsStore::Instance().EndUpdate();
    EXPECT_EQ(TSettingsStore(expected).ReadInteger(kConfig, name, 0), 41);
    // Removing the probe value keeps later runs from finding it in the shared file.
    EXPECT_TRUE(TSettingsStore::Instance().DeleteValue(kConfig, name));
}

}  // namespace
}  // namespace lum
