/*
 * Tests the path helpers that split a path into folder, name and extension, the mapping of old
 * drive and backslash names, canonical path resolution, the data file search over the executable
 * folder and the user data folder, and the life of a temporary file. The split tests compare pure
 * string results. The search and canonical tests build real files in temporary folders, and the
 * search fixture resets the executable path and the user folder around each test, so earlier tests
 * leave nothing behind.
 */
#include "framework/system/paths.h"
#include "framework/system/temp_file.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

// One row of expected results for one input path; each field is the exact string the matching
// helper must return, and changedToIni is the result of ChangeFileExt with ".INI".
struct PathCase {
    const char* path;
    const char* filePath;
    const char* fileDir;
    const char* fileName;
    const char* ext;
    const char* baseName;
    const char* changedToIni;
};

class PathHelpers : public ::testing::TestWithParam<PathCase> {};

// The file path keeps the trailing delimiter and the directory drops it, except at the root:
// "/top" gives "/" for both. The extension is taken from the last dot of the name only, so
// "x.tar.gz" gives ".gz" and base "x.tar", and "name." gives "." and base "name".
TEST_P(PathHelpers, SplitTheLastElement)
{
    const PathCase& c = GetParam();
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(ExtractFilePath(path), QString::fromUtf8(c.filePath));
    EXPECT_EQ(ExtractFileDir(path), QString::fromUtf8(c.fileDir));
    EXPECT_EQ(ExtractFileName(path), QString::fromUtf8(c.fileName));
    EXPECT_EQ(ExtractFileExt(path), QString::fromUtf8(c.ext));
    EXPECT_EQ(ExtractBaseName(path), QString::fromUtf8(c.baseName));
    EXPECT_EQ(ChangeFileExt(path, QStringLiteral(".INI")), QString::fromUtf8(c.changedToIni));
}

// Each case is named after its path field.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathHelpers,
    ::testing::Values(
        PathCase{"/usr/bin/qrlumeno", "/usr/bin/", "/usr/bin", "qrlumeno", "", "qrlumeno", "/usr/bin/qrlumeno.INI"},
        PathCase{"/d/Report.LMR", "/d/", "/d", "Report.LMR", ".LMR", "Report", "/d/Report.INI"},
        PathCase{"/a.b/c", "/a.b/", "/a.b", "c", "", "c", "/a.b/c.INI"},  // a dot in a folder is no extension
        PathCase{"x.tar.gz", "", "", "x.tar.gz", ".gz", "x.tar", "x.tar.INI"},
        PathCase{"/top", "/", "/", "top", "", "top", "/top.INI"},
        PathCase{"/d/", "/d/", "/d", "", "", "", "/d/.INI"},
        PathCase{"name.", "", "", "name.", ".", "name", "name.INI"}),
    test::NamedBy(&PathCase::path));

// An empty new extension strips the old one, and adding a trailing delimiter to a path that
// already has one leaves it unchanged.
TEST(PathHelpers, ChangeFileExtCanRemoveTheExtension)
{
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/d/a.LMR"), QString()), QStringLiteral("/d/a"));
    EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("/d")), QStringLiteral("/d/"));
    EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("/d/")), QStringLiteral("/d/"));
}

// A leading dot is ignored as well as case, so ".lmr" and "LMR" count as the same extension.
TEST(PathHelpers, ExtensionsCompareWithoutRegardToCase)
{
    EXPECT_TRUE(SameFileExt(QStringLiteral(".lmr"), QStringLiteral("LMR")));
    EXPECT_TRUE(SameFileExt(QStringLiteral(".Qrp"), QStringLiteral(".QRP")));
    EXPECT_FALSE(SameFileExt(QStringLiteral(".LMR"), QStringLiteral(".LMT")));
}

// Backslash folders, a bare drive prefix like "C:" and slash folders are all stripped; a name with
// no folder comes back as it is.
TEST(PathHelpers, LegacyNamesKeepTheirFilePart)
{
    EXPECT_EQ(LegacyFileName(QStringLiteral("C:\\DATA\\X.LMD")), QStringLiteral("X.LMD"));
    EXPECT_EQ(LegacyFileName(QStringLiteral("C:X.LMD")), QStringLiteral("X.LMD"));
    EXPECT_EQ(LegacyFileName(QStringLiteral("/home/u/x.lmd")), QStringLiteral("x.lmd"));
    EXPECT_EQ(LegacyFileName(QStringLiteral("plain.lmd")), QStringLiteral("plain.lmd"));
}

// Recent lists and open forms compare paths in this one spelling: a file
// reached through a link or a relative name is the same file, two names
// that differ only in case are two files.
TEST(PathHelpers, CanonicalPathsFollowLinksAndKeepCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The temporary folder may itself sit behind a link, so expected paths are built from its
    // canonical spelling to match what CanonicalPath returns.
    const QString real = QDir(dir.path()).canonicalPath();
    const QString report = real + QStringLiteral("/Report.lmt");
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(report, real + QStringLiteral("/link.lmt")));
    ASSERT_TRUE(QDir(real).mkdir(QStringLiteral("sub")));

    EXPECT_EQ(CanonicalPath(real + QStringLiteral("/link.lmt")), report);
    EXPECT_EQ(CanonicalPath(real + QStringLiteral("/sub/../Report.lmt")), report);
    // No file named REPORT.lmt exists, so on a case-sensitive file system the name must not
    // resolve to Report.lmt.
    EXPECT_EQ(CanonicalPath(real + QStringLiteral("/REPORT.lmt")), real + QStringLiteral("/REPORT.lmt"))
        << "a name that does not exist is cleaned, never folded onto another file";
    EXPECT_EQ(CanonicalPath(real + QStringLiteral("/sub/./gone.lmt")), real + QStringLiteral("/sub/gone.lmt"));
    const QString here = QDir::currentPath();
    // A relative name resolves against the current folder; the old folder is restored right after
    // so later tests are unaffected even if the expectation fails.
    ASSERT_TRUE(QDir::setCurrent(real));
    EXPECT_EQ(CanonicalPath(QStringLiteral("Report.lmt")), report);
    QDir::setCurrent(here);
    // An empty path gives an empty result rather than the current folder.
    EXPECT_EQ(CanonicalPath(QString()), QString());
}

// The executable's folder is replaced by a temporary one; the data folders
// are the test program's private XDG folders.
class DataSearchTest : public ::testing::Test {
protected:
    // The executable path points into a fresh temporary bin folder, so ExecutableName,
    // ProgramFileName and the first search folder all derive from it. The user folder is cleared
    // first so no file left by another test can satisfy a search.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(exeDir_.path() + QStringLiteral("/bin")));
        SetExecutablePath(exeDir_.path() + QStringLiteral("/bin/qrlumeno"));
        userDir_ = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/qrlumeno");
        QDir(userDir_).removeRecursively();
    }
    // Clearing the executable path keeps the temporary folder from leaking into later tests.
    void TearDown() override
    {
        SetExecutablePath(QString());
        QDir(userDir_).removeRecursively();
    }
    // Creates any missing parent folders before writing; the ASSERT inside returns only from this
    // helper, not from the calling test.
    static void Touch(const QString& path, const QByteArray& content = "x")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QTemporaryDir exeDir_;
    QString userDir_;
};

// Only the first two search folders are checked; any further ones are left open. The user file is
// found while it is the only copy, and a copy beside the executable wins once it exists because
// that folder is searched first.
TEST_F(DataSearchTest, SearchesTheExecutableFolderThenTheUserDataFolder)
{
    const QStringList dirs = DataSearchDirs();
    ASSERT_GE(dirs.size(), 3);
    EXPECT_EQ(dirs[0], exeDir_.path() + QStringLiteral("/bin"));
    EXPECT_EQ(dirs[1], userDir_);
    EXPECT_EQ(ExecutableName(), QStringLiteral("qrlumeno"));
    EXPECT_EQ(ProgramFileName(QStringLiteral(".INI")), QStringLiteral("qrlumeno.INI"));

    Touch(userDir_ + QStringLiteral("/qrlumeno.ETI"), "user");
    EXPECT_EQ(FindDataFile(QStringLiteral("qrlumeno.ETI")), userDir_ + QStringLiteral("/qrlumeno.ETI"));
    Touch(exeDir_.path() + QStringLiteral("/bin/qrlumeno.ETI"), "beside");
    EXPECT_EQ(FindDataFile(QStringLiteral("qrlumeno.ETI")), exeDir_.path() + QStringLiteral("/bin/qrlumeno.ETI"));
    EXPECT_EQ(FindDataFile(QStringLiteral("missing.ETI")), QString());
}

// A name differing only in case is found and returned in its on-disk spelling; once an exact match
// exists it is preferred.
TEST_F(DataSearchTest, FileNamesMatchWithoutRegardToCaseExactFirst)
{
    const QString bin = exeDir_.path() + QStringLiteral("/bin");
    Touch(bin + QStringLiteral("/Layout.LNG"));
    EXPECT_EQ(FindDataFile(QStringLiteral("layout.lng")), bin + QStringLiteral("/Layout.LNG"));
    Touch(bin + QStringLiteral("/layout.lng"));
    EXPECT_EQ(FindDataFile(QStringLiteral("layout.lng")), bin + QStringLiteral("/layout.lng"));
    EXPECT_EQ(FindFileInDir(bin, QStringLiteral("../bin/Layout.LNG")), QString());  // names only
}

// With nothing found the user data path is returned and its folder is created; a case-variant
// beside the executable counts as found and is returned instead.
TEST_F(DataSearchTest, FilesToWriteGoToTheUserDataFolderUnlessFound)
{
    EXPECT_EQ(DataFileForWriting(QStringLiteral("qrlumeno.ETI")), userDir_ + QStringLiteral("/qrlumeno.ETI"));
    EXPECT_TRUE(QFileInfo(userDir_).isDir());
    Touch(exeDir_.path() + QStringLiteral("/bin/QRLUMENO.eti"));
    EXPECT_EQ(DataFileForWriting(QStringLiteral("qrlumeno.ETI")), exeDir_.path() + QStringLiteral("/bin/QRLUMENO.eti"));
}

// Close both closes the device and deletes the file, so FileName stays set while the file is gone.
// The second file must get a different name from the first, and the temporary folder follows the
// TMPDIR variable with a trailing slash.
TEST(TempFileTest, LivesInTheTemporaryFolderWithItsPrefixUntilClosed)
{
    QString name;
    {
        TTempFile file(QStringLiteral("QRP"));
        name = file.FileName();
        EXPECT_TRUE(ExtractFileName(name).startsWith(QStringLiteral("QRP")));
        EXPECT_EQ(ExtractFilePath(name), TempDirectory());
        ASSERT_NE(file.Device(), nullptr);
        EXPECT_EQ(file.Device()->write("page"), 4);
        file.Device()->flush();
        EXPECT_EQ(QFileInfo(name).size(), 4);
        file.Close();
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.Device(), nullptr);
        EXPECT_FALSE(QFile::exists(name));
    }
    TTempFile other(QStringLiteral("RTF"), QStringLiteral(".rtf"));
    EXPECT_TRUE(other.FileName().endsWith(QStringLiteral(".rtf")));
    const QString otherName = other.FileName();
    EXPECT_NE(otherName, name);
    EXPECT_EQ(TempDirectory(), qEnvironmentVariable("TMPDIR") + u'/');
}

// Destruction alone removes the file, without Close.
TEST(TempFileTest, IsRemovedWhenDestroyed)
{
    QString name;
    {
        TTempFile file(QStringLiteral("QRP"));
        name = file.FileName();
        EXPECT_TRUE(QFile::exists(name));
    }
    EXPECT_FALSE(QFile::exists(name));
}

TEST(TempFileTest, AnUnwritableFolderRaises)
{
    // A prefix naming folders that do not exist makes creation fail with EFCreateError.
    EXPECT_THROW(TTempFile(QStringLiteral("no/such/folder/QRP")), EFCreateError);
}

}  // namespace
}  // namespace lum
