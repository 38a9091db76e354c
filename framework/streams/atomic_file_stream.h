// A stream onto the atomic-file road: its bytes reach the file under its
// name only by Commit (a report saved, an export finished), so a failed or
// cancelled writer leaves no partial file and keeps what was there before. A
// device or FIFO named as the output is written through. The options carry
// what is done just before an old file is replaced (the report's backup).
#pragma once

#include "framework/core/atomic_file.h"
#include "framework/streams/stream.h"

namespace lum {

class TAtomicFileStream : public TStream {
public:
    // EFCreateError when the file cannot be created.
    explicit TAtomicFileStream(const QString& path, TAtomicFile::Options options = {});
    // Without Commit the written bytes are thrown away.
    ~TAtomicFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    // EWriteError naming the file and the reason (a full disk...).
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Position() const override { return file_.Pos(); }
    int64_t Size() const override { return file_.Size(); }
    void SetSize(int64_t size) override;

    // Moves the file into place; EWriteError when that fails.
    void Commit();
    bool Committed() const { return file_.Committed(); }
    const QString& FileName() const { return file_.FileName(); }

private:
    TAtomicFile file_;
};

}  // namespace lum
