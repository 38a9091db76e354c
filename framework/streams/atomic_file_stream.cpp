/*
 * Adapts TAtomicFile to the TStream interface: writes, seeks and resizes go straight to the file,
 * and the bytes take the target's name only when Commit is called.
 */
#include "framework/streams/atomic_file_stream.h"

#include <utility>

namespace lum {

TAtomicFileStream::TAtomicFileStream(const QString& path, TAtomicFile::Options options)
    : file_(path, std::move(options))
{}

TAtomicFileStream::~TAtomicFileStream() = default;

int64_t TAtomicFileStream::Read(void* buffer, int64_t count)
{
    // Any reader of this stream sees it as empty.
    return 0;  // an export file is only written
}

int64_t TAtomicFileStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    file_.Write(static_cast<const char*>(buffer), count);
    return count;
}

int64_t TAtomicFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    // The result is an absolute position: at position 10, Seek(-4, soCurrent) moves to 6 and
    // returns 6.
    int64_t target = offset;
    if (origin == TSeekOrigin::soCurrent)
        target += file_.Pos();
    else if (origin == TSeekOrigin::soEnd)
        target += file_.Size();
    file_.Seek(target);
    return target;
}

void TAtomicFileStream::SetSize(int64_t size) { file_.Resize(size); }

void TAtomicFileStream::Commit() { file_.Commit(); }

}  // namespace lum
