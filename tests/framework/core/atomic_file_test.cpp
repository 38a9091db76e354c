// The one road for writing files: a regular file is replaced whole or not at
// all, a device or FIFO is written through, and a failure says why and
// leaves nothing but what was there before.
#include "framework/core/atomic_file.h"

#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace lum {
namespace {

// Each test gets its own temporary folder, removed with all it holds when the fixture goes, so the
// helpers below can check that a save left nothing beside its target.
class AtomicFile : public ::testing::Test {
protected:
    // Names are taken as UTF-8, so the non-ASCII names of a later test reach the same path that
    // Entries lists.
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    // Old files are made through QFile, not TAtomicFile, so the state before a save does not
    // depend on the code under test; a failed ASSERT here returns from Put only, not from the
    // test.
    void Put(const char* name, const QByteArray& bytes) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every entry of the folder, hidden ones too.
    QStringList Entries() const
    {
        // Hidden is needed because temporaries start with a dot; sorting by name lets tests
        // compare against literal lists.
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Finds a temporary of the form ".NAME.<tag>.tmp", the shape the later tests expect a save to
    // make; an empty string means there is none.
    QString TempOf(const char* name) const
    {
        for (const QString& e : Entries())
            if (e.startsWith(u'.' + QString::fromUtf8(name) + u'.') && e.endsWith(QStringLiteral(".tmp")))
                return dir_.filePath(e);
        return {};
    }
    QTemporaryDir dir_;
};

TEST_F(AtomicFile, WritesANewFileWithTheUsualPermissionsAndNothingBeside)
{
    // A fixed umask makes a new file's mode predictable: 0666 with 022 masked off gives the 0644
    // checked below; the runner's mask is put back after Commit.
    const mode_t mask = ::umask(022);
    TAtomicFile out(Path("new.TXT"));
    out.Write(QByteArrayView("hello "));
    out.Write(QByteArray(100000, 'x'));  // beyond the buffer: written directly
    out.Write(QByteArrayView("end"));
    EXPECT_FALSE(QFileInfo::exists(Path("new.TXT")));  // nothing under the name before Commit
    out.Commit();
    ::umask(mask);
    EXPECT_EQ(test::ReadFileBytes(Path("new.TXT")), QByteArray("hello ") + QByteArray(100000, 'x') + "end");
    // Only the final name is left: the temporary was renamed into place, not copied and left
    // behind.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("new.TXT")});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("new.TXT")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(AtomicFile, ReplacesAFileKeepingItsPermissions)
{
    Put("old.TXT", "old contents");
    // The replaced file keeps 0640 rather than the 0644 a new file would get from the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(Path("old.TXT")).constData(), 0640), 0);
    WriteFileAtomically(Path("old.TXT"), "new");
    EXPECT_EQ(test::ReadFileBytes(Path("old.TXT")), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("old.TXT")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("old.TXT")});
}

// A finished file (a spilled page store) takes the name by a link instead
// of a copy: the same bytes, the mode of a new or of the replaced file, and
// nothing beside; a device takes no link and gets the bytes written.
TEST_F(AtomicFile, TakesAFinishedFileWholeInsteadOfCopyingIt)
{
    const mode_t mask = ::umask(022);
    // Each row is either a new name or a name that already holds a file of a known mode.
    const struct {
        const char* what;
        const char* name;
        mode_t before;  // 0: no file there
        mode_t after;
    } cases[] = {
        {"a new file", "new.QRP", 0, 0644},
        {"a file replaced", "old.QRP", 0640, 0640},
    };
    // The finished file starts as 0600 in each pass; the expected modes are 0644 and 0640, so the
    // taken file does not keep the source's mode.
    for (const auto& c : cases) {
        Put("finished", "all the pages");
        ASSERT_EQ(::chmod(QFile::encodeName(Path("finished")).constData(), 0600), 0);
        if (c.before) {
            Put(c.name, "before");
            ASSERT_EQ(::chmod(QFile::encodeName(Path(c.name)).constData(), c.before), 0);
        }
        TAtomicFile out(Path(c.name));
        ASSERT_TRUE(out.TakeFile(Path("finished"))) << c.what;
        // 13 is the length of "all the pages"; Size reports the taken file without any Write.
        EXPECT_EQ(out.Size(), 13) << c.what;
        out.Commit();
        EXPECT_EQ(test::ReadFileBytes(Path(c.name)), QByteArray("all the pages")) << c.what;
        struct stat taken {
        }, source{};
        ASSERT_EQ(::stat(QFile::encodeName(Path(c.name)).constData(), &taken), 0);
        ASSERT_EQ(::stat(QFile::encodeName(Path("finished")).constData(), &source), 0);
        // The same inode means the name was linked to the finished file; since both names share
        // it, the mode checked here is also the source's mode.
        EXPECT_EQ(taken.st_ino, source.st_ino) << c.what << ": not copied";
        EXPECT_EQ(taken.st_mode & 0777, c.after) << c.what;
        // The source name stays after Commit; only the target name is added.
        EXPECT_EQ(Entries(), (QStringList{QStringLiteral("finished"), QString::fromUtf8(c.name)})) << c.what;
        // Both names are removed so the next case starts from an empty folder.
        QFile::remove(Path(c.name));
        QFile::remove(Path("finished"));
    }
    ::umask(mask);

    Put("finished", "all the pages");
    TAtomicFile device(QStringLiteral("/dev/null"));
    // A device cannot take a link, so TakeFile answers false and the caller writes the bytes
    // instead; /dev/null discards them.
    EXPECT_FALSE(device.TakeFile(Path("finished")));
    device.Write(QByteArrayView("written through"));
    device.Commit();
}

TEST_F(AtomicFile, AFileItsOwnerMadeReadOnlyIsNotReplaced)
{
    // A process running as root is not stopped by a 0444 mode, so the refusal cannot be seen
    // there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    Put("ro.TXT", "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(Path("ro.TXT")).constData(), 0444), 0);
    try {
        // The refusal comes from the constructor, before any byte is written.
        TAtomicFile out(Path("ro.TXT"));
        FAIL() << "a read-only file was opened for replacing";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create file \"%1\". Permission denied").arg(Path("ro.TXT")));
    }
    EXPECT_EQ(test::ReadFileBytes(Path("ro.TXT")), QByteArray("kept"));
}

TEST_F(AtomicFile, SeeksAndResizesInsideWhatItWrote)
{
    TAtomicFile out(Path("s.bin"));
    out.Write(QByteArrayView("0123456789"));
    // Traced: "0123456789" leaves Pos at 10; Seek(2) and "ab" give "01ab456789" at Pos 4;
    // Resize(8) cuts to "01ab4567"; writing at Size appends "Z".
    out.Seek(2);
    out.Write(QByteArrayView("ab"));
    EXPECT_EQ(out.Pos(), 4);
    out.Resize(8);
    EXPECT_EQ(out.Size(), 8);
    out.Seek(out.Size());
    out.Write(QByteArrayView("Z"));
    out.Commit();
    EXPECT_EQ(test::ReadFileBytes(Path("s.bin")), QByteArray("01ab4567Z"));
}

// Each step of a save can fail; each time the old file stays as it was, the
// temporary file goes, and the message names the file and the reason.
struct TFaultCase {
    const char* name;
    TFileStep step;
    int error;
    const char* message;
};

// Each row fails one step with one errno; message is the text the exception must contain, which
// for Create is the fixed prefix rather than the reason.
const TFaultCase kFaults[] = {
    {"TemporaryCannotBeCreated", TFileStep::Create, EACCES, "Cannot create file"},
    {"DiskFullWhileWriting", TFileStep::Write, ENOSPC, "No space left on device"},
    {"DiskFullWhenSyncing", TFileStep::Sync, ENOSPC, "No space left on device"},
    {"QuotaWhenSyncing", TFileStep::Sync, EDQUOT, "Disk quota exceeded"},
    {"RenameRefused", TFileStep::Rename, EACCES, "Permission denied"},
};

// Reuses the fixture's helpers while taking one kFaults row per test.
class AtomicFileFault : public AtomicFile, public ::testing::WithParamInterface<TFaultCase> {};

TEST_P(AtomicFileFault, KeepsTheOldFileAndRemovesItsTemporary)
{
    const TFaultCase& c = GetParam();
    Put("kept.CSV", "older contents");
    // Only the chosen step gets the errno; every other step gets 0 and goes ahead, so the failure
    // lands exactly there.
    TFileFaultScope fault([&](TFileStep step, const QString&, qint64) { return step == c.step ? c.error : 0; });
    try {
        TAtomicFile out(Path("kept.CSV"));
        // 200000 bytes is more than the buffer can hold, so the Write step is reached during Write
        // and not only at Commit.
        out.Write(QByteArray(200000, 'n'));
        out.Commit();
        FAIL() << "the save claimed success";
    } catch (const EStreamError& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.what();
        EXPECT_TRUE(e.Message().contains(Path("kept.CSV"))) << e.what();
    }
    EXPECT_EQ(test::ReadFileBytes(Path("kept.CSV")), QByteArray("older contents"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("kept.CSV")});
}

// The row's name becomes the test's name, so a failing step is named in the report.
INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<TFaultCase>& row) { return std::string(row.param.name); });

TEST_F(AtomicFile, AFullDiskFailsTheWriteAndEveryLaterOne)
{
    Put("full.TXT", "old");
    // The fault makes the disk report full once enough bytes have gone out; 2000 writes of 100
    // bytes are 200000 bytes, well past 70000.
    TFileFaultScope fault(DiskFullAfter(70000));
    TAtomicFile out(Path("full.TXT"));
    // Small writes gather in the buffer: the disk fills when it is written.
    bool failed = false;
    // The loop stops at the first failure so that the two checks below see the object after it
    // failed.
    for (int i = 0; i < 2000 && !failed; ++i) {
        try {
            out.Write(QByteArray(100, 'a'));
        } catch (const EWriteError& e) {
            failed = true;
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("No space left on device"))) << e.what();
        }
    }
    EXPECT_TRUE(failed);
    // After one failure the object stays failed: later writes and Commit throw too, and the old
    // file is kept.
    EXPECT_THROW(out.Write(QByteArrayView("more")), EWriteError);
    EXPECT_THROW(out.Commit(), EWriteError);
    EXPECT_EQ(test::ReadFileBytes(Path("full.TXT")), QByteArray("old"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("full.TXT")});
}

TEST_F(AtomicFile, WithoutCommitLeavesTheOldFile)
{
    Put("a.TXT", "old");
    {
        TAtomicFile out(Path("a.TXT"));
        out.Write(QByteArrayView("half a fi"));
        // While a save is open its temporary exists; leaving the scope without Commit must remove
        // it.
        EXPECT_FALSE(TempOf("a.TXT").isEmpty());
    }
    EXPECT_EQ(test::ReadFileBytes(Path("a.TXT")), QByteArray("old"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("a.TXT")});
}

TEST_F(AtomicFile, OneRenameReplacesTheFileAfterTheBackup)
{
    // Whatever happens before the rename, the name holds the old file.
    Put("r.LMT", "old report");
    // Both values are taken inside the Rename step, so they show the folder just before the new
    // file takes the name.
    QByteArray seenAtRename;
    bool backupSeen = false;
    TFileFaultScope watch([&](TFileStep step, const QString&, qint64) {
        if (step == TFileStep::Rename) {
            seenAtRename = test::ReadFileBytes(Path("r.LMT"));
            backupSeen = QFileInfo::exists(Path("r.~LM"));
        }
        return 0;
    });
    TAtomicFile::Options options;
    QString backedUp;
    // beforeReplace receives the target's path and runs before the rename, so the backup holds the
    // old contents.
    options.beforeReplace = [&](const QString& target) {
        backedUp = target;
        // LinkOrCopyFile answers an empty string on success and the reason text on failure, as the
        // second check in the next test shows.
        EXPECT_EQ(LinkOrCopyFile(target, Path("r.~LM")), QString());
    };
    WriteFileAtomically(Path("r.LMT"), "new report", options);
    EXPECT_EQ(backedUp, Path("r.LMT"));
    EXPECT_EQ(seenAtRename, QByteArray("old report"));
    EXPECT_TRUE(backupSeen);
    EXPECT_EQ(test::ReadFileBytes(Path("r.LMT")), QByteArray("new report"));
    EXPECT_EQ(test::ReadFileBytes(Path("r.~LM")), QByteArray("old report"));
}

TEST_F(AtomicFile, LinkOrCopyReplacesAnOlderBackup)
{
    Put("f.LMR", "current");
    Put("f.~LM", "much older");
    // An existing backup is overwritten with the current contents.
    EXPECT_EQ(LinkOrCopyFile(Path("f.LMR"), Path("f.~LM")), QString());
    EXPECT_EQ(test::ReadFileBytes(Path("f.~LM")), QByteArray("current"));
    // A backup that cannot be made says why.
    TFileFaultScope fault([](TFileStep step, const QString&, qint64) { return step == TFileStep::Backup ? EROFS : 0; });
    EXPECT_EQ(LinkOrCopyFile(Path("f.LMR"), Path("f.~LM")), QStringLiteral("Read-only file system"));
}

// Outputs that are not regular files: never replaced by one.
TEST_F(AtomicFile, WritesThroughAFifo)
{
    const QByteArray fifo = QFile::encodeName(Path("pipe"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO for writing waits for a reader, so the reader runs on its own thread and is
    // joined only after the writer has closed.
    std::thread reader([&] {
        QFile in(Path("pipe"));
        if (in.open(QIODevice::ReadOnly))
            received = in.readAll();
    });
    {
        TAtomicFile out(Path("pipe"));
        EXPECT_TRUE(out.WritesThrough());
        out.Write(QByteArrayView("through the pipe"));
        out.Commit();
    }
    reader.join();
    EXPECT_EQ(received, QByteArray("through the pipe"));
    struct stat st {};
    // lstat looks at the name itself: it is still a FIFO, not a regular file put in its place.
    ASSERT_EQ(::lstat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("pipe")});
}

TEST_F(AtomicFile, WritesThroughACharacterDeviceBehindALink)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), Path("null.LMT")));
    TAtomicFile out(Path("null.LMT"));
    EXPECT_TRUE(out.WritesThrough());
    // The link is followed: the target name is the device, while the link itself is left as it
    // was.
    EXPECT_EQ(out.TargetName(), QStringLiteral("/dev/null"));
    out.Write(QByteArrayView("gone"));
    out.Commit();
    EXPECT_TRUE(QFileInfo(Path("null.LMT")).isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("null.LMT")});
}

TEST_F(AtomicFile, RefusesAFolder)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
    try {
        TAtomicFile out(Path("sub"));
        FAIL() << "a folder was opened as a file";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create file \"%1\". It is a folder").arg(Path("sub")));
    }
}

TEST_F(AtomicFile, ALinkStaysALinkAndItsTargetIsReplaced)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("real")));
    Put("real/data.TXT", "old");
    ASSERT_TRUE(QFile::link(QStringLiteral("real/data.TXT"), Path("link.TXT")));
    // The save follows the link and replaces real/data.TXT; the link name keeps pointing there.
    WriteFileAtomically(Path("link.TXT"), "new");
    EXPECT_TRUE(QFileInfo(Path("link.TXT")).isSymLink());
    EXPECT_EQ(test::ReadFileBytes(Path("real/data.TXT")), QByteArray("new"));
}

TEST_F(AtomicFile, ADanglingLinkGetsItsFileAndAFailureLeavesTheLink)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("made.TXT"), Path("dangling.TXT")));
    {
        // A Sync failure comes after the temporary was written, so the checks below show that it
        // and the link's new target are both gone.
        TFileFaultScope fault([](TFileStep step, const QString&, qint64) { return step == TFileStep::Sync ? EIO : 0; });
        EXPECT_THROW(WriteFileAtomically(Path("dangling.TXT"), "x"), EWriteError);
    }
    EXPECT_TRUE(QFileInfo(Path("dangling.TXT")).isSymLink());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("dangling.TXT")});
    // The second save creates made.TXT through the dangling link.
    WriteFileAtomically(Path("dangling.TXT"), "now there");
    EXPECT_TRUE(QFileInfo(Path("dangling.TXT")).isSymLink());
    EXPECT_EQ(test::ReadFileBytes(Path("made.TXT")), QByteArray("now there"));
}

// Clean-up removes the temporary file this object made, nothing else.
TEST_F(AtomicFile, CancelLeavesAFileThatTookTheTemporaryName)
{
    Put("other", "another process's file");
    {
        TAtomicFile out(Path("c.TXT"));
        const QString temp = TempOf("c.TXT");
        ASSERT_FALSE(temp.isEmpty());
        // Another file now stands under the temporary's name; Cancel leaves it, so removal does
        // not go by the name alone.
        ASSERT_EQ(::rename(QFile::encodeName(Path("other")).constData(), QFile::encodeName(temp).constData()), 0);
        out.Cancel();
        EXPECT_EQ(test::ReadFileBytes(temp), QByteArray("another process's file"));
    }
}

// A temporary file left by a killed save goes with the next save of that
// file; one that a live writer holds, a young one, and look-alikes stay.
TEST_F(AtomicFile, RemovesOnlyLeftoversOfKilledSaves)
{
    const auto age = [&](const char* name) {
        // Both times are set far in the past so the file counts as old enough to be a leftover.
        const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(Path(name)).constData(), old), 0);
    };
    Put(".k.TXT.AbC123.tmp", "left by a killed save");
    age(".k.TXT.AbC123.tmp");
    Put(".k.TXT.Held99.tmp", "a live writer's");
    age(".k.TXT.Held99.tmp");
    Put(".k.TXT.Young1.tmp", "just made");
    // Its tag has eight characters where the others have six, so it is not taken for a save's
    // temporary.
    Put(".k.TXT.toolong7.tmp", "not ours");
    age(".k.TXT.toolong7.tmp");
    Put(".other.TXT.AbC123.tmp", "another file's");
    age(".other.TXT.AbC123.tmp");
    // A lock held on its own descriptor stands for a live writer; the save must see it and leave
    // the file.
    const int held = ::open(QFile::encodeName(Path(".k.TXT.Held99.tmp")).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    WriteFileAtomically(Path("k.TXT"), "saved");
    ::close(held);
    // Of the five files made, only the old, unheld ".k.TXT.AbC123.tmp" is gone.
    EXPECT_EQ(Entries(),
              (QStringList{QStringLiteral(".k.TXT.Held99.tmp"), QStringLiteral(".k.TXT.Young1.tmp"),
                           QStringLiteral(".k.TXT.toolong7.tmp"), QStringLiteral(".other.TXT.AbC123.tmp"),
                           QStringLiteral("k.TXT")}));
}

// Leftovers are found by the encoded name, also beyond ASCII.
TEST_F(AtomicFile, RemovesLeftoversOfANonAsciiName)
{
    const QString leftover = QStringLiteral(".Pr\u00fcfung \u2013 \u00e9t\u00e9.TXT.AbC123.tmp");
    // It differs from leftover only in its last accented letter, so a match must compare the whole
    // encoded name.
    const QString lookAlike = QStringLiteral(".Pr\u00fcfung \u2013 \u00e9t\u00e8.TXT.AbC123.tmp");
    for (const QString& name : {leftover, lookAlike}) {
        Put(name.toUtf8().constData(), "left by a killed save");
        const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(Path(name.toUtf8().constData())).constData(), old), 0);
    }
    WriteFileAtomically(Path(QStringLiteral("Pr\u00fcfung \u2013 \u00e9t\u00e9.TXT").toUtf8().constData()), "saved");
    EXPECT_EQ(Entries(), (QStringList{lookAlike, QStringLiteral("Pr\u00fcfung \u2013 \u00e9t\u00e9.TXT")}));
}

TEST_F(AtomicFile, TheDeviceKeepsItsWriteErrorForCommit)
{
    Put("pdf.PDF", "old");
    TFileFaultScope fault(DiskFullAfter(10));
    TAtomicFile out(Path("pdf.PDF"));
    // Device gives a QIODevice view of the same save for code that writes through Qt.
    QIODevice* device = out.Device();
    // The QIODevice write reports failure as -1 with the reason in errorString; Commit then throws
    // that same error and the old file stays.
    EXPECT_EQ(device->write(QByteArray(200000, 'p')), -1);
    EXPECT_TRUE(device->errorString().contains(QStringLiteral("No space left on device")));
    EXPECT_THROW(out.Commit(), EWriteError);
    EXPECT_EQ(test::ReadFileBytes(Path("pdf.PDF")), QByteArray("old"));
}

}  // namespace
}  // namespace lum
