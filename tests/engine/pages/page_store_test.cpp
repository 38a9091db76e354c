// The page store: the splay-tree code, the memory stream that spills to a
// temporary file, and the saved-report layout, walk and validation.
#include "engine/pages/compress.h"
#include "engine/pages/page_list.h"
#include "engine/pages/page_stream.h"
#include "framework/core/atomic_file.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace lum {
namespace {

// Bytes shaped like an enhanced metafile: the header record with its " EMF"
// signature at offset 40, then small drawing records with repeating fields.
QByteArray FakeEmf(int seed, int size)
{
    // Every result is at least 88 bytes so that the header record fits; asking for less still
    // yields 88 bytes.
    QByteArray b(std::max(size, 88), '\0');
    auto* p = reinterpret_cast<uchar*>(b.data());
    qToLittleEndian<uint32_t>(1, p);  // EMR_HEADER
    qToLittleEndian<uint32_t>(88, p + 4);
    std::memcpy(p + 40, " EMF", 4);
    qToLittleEndian<uint32_t>(0x10000, p + 44);
    // The total size is written at offset 48 so that the header agrees with the buffer's actual
    // length.
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(b.size()), p + 48);
    QRandomGenerator rng(static_cast<quint32>(seed));
    // Fixed 24-byte records fill the space after the header until fewer than 24 bytes remain; any
    // leftover bytes stay zero. For example, a size of 400 gives 13 records, from 88 up to 376.
    for (int at = 88; at + 24 <= b.size(); at += 24) {
        qToLittleEndian<uint32_t>(27 + rng.bounded(3), p + at);  // a few record types
        qToLittleEndian<uint32_t>(24, p + at + 4);
        qToLittleEndian<int32_t>(rng.bounded(800), p + at + 8);
        qToLittleEndian<int32_t>(rng.bounded(1100), p + at + 12);
        // Writing the seed into every record gives each page repeated bytes that compression can
        // exploit, and it also makes pages with different seeds differ.
        qToLittleEndian<uint32_t>(seed, p + at + 16);
    }
    return b;
}

void Put16(QByteArray& b, int at, uint16_t v) { qToLittleEndian(v, reinterpret_cast<uchar*>(b.data()) + at); }
void Put32(QByteArray& b, int at, uint32_t v) { qToLittleEndian(v, reinterpret_cast<uchar*>(b.data()) + at); }
uint32_t Get32(const QByteArray& b, int at)
{
    return qFromLittleEndian<uint32_t>(reinterpret_cast<const uchar*>(b.constData()) + at);
}
// Returns v as four little-endian bytes, the form of each record field in the file.
QByteArray U32(uint32_t v)
{
    QByteArray b(4, '\0');
    Put32(b, 0, v);
    return b;
}

// A saved report written the way the file layout describes it, independent
// of the page list: header fields at their offsets, then linked records.
QByteArray ExpectedFile(const QList<QByteArray>& pages, bool compressed, double time)
{
    // The 128-byte header holds the page count at offset 8, the creation time at 16 and the
    // compression flag at 25. The fields at 0 and 2 are written with fixed values.
    QByteArray file(128, '\0');
    Put16(file, 0, 3);
    Put16(file, 2, 307);
    Put32(file, 8, static_cast<uint32_t>(pages.size()));
    // Copies the double's bytes as the host stores them, which matches the file only on a
    // little-endian host.
    std::memcpy(file.data() + 16, &time, 8);  // little-endian host
    file[25] = compressed ? 1 : 0;
    for (int i = 0; i < pages.size(); ++i) {
        const int start = file.size();
        // A compressed payload is a 4-byte plain length followed by the coded bytes, while a plain
        // payload is the page itself.
        QByteArray payload = compressed ? U32(pages[i].size()) + TQRCompress::Compress(pages[i]) : pages[i];
        file += U32(i + 1);
        // Each record is: page number (1-based), offset of the next record, payload, and its own
        // start offset. The next offset is start + 12 + payload size; for example, a plain
        // 3000-byte first page gives 128 + 12 + 3000 = 3140. The trailing start lets the file be
        // walked backward from its last four bytes.
        file += U32(static_cast<uint32_t>(start + 12 + payload.size()));
        file += payload;
        file += U32(start);
    }
    return file;
}

// Reads the whole stream into one array and then restores the position, so the list's later writes
// continue where they were.
QByteArray StoreBytes(TQRPageList& list)
{
    TQRStream* s = list.Stream();
    const int64_t keep = s->Position();
    QByteArray all(s->Size(), '\0');
    s->Seek(0, TSeekOrigin::soBeginning);
    s->ReadBuffer(all.data(), all.size());
    s->Seek(keep, TSeekOrigin::soBeginning);
    return all;
}

QList<QByteArray> MakePages(int count, int size)
{
    QList<QByteArray> pages;
    for (int i = 0; i < count; ++i)
        pages << FakeEmf(i + 1, size + 37 * i);
    return pages;
}

// ---------------------------------------------------------------- the code

uint8_t Reverse8(uint8_t v)
{
    // Reverses the bit order, for example 1 (0x01) becomes 0x80, to match a code sent least
    // significant bit first.
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (v & (1 << i))
            r |= static_cast<uint8_t>(0x80 >> i);
    return r;
}

// In the fresh tree, leaf c+256 sits at heap position c+257 (binary 1xxxxxxxx):
// its path from the root is the eight bits of c+1, sent least significant first.
TEST(QRCompress, FirstByteOfAFreshTreeIsItsHeapPath)
{
    // Every value from 0 to 254 must code to exactly one byte; 255 is checked on its own below.
    for (int c = 0; c <= 254; ++c) {
        const QByteArray coded = TQRCompress::Compress(QByteArray(1, static_cast<char>(c)));
        ASSERT_EQ(coded.size(), 1) << c;
        EXPECT_EQ(static_cast<uint8_t>(coded[0]), Reverse8(static_cast<uint8_t>(c + 1))) << c;
    }
    // 255 is the one leaf nine levels deep: nine 0 bits.
    EXPECT_EQ(TQRCompress::Compress(QByteArray(1, '\xff')), QByteArray(2, '\0'));
}

TEST(QRCompress, CodesFollowTheSplayedTree)
{
    struct Case {
        const char* what;
        QByteArray plain;
        QByteArray coded;
    } cases[] = {
        // 0 first costs eight bits; splayed, it sits four right steps below the root.
        {"a second 0 after the first", QByteArray(2, '\0'), QByteArray("\x80\x0f", 2)},
        {"nothing", QByteArray(), QByteArray()},
    };
    for (const Case& c : cases) {
        // Each case is checked in both directions. Expand needs the plain length to know where to
        // stop.
        EXPECT_EQ(TQRCompress::Compress(c.plain), c.coded) << c.what;
        EXPECT_EQ(TQRCompress::Expand(c.coded.constData(), c.coded.size(), c.plain.size()), c.plain) << c.what;
    }
}

TEST(QRCompress, ExpandsWhatItCompressed)
{
    QByteArray all, allBackward;
    for (int i = 0; i < 256; ++i) {
        all.append(static_cast<char>(i));
        // All 256 values, forward and backward, reach every leaf while the tree keeps changing
        // shape.
        allBackward.append(static_cast<char>(255 - i));
    }
    QByteArray noise(5000, '\0');
    QRandomGenerator rng(7);
    for (char& ch : noise)
        ch = static_cast<char>(rng.bounded(256));
    struct Case {
        const char* what;
        QByteArray plain;
    } cases[] = {
        {"one byte", QByteArray(1, 'x')},
        {"every byte value in order", all},
        {"every byte value backward", allBackward},
        {"a long run of one value", QByteArray(100000, '\xff')},
        {"random bytes", noise},
        {"a metafile page", FakeEmf(3, 40000)},
    };
    for (const Case& c : cases) {
        const QByteArray coded = TQRCompress::Compress(c.plain);
        EXPECT_EQ(TQRCompress::Expand(coded.constData(), coded.size(), c.plain.size()), c.plain) << c.what;
    }
    // Page data that repeats shrinks.
    const QByteArray page = FakeEmf(3, 40000);
    // The repeated fields of the fake metafile let it shrink to less than half its size.
    EXPECT_LT(TQRCompress::Compress(page).size(), page.size() / 2);
}

TEST(QRCompress, RefusesCodedDataThatCannotHoldTheLength)
{
    const QByteArray coded = TQRCompress::Compress(FakeEmf(1, 2000));
    struct Case {
        const char* what;
        QByteArray input;
        int64_t length;
    } cases[] = {
        {"coded bytes cut short", coded.left(coded.size() / 2), 2000},
        {"a length beyond eight bytes per coded byte", coded, coded.size() * 8 + 1},
        {"a negative length", coded, -1},
        {"the path to the unused leaf", QByteArray("\x00\x01", 2), 1},
    };
    for (const Case& c : cases)
        EXPECT_THROW(TQRCompress::Expand(c.input.constData(), c.input.size(), c.length), EReadError) << c.what;
}

// ---------------------------------------------------------------- the stream

TEST(QRStream, SpillsIntoATemporaryFileBeyondItsLimitAndKeepsEveryByte)
{
    QByteArray written;
    QString tempName;
    {
        // The 1000-byte limit is small so that a few writes reach it.
        TQRStream s(1000);
        const QByteArray part = FakeEmf(1, 400).left(400);
        for (int i = 0; i < 2; ++i) {
            s.Write(part.constData(), part.size());
            written += part;
        }
        // The writes so far total 400 + 400 + 200 = 1000 bytes, exactly the limit, and the stream
        // is still in memory. The limit is therefore inclusive, and only the next byte spills.
        s.Write(part.constData(), 200);  // exactly at the limit
        written += part.left(200);
        EXPECT_TRUE(s.InMemory());
        s.Write("x", 1);
        written += 'x';
        ASSERT_FALSE(s.InMemory());
        // The spill file is named with a "QRP" prefix and placed in the system temporary
        // directory.
        tempName = s.FileName();
        EXPECT_TRUE(QFileInfo(tempName).fileName().startsWith("QRP")) << tempName.toStdString();
        EXPECT_EQ(QFileInfo(tempName).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_TRUE(QFile::exists(tempName));
        // Spilling keeps both the position and the size at 1001, so the caller sees no change.
        EXPECT_EQ(s.Position(), 1001);
        EXPECT_EQ(s.Size(), 1001);
        // Writing goes on after the spill, also in the middle.
        s.Seek(10, TSeekOrigin::soBeginning);
        s.Write("abc", 3);
        // The bytes overwritten in the middle after the spill are mirrored in `written`, so the
        // full read-back must match.
        written.replace(10, 3, "abc");
        QByteArray back(s.Size(), '\0');
        s.Seek(0, TSeekOrigin::soBeginning);
        s.ReadBuffer(back.data(), back.size());
        EXPECT_EQ(back, written);
    }
    // Destroying the stream deletes its spill file.
    EXPECT_FALSE(QFile::exists(tempName));
}

TEST(QRStream, SavesInBlocksAndOpensSavedFilesReadOnly)
{
    QTemporaryDir dir;
    // A limit of 1 GiB keeps the data in memory, while a limit of 100 forces a spill, so both save
    // paths run.
    for (int64_t limit : {int64_t(1) << 30, int64_t(100)}) {  // in memory, and spilled
        TQRStream s(limit);
        const QByteArray data = FakeEmf(9, 10240 * 3 + 17);  // more than three copy blocks
        s.Write(data.constData(), data.size());
        s.Seek(5, TSeekOrigin::soBeginning);
        const QString name = dir.filePath("copy.qrp");
        s.SaveToFile(name);
        // Saving leaves the stream's position where it was.
        EXPECT_EQ(s.Position(), 5);
        EXPECT_EQ(test::ReadFileBytes(name), data) << limit;

        // A stream opened on a saved file is read-only: writing throws EWriteError, and reading
        // past the end throws EReadError.
        TQRStream loaded(name);
        EXPECT_TRUE(loaded.ReadOnly());
        EXPECT_EQ(loaded.Size(), data.size());
        EXPECT_THROW(loaded.Write("x", 1), EWriteError);
        char b[4];
        loaded.Seek(-4, TSeekOrigin::soEnd);
        loaded.ReadBuffer(b, 4);
        EXPECT_EQ(QByteArray(b, 4), data.right(4));
        EXPECT_THROW(loaded.ReadBuffer(b, 1), EReadError);
    }
    // A missing file throws EFOpenError from the constructor.
    EXPECT_THROW(TQRStream(dir.filePath("missing.qrp")), EFOpenError);
}

// A spilled store is not copied into the saved report: the file it spilled
// to takes the saved name too (the mode an ordinary save would give it), and
// the store keeps its bytes apart from the saved file once it changes again.
TEST(QRStream, ASpilledStoreIsLinkedIntoPlaceAndKeptApartAfterwards)
{
    // A hard link works only within one file system, so the directory is made under the same
    // temporary path as the spill file.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qrstream-XXXXXX"));  // beside the spill file
    const QByteArray data = FakeEmf(4, 5000);
    TQRStream s(100);
    s.Write(data.constData(), data.size());
    ASSERT_FALSE(s.InMemory());

    // umask can be read only by setting it, so it is set and immediately put back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const struct {
        const char* what;
        bool existing;
        mode_t mode;
    } cases[] = {
        {"a new file gets the mode of a new file", false, 0666 & ~mask},
        {"a replaced file keeps its mode", true, 0640},
    };
    for (const auto& c : cases) {
        // arg() is given the bool as an integer, so the new-file case is "0.qrp" and the
        // replaced-file case is "1.qrp".
        const QString name = dir.filePath(QStringLiteral("%1.qrp").arg(c.existing));
        if (c.existing) {
            QFile old(name);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0640), 0);
        }
        s.SaveToFile(name);
        EXPECT_EQ(test::ReadFileBytes(name), data) << c.what;
        struct stat saved {
        }, spill{};
        ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &saved), 0);
        ASSERT_EQ(::stat(QFile::encodeName(s.FileName()).constData(), &spill), 0);
        // An equal inode means the saved name is a second link to the spill file, not a copy.
        EXPECT_EQ(saved.st_ino, spill.st_ino) << c.what << ": linked, not copied";
        // The mask 07777 keeps only the permission bits and drops the file-type bits.
        EXPECT_EQ(saved.st_mode & 07777, c.mode) << c.what;
    }
    // Only 0.qrp and 1.qrp remain in the directory after both saves.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary name is left";

    const QString saved = dir.filePath(QStringLiteral("0.qrp"));
    s.Seek(0, TSeekOrigin::soEnd);
    // Both appending and overwriting the start must leave the linked saved file untouched.
    s.Write("more", 4);
    s.Seek(0, TSeekOrigin::soBeginning);
    s.Write("XY", 2);
    EXPECT_EQ(test::ReadFileBytes(saved), data) << "the saved report stays as it was saved";
    QByteArray back(s.Size(), '\0');
    s.Seek(0, TSeekOrigin::soBeginning);
    s.ReadBuffer(back.data(), back.size());
    // Expected store: "XY" replaces the first two bytes and "more" follows the original data.
    EXPECT_EQ(back, "XY" + data.mid(2) + "more");
}

// ---------------------------------------------------------------- the page list

class PageStore : public ::testing::Test {
protected:
    // Gives the list a fresh stream with the given memory limit, stores the pages, then writes the
    // header so that the page count is final.
    void Fill(TQRPageList& list, const QList<QByteArray>& pages, bool compressed, int64_t limit = 100000)
    {
        list.SetStream(std::make_unique<TQRStream>(limit));
        list.SetCompression(compressed);
        for (const QByteArray& p : pages)
            list.AddPage(p);
        list.WriteHeader();
    }
    QString Save(TQRPageList& list, const QString& name)
    {
        const QString path = dir_.filePath(name);
        list.SaveToFile(path);
        return path;
    }
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        // The QFile closes when it goes out of scope, so the bytes are on disk by the time the
        // path is used.
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(PageStore, FileLayoutMatchesTheHeaderAndRecordTables)
{
    struct Case {
        const char* what;
        int pages;
        bool compressed;
    } cases[] = {
        {"one plain page", 1, false},       {"many plain pages", 4, false}, {"one compressed page", 1, true},
        {"many compressed pages", 4, true}, {"no page", 0, false},
    };
    for (const Case& c : cases) {
        TQRPageList list;
        const QList<QByteArray> pages = MakePages(c.pages, 3000);
        Fill(list, pages, c.compressed);
        const QByteArray file = test::ReadFileBytes(Save(list, "layout.qrp"));
        // The expected file uses the list's own creation time, since the header stores it.
        EXPECT_EQ(file, ExpectedFile(pages, c.compressed, list.CreationTime())) << c.what;
        // The no-page case is skipped because it has no record to point to.
        if (c.pages > 0) {  // the last four bytes lead to the last record
            // For one plain page of 3000 bytes, the file is 3140 bytes long, its last four bytes
            // hold 128, and the record at 128 holds page number 1.
            EXPECT_EQ(Get32(file, Get32(file, file.size() - 4)), static_cast<uint32_t>(c.pages)) << c.what;
        }
    }
}

TEST_F(PageStore, HeaderKeepsTheCreationTimeAndTheCountSoFar)
{
    TQRPageList list;
    list.SetStream(std::make_unique<TQRStream>(100000));
    const double before = Now();
    list.AddPage(FakeEmf(1, 500));
    list.AddPage(FakeEmf(2, 500));
    QByteArray bytes = StoreBytes(list);
    // Written with page 1 and not since: the count says 1 until the run ends.
    EXPECT_EQ(Get32(bytes, 8), 1u);
    double stamp;
    std::memcpy(&stamp, bytes.constData() + 16, 8);
    EXPECT_NEAR(stamp, before, 1.0 / 86400);
    // WriteHeader rewrites the count to 2 but leaves the creation time as first written.
    list.WriteHeader();
    bytes = StoreBytes(list);
    EXPECT_EQ(Get32(bytes, 8), 2u);
    std::memcpy(&stamp, bytes.constData() + 16, 8);
    EXPECT_EQ(stamp, list.CreationTime());
}

TEST_F(PageStore, CompressedAndPlainStoresGiveTheSamePages)
{
    const QList<QByteArray> pages = MakePages(5, 6000);
    TQRPageList plain, packed;
    Fill(plain, pages, false);
    Fill(packed, pages, true);
    EXPECT_LT(packed.Stream()->Size(), plain.Stream()->Size());
    // The reads are out of order and repeat pages, so each read must find its record regardless of
    // the previous position.
    for (int n : {1, 5, 2, 4, 3, 3, 1}) {
        EXPECT_EQ(plain.GetPage(n).value(), pages[n - 1]) << n;
        EXPECT_EQ(packed.GetPage(n).value(), pages[n - 1]) << n;
    }
}

TEST_F(PageStore, WalksForwardAndBackwardAcrossTheMemoryLimit)
{
    // Twelve pages of 20000 bytes: the store leaves memory after the fifth.
    const QList<QByteArray> pages = MakePages(12, 20000);
    struct Case {
        const char* what;
        bool compressed;
        QList<int> order;
    } cases[] = {
        {"forward", false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"backward", false, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"one, five, two", false, {1, 5, 2}},
        {"jumps both ways from the middle", false, {6, 3, 9, 2, 11, 7, 7, 8, 4}},
        {"compressed, jumping", true, {11, 2, 8, 3, 10, 1, 12, 6}},
    };
    for (const Case& c : cases) {
        TQRPageList list;
        list.SetStream(std::make_unique<TQRStream>(100000));
        list.SetCompression(c.compressed);
        for (const QByteArray& p : pages)
            list.AddPage(p);
        // Only the plain store is required to have spilled. Compressed pages shrink, so their
        // total may stay under the limit.
        if (!c.compressed) {
            EXPECT_FALSE(list.Stream()->InMemory()) << c.what;
        }
        // Reading while the run is still adding pages, then after it ended.
        for (int n : c.order)
            EXPECT_EQ(list.GetPage(n).value(), pages[n - 1]) << c.what << " page " << n;
        list.WriteHeader();
        for (int n : c.order)
            EXPECT_EQ(list.GetPage(n).value(), pages[n - 1]) << c.what << " page " << n;
    }
}

TEST_F(PageStore, TemporaryFileGoesWithTheStore)
{
    TQRPageList list;
    // Eight pages of about 20000 bytes exceed the 100000-byte limit used by Fill, so a spill file
    // exists.
    Fill(list, MakePages(8, 20000), false);
    const QString temp = list.Stream()->FileName();
    ASSERT_FALSE(temp.isEmpty());
    EXPECT_TRUE(QFile::exists(temp));
    // Releasing the stream deletes the spill file and leaves the list with no pages.
    list.ReleaseStream();
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_EQ(list.PageCount(), 0);
}

TEST_F(PageStore, AsksOnlyForPagesThatExist)
{
    TQRPageList list;
    Fill(list, MakePages(3, 500), false);
    // Page numbers start at 1. Zero, negative numbers and numbers past the count give an empty
    // optional rather than an exception.
    for (int n : {0, -1, 4, 1000})
        EXPECT_FALSE(list.GetPage(n).has_value()) << n;
    EXPECT_TRUE(list.GetPage(3).has_value());
    list.Clear();
    EXPECT_FALSE(list.GetPage(1).has_value());
    TQRPageList empty;
    EXPECT_FALSE(empty.GetPage(1).has_value());
    // Adding a page before any stream is set throws EInvalidOperation.
    EXPECT_THROW(empty.AddPage(FakeEmf(1, 100)), EInvalidOperation);
}

TEST_F(PageStore, CompressionIsFixedOnceAPageIsStored)
{
    TQRPageList list;
    Fill(list, MakePages(1, 500), false);
    // Turning compression on after a page is stored is ignored, and later pages are still stored
    // and read back plain.
    list.SetCompression(true);
    EXPECT_FALSE(list.Compression());
    list.AddPage(FakeEmf(5, 800));
    EXPECT_EQ(list.GetPage(2).value(), FakeEmf(5, 800));
}

TEST_F(PageStore, LoadsWhatItSaved)
{
    for (bool compressed : {false, true}) {
        const QList<QByteArray> pages = MakePages(6, 30000);
        TQRPageList list;
        Fill(list, pages, compressed);
        const QString path = Save(list, "saved.qrp");
        TQRPageList loaded;
        loaded.LoadFromFile(path);
        EXPECT_EQ(loaded.PageCount(), 6);
        EXPECT_EQ(loaded.Compression(), compressed);
        // Files written by the list use the 128-byte header.
        EXPECT_EQ(loaded.HeaderSize(), 128);
        EXPECT_EQ(loaded.CreationTime(), list.CreationTime());
        for (int n : {6, 1, 4, 2, 5, 3})
            EXPECT_EQ(loaded.GetPage(n).value(), pages[n - 1]) << n;
        // The file stays where it was, unchanged.
        EXPECT_EQ(test::ReadFileBytes(path), StoreBytes(list));
    }
}

TEST_F(PageStore, SavingOverTheLoadedFileKeepsItWhole)
{
    const QList<QByteArray> pages = MakePages(4, 9000);
    TQRPageList list;
    Fill(list, pages, true);
    const QString path = Save(list, "same.qrp");
    const QByteArray before = test::ReadFileBytes(path);
    TQRPageList loaded;
    loaded.LoadFromFile(path);
    // The file saved over is the same one the list was loaded from; the bytes must come out the
    // same, and the list must stay readable afterwards.
    loaded.SaveToFile(path);
    EXPECT_EQ(test::ReadFileBytes(path), before);
    EXPECT_EQ(loaded.GetPage(3).value(), pages[2]);
    TQRPageList again;
    again.LoadFromFile(path);
    EXPECT_EQ(again.GetPage(4).value(), pages[3]);
}

// A saved report cut short by a full disk would load as a broken file, or
// not at all: the save fails, says why, and the file that was there stays.
TEST_F(PageStore, SavingOnAFullDiskFailsAndKeepsTheOldFile)
{
    // Spilled pages are already on the disk and take the saved name by a
    // link, which writes nothing: their disk tells it is full when the
    // saved file is synced.
    const TFileFaultHook fullAtSync = [](TFileStep step, const QString&, qint64) {
        // Every write and every sync fails with ENOSPC, while all other steps go ahead (0).
        return step == TFileStep::Write || step == TFileStep::Sync ? ENOSPC : 0;
    };
    struct Case {
        const char* what;
        int64_t memoryLimit;
        TFileFaultHook full;
    } cases[] = {{"pages in memory", 10000000, DiskFullAfter(50000)}, {"pages spilled to a file", 10000, fullAtSync}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQRPageList list;
        Fill(list, MakePages(6, 20000), false, c.memoryLimit);
        const QString path = WriteFile("full.qrp", "the saved report of before");
        {
            // The faults apply only inside this block, so the retry after it runs without them.
            TFileFaultScope full(c.full);
            try {
                list.SaveToFile(path);
                ADD_FAILURE() << "the save claimed success";
            } catch (const EWriteError& e) {
                // The error message names the path and gives the system's reason.
                EXPECT_EQ(e.Message(), QStringLiteral("Cannot write file \"%1\". No space left on device").arg(path));
            }
        }
        EXPECT_EQ(test::ReadFileBytes(path), QByteArray("the saved report of before"));
        // A failed save leaves no temporary file behind, only the original.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("full.qrp")});
        // The store itself is unharmed: a later save on a disk with room works.
        list.SaveToFile(path);
        TQRPageList loaded;
        loaded.LoadFromFile(path);
        EXPECT_EQ(loaded.PageCount(), 6);
    }
}

// Files of the older layout: the same fields packed into 124 bytes.
QByteArray OldFile(const QList<QByteArray>& pages, bool compressedFlag)
{
    QByteArray file(124, '\0');
    Put16(file, 0, 3);
    Put16(file, 2, 307);
    Put32(file, 8, static_cast<uint32_t>(pages.size()));
    // A fixed time lets the test check that it is read from offset 12 of a 124-byte header.
    const double time = 45000.5;
    std::memcpy(file.data() + 12, &time, 8);
    file[21] = compressedFlag ? 1 : 0;
    for (int i = 0; i < pages.size(); ++i) {
        const int start = file.size();
        // Records have the same shape as in the new layout. The page bytes are written plain even
        // when the flag is set.
        file += U32(i + 1) + U32(static_cast<uint32_t>(start + 12 + pages[i].size())) + pages[i] + U32(start);
    }
    return file;
}

TEST_F(PageStore, RecognisesTheOldHeaderByTheFirstPageSignature)
{
    const QList<QByteArray> pages = MakePages(3, 700);
    TQRPageList old;
    old.LoadFromFile(WriteFile("old.qrp", OldFile(pages, false)));
    EXPECT_EQ(old.HeaderSize(), 124);
    EXPECT_EQ(old.PageCount(), 3);
    EXPECT_FALSE(old.Compression());
    EXPECT_EQ(old.CreationTime(), 45000.5);
    for (int n : {2, 3, 1})
        EXPECT_EQ(old.GetPage(n).value(), pages[n - 1]) << n;

    // The flag at 21 is read from an old header (its pages would need to be coded).
    TQRPageList flagged;
    flagged.LoadFromFile(WriteFile("oldflag.qrp", OldFile(pages, true)));
    EXPECT_EQ(flagged.HeaderSize(), 124);
    EXPECT_TRUE(flagged.Compression());

    // The signature where a 128-byte header puts it means the new layout.
    TQRPageList current;
    Fill(current, pages, false);
    const QByteArray bytes = test::ReadFileBytes(Save(current, "new.qrp"));
    // In a 128-byte layout the first payload starts at 128 + 8 = 136, and " EMF" sits 40 bytes in,
    // so "EMF" starts at 177. A 124-byte header would put it at 173.
    ASSERT_EQ(bytes.mid(177, 4), QByteArray("EMF\0", 4));
    TQRPageList reloaded;
    reloaded.LoadFromFile(WriteFile("new2.qrp", bytes));
    EXPECT_EQ(reloaded.HeaderSize(), 128);
    EXPECT_EQ(reloaded.GetPage(2).value(), pages[1]);
}

// ---------------------------------------------------------------- broken files

TEST_F(PageStore, RefusesBrokenFilesWithAClearError)
{
    const QList<QByteArray> pages = MakePages(3, 400);
    const QByteArray good = ExpectedFile(pages, false, 1.0);
    const QByteArray goodPacked = ExpectedFile(pages, true, 1.0);
    // r1 is the first record; r2 and r3 follow from each record's next field. With pages of 400,
    // 437 and 474 bytes, r2 = 540 and r3 = 989.
    const int r1 = 128, r2 = Get32(good, r1 + 4), r3 = Get32(good, r2 + 4);
    // Takes the bytes by value, so each case patches its own copy.
    auto with32 = [](QByteArray b, int at, uint32_t v) {
        Put32(b, at, v);
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        int page;  // 0: loading itself fails
    } cases[] = {
        {"an empty file", QByteArray(), 0},
        {"a header cut short", good.left(100), 0},
        {"cut inside the last page", good.left(good.size() - 10), 0},
        {"more pages than the file can hold", with32(good, 8, 1000000), 0},
        {"the largest page count", with32(good, 8, 0xffffffffu), 0},
        {"the last start beyond the end", with32(good, good.size() - 4, 0x7fffffff), 0},
        {"a first record that is not page 1", with32(good, r1, 7), 0},
        {"a middle record whose next loops to itself", with32(good, r1 + 4, r1), 2},
        // Sound links, but page 2 is numbered 5: the walk would swing between records 1 and 2.
        {"records that never reach the page", with32(good, r2, 5), 2},
        {"a backward link that points forward", with32(good, r3 - 4, r3), 2},
        {"a next beyond the end of the file", with32(good, r2 + 4, 0x7ffffff0), 2},
        {"a trailing start that does not match", with32(good, r3 - 4, 5), 2},
        {"a compressed page claiming 4 GB", with32(goodPacked, r1 + 8, 0xfffffff0u), 1},
        {"a compressed page claiming more than its bits hold",
         with32(goodPacked, r1 + 8, 8 * (Get32(goodPacked, r1 + 4) - r1 - 16) + 1), 1},
    };
    for (const Case& c : cases) {
        TQRPageList list;
        const QString path = WriteFile("broken.qrp", c.bytes);
        // A failed load must name the file and leave no pages behind.
        if (c.page == 0) {
            try {
                list.LoadFromFile(path);
                ADD_FAILURE() << c.what << ": loaded";
            } catch (const EReadError& e) {
                EXPECT_TRUE(e.Message().contains("broken.qrp")) << c.what << ": " << e.what();
            }
            EXPECT_EQ(list.PageCount(), 0) << c.what;
            continue;
        }
        ASSERT_NO_THROW(list.LoadFromFile(path)) << c.what;
        try {
            list.GetPage(c.page);
            ADD_FAILURE() << c.what << ": read";
        } catch (const EReadError& e) {
            // A failed read reports "corrupt" even though the load itself succeeded.
            EXPECT_TRUE(e.Message().contains("corrupt")) << c.what << ": " << e.what();
        }
    }
}

// The writer refuses the page the reader would refuse, with the reader's
// reason, and writes nothing of it: a saved report always opens again.
TEST_F(PageStore, RefusesToWriteAPageTheReaderRefuses)
{
    for (const bool compressed : {false, true}) {
        const QList<QByteArray> pages = MakePages(2, 1000);
        TQRPageList wide;  // writes what a narrower reader refuses
        Fill(wide, pages, compressed);
        const QString path = Save(wide, "wide.qrp");
        TQRPageList reader;
        // The reader's limit is one byte below page 2's size: 1000 + 37 - 1 = 1036.
        reader.SetMaxPageSize(pages[1].size() - 1);
        reader.LoadFromFile(path);
        QString readReason;
        try {
            reader.GetPage(2);
            ADD_FAILURE() << "read a page over the limit, compressed " << compressed;
        } catch (const EReadError& e) {
            // Taking the text after the first ": " drops the prefix and leaves only the reason,
            // which the writer's message must match.
            readReason = e.Message().section(QStringLiteral(": "), 1);
        }

        TQRPageList list;
        list.SetMaxPageSize(pages[1].size() - 1);
        list.SetStream(std::make_unique<TQRStream>(100000));
        list.SetCompression(compressed);
        // A page exactly at the limit is accepted, so the limit is inclusive.
        list.AddPage(pages[0].left(pages[1].size() - 1));
        // The size is taken before the refused page so the test can show that nothing of that page
        // was written.
        const int64_t size = list.Stream()->Size();
        try {
            list.AddPage(pages[1]);
            ADD_FAILURE() << "wrote a page over the limit, compressed " << compressed;
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Message().section(QStringLiteral(": "), 1), readReason) << "compressed " << compressed;
        }
        EXPECT_EQ(
            readReason,
            QStringLiteral("page 2 is larger than a saved report's page may be (%1 bytes)").arg(pages[1].size() - 1));
        EXPECT_EQ(list.PageCount(), 1);
        EXPECT_EQ(list.Stream()->Size(), size) << "nothing of the refused page is written";
        EXPECT_EQ(list.GetPage(1).value_or(QByteArray()), pages[0].left(pages[1].size() - 1));
    }
}

TEST_F(PageStore, AFailedLoadKeepsThePreviousStore)
{
    const QList<QByteArray> pages = MakePages(2, 400);
    TQRPageList list;
    Fill(list, pages, false);
    // A 50-byte file is shorter than any header and is refused with EReadError, while a missing
    // file throws EFOpenError.
    EXPECT_THROW(list.LoadFromFile(WriteFile("junk.qrp", QByteArray(50, 'j'))), EReadError);
    EXPECT_THROW(list.LoadFromFile(dir_.filePath("none.qrp")), EFOpenError);
    // After both failures the list still holds its earlier pages.
    EXPECT_EQ(list.PageCount(), 2);
    EXPECT_EQ(list.GetPage(2).value(), pages[1]);
}

}  // namespace
}  // namespace lum
