// A set of files is committed as a set: nothing under a final name changes
// before Commit, a failure or a kill at any step leaves every old file, a
// name that is a link, FIFO, device or folder is refused, and the leftovers
// of a killed set are found by one folder scan per folder, not one per file.
#include "framework/core/atomic_file_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace lum {
namespace {

class AtomicFileSet : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void Put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Get(const QString& name) const
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every entry of the folder, hidden ones too.
    QStringList Entries() const
    {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Old pages 1 and 2 of "rep", each saying which it is.
    void OldPages() const
    {
        Put(QStringLiteral("rep0001.gif"), "old 1");
        Put(QStringLiteral("rep0002.gif"), "old 2");
    }
    void ExpectOldPages() const
    {
        EXPECT_EQ(Get(QStringLiteral("rep0001.gif")), "old 1");
        EXPECT_EQ(Get(QStringLiteral("rep0002.gif")), "old 2");
    }
    static void Age(const QString& path)
    {
        const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), old), 0);
    }
    QTemporaryDir dir_;
};

TEST_F(AtomicFileSet, NoNameChangesBeforeCommitAndEveryNameAfter)
{
    OldPages();
    ::chmod(QFile::encodeName(Path(QStringLiteral("rep0002.gif"))).constData(), 0640);
    TAtomicFileSet set(Path(QStringLiteral("rep.gif")));
    set.Write(Path(QStringLiteral("rep0001.gif")), "new 1");
    set.Write(Path(QStringLiteral("rep0002.gif")), "new 2 first draft");
    set.Write(Path(QStringLiteral("rep0002.gif")), "new 2");  // written again: the last bytes count
    set.Write(Path(QStringLiteral("rep0003.gif")), "new 3");
    set.Append(Path(QStringLiteral("rep0003.gif")), " and its tail");
    ExpectOldPages();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("rep0003.gif"))));
    set.Commit();
    EXPECT_EQ(Get(QStringLiteral("rep0001.gif")), "new 1");
    EXPECT_EQ(Get(QStringLiteral("rep0002.gif")), "new 2");
    EXPECT_EQ(Get(QStringLiteral("rep0003.gif")), "new 3 and its tail");
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("rep0002.gif"))).permissions() & 0x0777, QFile::Permissions(0x0640));
    EXPECT_EQ(Entries(), (QStringList{"rep0001.gif", "rep0002.gif", "rep0003.gif"}));
    EXPECT_EQ(set.Files(), (QStringList{Path("rep0001.gif"), Path("rep0002.gif"), Path("rep0003.gif")}));
}

// A name that is not a regular file or a free name is refused before any
// byte goes under a final name; what stands there stays as it was.
TEST_F(AtomicFileSet, RefusesLinksFifosDevicesAndFolders)
{
    struct Case {
        const char* name;
        std::function<void(const QString& page2)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a link to the database",
         [&](const QString& page2) {
             Put(QStringLiteral("data.db"), "the database");
             ASSERT_EQ(::symlink("data.db", QFile::encodeName(page2).constData()), 0);
         },
         "It is a symbolic link"},
        {"a link leading nowhere",
         [](const QString& page2) { ASSERT_EQ(::symlink("nowhere.db", QFile::encodeName(page2).constData()), 0); },
         "It is a symbolic link"},
        {"a FIFO", [](const QString& page2) { ASSERT_EQ(::mkfifo(QFile::encodeName(page2).constData(), 0600), 0); },
         "It is not a regular file"},
        {"a folder", [](const QString& page2) { ASSERT_TRUE(QDir().mkdir(page2)); }, "It is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir_.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir_.path()));
        Put(QStringLiteral("rep0001.gif"), "old 1");
        const QString page2 = Path(QStringLiteral("rep0002.gif"));
        c.make(page2);
        const QStringList before = Entries();
        TAtomicFileSet set(Path(QStringLiteral("rep.gif")));
        set.Write(Path(QStringLiteral("rep0001.gif")), "new 1");
        try {
            set.Write(page2, "new 2");
            ADD_FAILURE() << "the name was taken";
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"%1\". %2").arg(page2, c.reason)))
                << e.Message().toStdString();
        }
        EXPECT_THROW(set.Commit(), EWriteError);
        EXPECT_EQ(Get(QStringLiteral("rep0001.gif")), "old 1");
        EXPECT_EQ(Entries(), before);
        if (QFileInfo::exists(Path(QStringLiteral("data.db")))) {
            EXPECT_EQ(Get(QStringLiteral("data.db")), "the database");
        }
    }
}

// The run's own name stands for where the pages go: a device there means
// no set (no /dev/null0001.gif in /dev).
TEST_F(AtomicFileSet, ASetIsNeverMadeBesideADevice)
{
    for (const char* device : {"/dev/null", "/dev/zero"}) {
        SCOPED_TRACE(device);
        EXPECT_THROW(TAtomicFileSet{QString::fromLatin1(device)}, EFCreateError);
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dev/null0001.gif")));
}

TEST_F(AtomicFileSet, TheOutputCheckRefusesANameBeforeItIsWritten)
{
    OldPages();
    const TOutputCheckScope check([](const QString& name) {
        if (name.endsWith(QLatin1String("0002.gif")))
            throw EFCreateError(QStringLiteral("it is the report's database"));
    });
    TAtomicFileSet set(Path(QStringLiteral("rep.gif")));
    set.Write(Path(QStringLiteral("rep0001.gif")), "new 1");
    EXPECT_THROW(set.Write(Path(QStringLiteral("rep0002.gif")), "new 2"), EFCreateError);
    set.Cancel();
    ExpectOldPages();
    EXPECT_EQ(Entries(), (QStringList{"rep0001.gif", "rep0002.gif"}));
}

// A failure at any step of any file leaves every old file and nothing new;
// a rename that fails halfway puts back the files renamed before it.
TEST_F(AtomicFileSet, AFailureAtAnyStepLeavesEveryOldFile)
{
    struct Case {
        const char* name;
        TFileStep step;
        const char* page;
        int error;
    };
    const Case cases[] = {
        {"disk full at page 2", TFileStep::Write, "rep0002.gif", ENOSPC},
        {"no room for page 3's file", TFileStep::Create, "rep0003.gif", EDQUOT},
        {"the sync fails", TFileStep::Sync, "rep0002.gif", EIO},
        {"page 2's rename fails after page 1's", TFileStep::Rename, "rep0002.gif", EIO},
        {"page 3's rename fails after two", TFileStep::Rename, "rep0003.gif", EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir_.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir_.path()));
        OldPages();
        const TFileFaultScope faults([&c](TFileStep step, const QString& target, qint64) {
            return step == c.step && target.endsWith(QLatin1String(c.page)) ? c.error : 0;
        });
        TAtomicFileSet set(Path(QStringLiteral("rep.gif")));
        try {
            for (int page = 1; page <= 3; ++page)
                set.Write(Path(QStringLiteral("rep%1.gif").arg(page, 4, 10, QLatin1Char('0'))),
                          QByteArray("new ") + QByteArray::number(page));
            set.Commit();
            ADD_FAILURE() << "the set was committed";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().endsWith(SystemReason(c.error))) << e.Message().toStdString();
        }
        ExpectOldPages();
        EXPECT_EQ(Entries(), (QStringList{"rep0001.gif", "rep0002.gif"}));
    }
}

// Leftovers are looked for once per folder the set writes into, however
// many files go there.
TEST_F(AtomicFileSet, OneFolderScanForAnyNumberOfFiles)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("pics")));
    QStringList scanned;
    const TFileFaultScope count([&scanned](TFileStep step, const QString& target, qint64) {
        if (step == TFileStep::Scan)
            scanned << target;
        return 0;
    });
    TAtomicFileSet set(Path(QStringLiteral("rep.htm")));
    for (int page = 1; page <= 200; ++page) {
        set.Write(Path(QStringLiteral("rep%1.htm").arg(page)), "page");
        set.Write(Path(QStringLiteral("pics/rep_I%1.jpg").arg(page)), "picture");
    }
    set.Commit();
    EXPECT_EQ(scanned, (QStringList{dir_.path(), Path(QStringLiteral("pics"))}));
    EXPECT_EQ(QDir(Path(QStringLiteral("pics"))).entryList(QDir::Files | QDir::Hidden).size(), 200);
}

// A set killed while it writes leaves the old files and its work folder;
// the next set in that folder removes the folder once no one holds it.
TEST_F(AtomicFileSet, AKilledSetLeavesTheOldFilesAndTheNextSetItsLeftovers)
{
    OldPages();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const TFileFaultScope kill([](TFileStep step, const QString& target, qint64) {
            if (step == TFileStep::Write && target.endsWith(QLatin1String("rep0002.gif")))
                ::raise(SIGKILL);
            return 0;
        });
        TAtomicFileSet set(Path(QStringLiteral("rep.gif")));
        set.Write(Path(QStringLiteral("rep0001.gif")), "new 1");
        set.Write(Path(QStringLiteral("rep0002.gif")), "new 2");
        set.Commit();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ExpectOldPages();
    QStringList left = Entries().filter(QStringLiteral(".rep.gif."));
    ASSERT_EQ(left.size(), 1);
    const QString leftover = Path(left[0]);

    // A young work folder may be a set that has just begun: it stays.
    {
        TAtomicFileSet set(Path(QStringLiteral("rep.gif")));
        set.Write(Path(QStringLiteral("rep0001.gif")), "new 1");
        set.Commit();
    }
    EXPECT_TRUE(QFileInfo(leftover).isDir());
    Age(leftover);
    // One that a live set holds stays too.
    const int held = ::open(QFile::encodeName(leftover).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    {
        TAtomicFileSet set(Path(QStringLiteral("rep.gif")));
        set.Write(Path(QStringLiteral("rep0001.gif")), "new 1");
        set.Commit();
    }
    EXPECT_TRUE(QFileInfo(leftover).isDir());
    ::close(held);
    {
        TAtomicFileSet set(Path(QStringLiteral("rep.gif")));
        set.Write(Path(QStringLiteral("rep0002.gif")), "new 2");
        set.Commit();
    }
    EXPECT_EQ(Entries(), (QStringList{"rep0001.gif", "rep0002.gif"}));
    EXPECT_EQ(Get(QStringLiteral("rep0002.gif")), "new 2");
}

// While a set puts its files in place it holds its folders locked, so a
// second set for the same names waits and one whole set wins.
TEST_F(AtomicFileSet, TheFolderIsLockedWhileTheFilesTakeTheirNames)
{
    OldPages();
    QList<bool> lockedAtRename;
    const TFileFaultScope look([&](TFileStep step, const QString&, qint64) {
        if (step == TFileStep::Rename) {
            const int fd = ::open(QFile::encodeName(dir_.path()).constData(), O_RDONLY | O_DIRECTORY);
            const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
            lockedAtRename << !free;
        }
        return 0;
    });
    TAtomicFileSet set(Path(QStringLiteral("rep.gif")));
    set.Write(Path(QStringLiteral("rep0001.gif")), "new 1");
    set.Write(Path(QStringLiteral("rep0002.gif")), "new 2");
    set.Commit();
    EXPECT_EQ(lockedAtRename, (QList<bool>{true, true}));
    const int fd = ::open(QFile::encodeName(dir_.path()).constData(), O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // and free after
    ::close(fd);
}

TEST_F(AtomicFileSet, AFolderItMadeGoesWithoutCommitAndALinkedFolderIsRefused)
{
    {
        TAtomicFileSet set(Path(QStringLiteral("rep.htm")));
        set.MakeFolder(Path(QStringLiteral("a/b")));
        set.Write(Path(QStringLiteral("a/b/pic.jpg")), "picture");
        EXPECT_TRUE(QFileInfo(Path(QStringLiteral("a/b"))).isDir());
    }
    EXPECT_EQ(Entries(), QStringList{});
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("elsewhere")));
    ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(Path(QStringLiteral("pics"))).constData()), 0);
    TAtomicFileSet set(Path(QStringLiteral("rep.htm")));
    EXPECT_THROW(set.MakeFolder(Path(QStringLiteral("pics"))), EFCreateError);
}

}  // namespace
}  // namespace lum
