// TQRStream: the byte store under the page list. It starts in memory and moves
// itself into a temporary "QRP" file once it outgrows its memory limit; opened
// on a saved report it reads that file in place and never changes it.
#pragma once

#include "framework/core/exceptions.h"
#include "framework/streams/stream.h"  // TSeekOrigin

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

class QFile;

namespace lum {

class TQRStream {
public:
    // In memory, spilling to a temporary file beyond memoryLimit bytes.
    explicit TQRStream(int64_t memoryLimit);
    // On an existing file, read-only and shared; EFOpenError when it cannot be opened.
    explicit TQRStream(const QString& fileName);
    ~TQRStream();
    TQRStream(const TQRStream&) = delete;
    TQRStream& operator=(const TQRStream&) = delete;

    // The number of bytes read; fewer at the end of the stream.
    int64_t Read(void* buffer, int64_t count);
    // EReadError when fewer than count bytes are there.
    void ReadBuffer(void* buffer, int64_t count);
    // EWriteError when the bytes cannot be written (read-only stream, full disk).
    void Write(const void* buffer, int64_t count);
    // The new position; EStreamError for a negative one.
    int64_t Seek(int64_t offset, TSeekOrigin origin);
    int64_t Position() const;
    int64_t Size() const;

    // Puts the whole content into a new file, atomically; the position stays.
    // A spilled store's file takes the new name too (a hard link) rather
    // than being copied when the file system allows it; the store then
    // keeps its bytes apart from the saved file before it changes again.
    void SaveToFile(const QString& fileName) const;

    bool InMemory() const;
    bool ReadOnly() const { return readOnly_; }
    int64_t MemoryLimit() const { return memoryLimit_; }
    // The temporary file after an overflow, or the file it was opened on.
    QString FileName() const;

    // Serialises seek-plus-read and seek-plus-write pairs of a caller.
    std::recursive_mutex& Lock() const { return lock_; }

private:
    void SpillToFile();
    // Moves the content into a spill file of its own, apart from a saved file
    // it was linked into.
    void Unshare();

    mutable std::recursive_mutex lock_;
    int64_t memoryLimit_ = 0;
    bool readOnly_ = false;
    // Memory mode.
    QByteArray data_;
    int64_t position_ = 0;
    // File mode.
    std::unique_ptr<QFile> file_;
    // The spill file is also a saved report's file.
    mutable bool shared_ = false;
};

}  // namespace lum
