/*
 * Adapts an atomic file to the stream interface: writes, positions and sizes pass through to it,
 * and Commit moves it into place.
 */
#include "export/export_file_stream.h"

namespace lum {

TExportFileStream::TExportFileStream(const QString& path) : file_(path) {}

TExportFileStream::~TExportFileStream() = default;

int64_t TExportFileStream::Read(void* buffer, int64_t count)
{
    return 0;  // an export file is only written
}

int64_t TExportFileStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    file_.Write(static_cast<const char*>(buffer), count);
    return count;
}

int64_t TExportFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t target = offset;
    // The offset counts from the start, the current position or the end; an offset of -4 from the
    // end of a 10-byte file seeks to 6.
    if (origin == TSeekOrigin::soCurrent)
        target += file_.Pos();
    else if (origin == TSeekOrigin::soEnd)
        target += file_.Size();
    file_.Seek(target);
    return target;
}

void TExportFileStream::SetSize(int64_t size) { file_.Resize(size); }

void TExportFileStream::Commit() { file_.Commit(); }

}  // namespace lum
