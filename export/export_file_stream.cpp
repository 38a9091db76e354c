#include "export/export_file_stream.h"

#include "framework/core/exceptions.h"

namespace lum {

TExportFileStream::TExportFileStream(const QString& path) : path_(path), file_(path)
{
    if (path.isEmpty())
        throw EFCreateError(QStringLiteral("Cannot create file \"\". No file name"));
    if (!file_.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file_.errorString()));
}

TExportFileStream::~TExportFileStream()
{
    if (!committed_ && file_.isOpen())
        file_.cancelWriting();
}

int64_t TExportFileStream::Read(void* buffer, int64_t count)
{
    return 0;  // an export file is only written
}

int64_t TExportFileStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const qint64 n = file_.write(static_cast<const char*>(buffer), count);
    return n < 0 ? 0 : n;
}

int64_t TExportFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t target = offset;
    if (origin == TSeekOrigin::soCurrent)
        target += file_.pos();
    else if (origin == TSeekOrigin::soEnd)
        target += file_.size();
    if (target < 0 || !file_.seek(target))
        throw EStreamError(QStringLiteral("Stream seek error"));
    return target;
}

void TExportFileStream::SetSize(int64_t size)
{
    if (size < 0 || !file_.resize(size))
        throw EStreamError(QStringLiteral("Cannot resize file \"%1\"").arg(path_));
}

void TExportFileStream::Commit()
{
    if (committed_)
        return;
    committed_ = true;
    if (!file_.commit())
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(path_, file_.errorString()));
}

}  // namespace lum
