/*
 * Checks the stream behaviour other code builds on. Read returns a short count at the end, while
 * ReadBuffer, ReadBytes and CopyFrom throw EReadError when too few bytes remain. Memory streams
 * grow with zero fill and check seeks; file streams truncate on create, refuse writes when
 * read-only and name the missing file in open errors. Each file test works in its own
 * QTemporaryDir.
 */
#include "test_printers.h"
#include "framework/core/exceptions.h"
#include "framework/streams/stream.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(MemoryStream, ReadsShortAtTheEndAndReadBufferRefusesAShortRead)
{
    TMemoryStream s(QByteArray("abcdef"));
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 4), 4);
    EXPECT_EQ(s.Read(buf, 4), 2);  // only two were left
    EXPECT_EQ(QByteArray(buf, 2), "ef");
    EXPECT_EQ(s.Read(buf, 4), 0);
    s.SetPosition(3);
    // From position 3 only three bytes remain, so a four-byte ReadBuffer throws instead of
    // returning short.
    EXPECT_THROW(s.ReadBuffer(buf, 4), EReadError);
    s.SetPosition(3);
    EXPECT_THROW(s.ReadBytes(1000000000), EReadError);  // refused before allocating
}

TEST(MemoryStream, WritesPastTheEndGrowAndSeeksAreChecked)
{
    TMemoryStream s;
    s.WriteBytes("abc");
    // Seeking past the three-byte end is allowed; the write at 5 fills the gap with zeros.
    s.Seek(5, TSeekOrigin::soBeginning);
    s.WriteBytes("z");
    EXPECT_EQ(s.Bytes(), QByteArray("abc\0\0z", 6));
    // Size is 6, so -2 from the end lands on 4, and +1 from there on 5.
    EXPECT_EQ(s.Seek(-2, TSeekOrigin::soEnd), 4);
    EXPECT_EQ(s.Seek(1, TSeekOrigin::soCurrent), 5);
    EXPECT_THROW(s.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
    // Shrinking below the position, which was 5, pulls the position back to the new end.
    s.SetSize(2);
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(s.Bytes(), "ab");
}

TEST(MemoryStream, CopyFromWithZeroCountTakesTheWholeSource)
{
    TMemoryStream source(QByteArray("0123456789"));
    source.SetPosition(7);
    TMemoryStream target;
    // A count of 0 copies from the start regardless of the source position 7, and returns the full
    // size of 10.
    EXPECT_EQ(target.CopyFrom(source, 0), 10);
    EXPECT_EQ(target.Bytes(), "0123456789");
    source.SetPosition(2);
    TMemoryStream part;
    // A non-zero count copies from the current position, here bytes 2 to 4.
    part.CopyFrom(source, 3);
    EXPECT_EQ(part.Bytes(), "234");
    // The source now sits at 5 with five bytes left, so asking for 100 throws.
    EXPECT_THROW(part.CopyFrom(source, 100), EReadError);
}

class FileStreamTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
};

TEST_F(FileStreamTest, CreateTruncatesAndOpenReadReportsShortReads)
{
    {
        TFileStream out(Path("a.bin"), TFileMode::fmCreate);
        out.WriteBytes("hello world");
    }
    {
        // fmCreate on an existing file truncates it, so only "hey" remains of the eleven bytes
        // written before.
        TFileStream out(Path("a.bin"), TFileMode::fmCreate);
        out.WriteBytes("hey");
    }
    TFileStream in(Path("a.bin"), TFileMode::fmOpenRead);
    EXPECT_EQ(in.Size(), 3);
    char buf[10] = {};
    EXPECT_EQ(in.Read(buf, 10), 3);
    EXPECT_EQ(QByteArray(buf, 3), "hey");
    in.SetPosition(1);
    EXPECT_THROW(in.ReadBuffer(buf, 3), EReadError);
}

TEST_F(FileStreamTest, ReadOnlyStreamRefusesWrites)
{
    TFileStream(Path("r.bin"), TFileMode::fmCreate).WriteBytes("x");
    TFileStream in(Path("r.bin"), TFileMode::fmOpenRead);
    // Write reports failure as a zero count, while WriteBytes turns the same failure into
    // EWriteError.
    EXPECT_EQ(in.Write("y", 1), 0);
    EXPECT_THROW(in.WriteBytes("y"), EWriteError);
}

TEST_F(FileStreamTest, OpeningAMissingFileFailsWithItsName)
{
    const TFileMode modes[] = {TFileMode::fmOpenRead, TFileMode::fmOpenWrite, TFileMode::fmOpenReadWrite};
    for (TFileMode mode : modes) {
        try {
            TFileStream s(Path("missing.bin"), mode);
            ADD_FAILURE() << "opened a missing file";
        } catch (const EFOpenError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String("missing.bin"))) << e.what();
        }
    }
    // A failed open in any of the three modes must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(Path("missing.bin")));
    // A missing directory fails creation with EFCreateError, not the EFOpenError of the open
    // modes.
    EXPECT_THROW(TFileStream(dir_.filePath("no/such/dir/x.bin"), TFileMode::fmCreate), EFCreateError);
}

TEST_F(FileStreamTest, OpenWriteKeepsTheRestOfTheFile)
{
    TFileStream(Path("w.bin"), TFileMode::fmCreate).WriteBytes("abcdef");
    {
        // Opening for reading and writing does not truncate, so the write overwrites bytes 2 and 3
        // in place and keeps the rest.
        TFileStream s(Path("w.bin"), TFileMode::fmOpenReadWrite);
        s.SetPosition(2);
        s.WriteBytes("XY");
    }
    TMemoryStream m;
    m.LoadFromFile(Path("w.bin"));
    EXPECT_EQ(m.Bytes(), "abXYef");
}

}  // namespace
}  // namespace lum
