// TQRPageList: the generated pages, one enhanced metafile per page, kept in a
// TQRStream that is at the same time the saved-report (QRP) file: a header,
// then one linked record per page that can be walked forward and backward.
//
// The format (little-endian; debug builds assert what AddPage writes):
// - Header, 128 bytes at offset 0: signature 3 (2 bytes), version 307 (2),
//   page count at 8 (4), creation time at 16 (a date-time double), the
//   compression flag at 25 (1); the rest is zero. Older files have a
//   124-byte header with the count at 8, the time at 12 and the flag at 21;
//   they are told apart by the "EMF" of an uncompressed first page at 173.
// - Records, from the header's end in page order: page number (4), next
//   (4: the offset of the byte after the record), the payload (the page's
//   EMF bytes; compressed, the expanded length (4) and the coded bytes), and
//   start (4: the record's own offset). So the file's last 4 bytes give the
//   last record, "next" walks forward and the 4 bytes before a record walk
//   backward.
// - Invariants: record n holds page n; next > start and next <= file size;
//   every offset fits 32 bits (4 GB at most); the header's count is the
//   number of records once the run ended (WriteHeader rewrites it).
#pragma once

#include "engine/pages/page_stream.h"
#include "framework/core/date_time.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

namespace lum {

// Layout of the saved-report file (little-endian).
namespace qrp {
constexpr int kHeaderSize = 128;
constexpr int kOldHeaderSize = 124;
constexpr uint16_t kSignature = 3;
constexpr uint16_t kVersion = 307;
constexpr int kPageCountOffset = 8;
constexpr int kTimeOffset = 16;
constexpr int kCompressionOffset = 25;
constexpr int kOldTimeOffset = 12;
constexpr int kOldCompressionOffset = 21;
// Where an uncompressed first page behind an old header shows its "EMF" signature.
constexpr int kOldSignatureOffset = 173;
// Page number, next, and the trailing start of every record.
constexpr int kRecordOverhead = 12;
// The largest page a record may hold or a compressed record expand to.
constexpr int64_t kMaxPageSize = int64_t(1) << 30;
constexpr char kDefaultExtension[] = "QRP";
constexpr char kFileDescription[] = "QReport file";
}  // namespace qrp

class TQRPageList {
public:
    TQRPageList() = default;
    ~TQRPageList();
    TQRPageList(const TQRPageList&) = delete;
    TQRPageList& operator=(const TQRPageList&) = delete;

    // Starts an empty store on stream (the list owns it).
    void SetStream(std::unique_ptr<TQRStream> stream);
    TQRStream* Stream() const { return stream_.get(); }
    // Frees the stream (and its temporary file) and forgets the pages.
    void ReleaseStream();

    int PageCount() const { return pageCount_; }
    bool Compression() const { return compression_; }
    // Changes only a store without pages: one store is coded one way.
    void SetCompression(bool compression)
    {
        if (pageCount_ == 0)
            compression_ = compression;
    }
    TDateTime CreationTime() const { return creationTime_; }
    // 128, or 124 for a file with the old header.
    int HeaderSize() const { return headerSize_; }

    // Appends a page's metafile bytes as the next record; the first page
    // writes the header first. EInvalidOperation without a stream; EWriteError,
    // with nothing written, for a page larger than GetPage reads back.
    void AddPage(const QByteArray& metafile);
    // The metafile bytes of page n, or none when n is not 1..PageCount.
    // EReadError when the store is corrupt.
    std::optional<QByteArray> GetPage(int n);
    // The header at offset 0 with the current page count.
    void WriteHeader();

    // Opens a saved report as the store, read-only. EFOpenError when it cannot
    // be opened, EReadError when it is not a sound saved report; the previous
    // store is kept then.
    void LoadFromFile(const QString& fileName);
    // Copies the store into a new file, atomically (the loaded file itself may be the target).
    void SaveToFile(const QString& fileName) const;
    void Clear() { pageCount_ = 0; }

    // The largest page the store writes and reads (kMaxPageSize unless a
    // test sets a smaller one).
    int64_t MaxPageSize() const { return maxPageSize_; }
    void SetMaxPageSize(int64_t bytes) { maxPageSize_ = std::clamp<int64_t>(bytes, 0, qrp::kMaxPageSize); }

private:
    int64_t FindRecord(int n);
    [[noreturn]] void Corrupt(const QString& what) const;

    mutable std::recursive_mutex lock_;
    std::unique_ptr<TQRStream> stream_;
    int pageCount_ = 0;
    bool compression_ = false;
    TDateTime creationTime_ = 0;
    int headerSize_ = qrp::kHeaderSize;
    int64_t maxPageSize_ = qrp::kMaxPageSize;
};

}  // namespace lum
