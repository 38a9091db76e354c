// The output file of an export: written under a temporary name beside the
// target and moved into place only when the export finishes, so a failed or
// cancelled run leaves no partial file and keeps what was there before. A
// device or FIFO named as the output is written through.
#pragma once

#include "framework/core/atomic_file.h"
#include "framework/streams/stream.h"

namespace lum {

class TExportFileStream : public TStream {
public:
    // EFCreateError when the file cannot be created.
    explicit TExportFileStream(const QString& path);
    // Without Commit the written bytes are thrown away.
    ~TExportFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    // EWriteError naming the file and the reason (a full disk...).
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Position() const override { return file_.Pos(); }
    int64_t Size() const override { return file_.Size(); }
    void SetSize(int64_t size) override;

    // Moves the file into place; EWriteError when that fails.
    void Commit();
    const QString& FileName() const { return file_.FileName(); }

private:
    TAtomicFile file_;
};

}  // namespace lum
