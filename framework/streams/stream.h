// Byte streams: the abstract TStream and the memory and file streams that
// component streams, report files and data-module files are read from.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace lum {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to count bytes; fewer at the end of the stream.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // The new position; EStreamError for a position before the start.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t Position() const = 0;
    virtual int64_t Size() const = 0;
    virtual void SetSize(int64_t size) = 0;

    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    int64_t Remaining() const { return Size() - Position(); }

    // The whole count or EReadError / EWriteError: a short read is an error here.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    QByteArray ReadBytes(int64_t count);  // checked against what is left before allocating
    void WriteBytes(const QByteArray& bytes) { WriteBuffer(bytes.constData(), bytes.size()); }
    // Copies count bytes from source's position; count 0 copies all of source from its start.
    int64_t CopyFrom(TStream& source, int64_t count);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray bytes) : data_(std::move(bytes)) {}

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Position() const override { return pos_; }
    int64_t Size() const override { return data_.size(); }
    void SetSize(int64_t size) override;

    const QByteArray& Bytes() const { return data_; }
    void Clear();
    void LoadFromFile(const QString& path);  // EFOpenError when unreadable
    void SaveToFile(const QString& path) const;  // replaced whole; EFCreateError / EWriteError

private:
    void Grow(int64_t size);

    QByteArray data_;
    int64_t pos_ = 0;
};

enum class TFileMode { fmCreate, fmOpenRead, fmOpenWrite, fmOpenReadWrite };

class TFileStream : public TStream {
public:
    // fmCreate creates or truncates (EFCreateError); the others need the file (EFOpenError).
    TFileStream(const QString& path, TFileMode mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Position() const override { return file_.pos(); }
    int64_t Size() const override { return file_.size(); }
    void SetSize(int64_t size) override;

    const QString& FileName() const { return path_; }

private:
    QString path_;
    QFile file_;
};

}  // namespace lum
