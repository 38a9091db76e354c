// Little-endian reading and writing for the picture and metafile formats.
// Reading checks every access against the data: running past the end is an
// EInvalidGraphic, never a read outside the buffer.
#pragma once

#include "framework/graphics/graphic.h"

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace lum {

// Reads from a borrowed buffer: only the pointer and size are kept, so the bytes must outlive the
// reader. Every sequential read goes through Take, which throws through Fail rather than moving
// past size_.
class TByteReader {
public:
    TByteReader(const char* data, qsizetype size) : data_(reinterpret_cast<const uint8_t*>(data)), size_(size) {}
    explicit TByteReader(const QByteArray& bytes) : TByteReader(bytes.constData(), bytes.size()) {}

    qsizetype Size() const { return size_; }
    qsizetype Pos() const { return pos_; }
    qsizetype Remaining() const { return size_ - pos_; }
    void Seek(qsizetype pos)
    {
        // Seeking exactly to size_ is allowed and leaves Remaining() at 0; a negative position or
        // one past the end throws.
        if (pos < 0 || pos > size_)
            Fail();
        pos_ = pos;
    }
    // Need rejects a negative or too large n before Seek adds it to pos_.
    void Skip(qsizetype n) { Seek(pos_ + Need(n)); }
    // Comparing with size_ - pos_ avoids forming pos_ + n, which a very large n could overflow.
    bool Has(qsizetype n) const { return n >= 0 && n <= size_ - pos_; }

    uint8_t U8() { return data_[Take(1)]; }
    uint16_t U16()
    {
        const qsizetype p = Take(2);
        // The first byte is the low one: bytes 0x34 0x12 give 0x1234.
        return static_cast<uint16_t>(data_[p] | (data_[p + 1] << 8));
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32()
    {
        const qsizetype p = Take(4);
        // Each byte is widened to uint32_t before shifting, so the top byte's shift by 24 stays
        // unsigned.
        return static_cast<uint32_t>(data_[p]) | (static_cast<uint32_t>(data_[p + 1]) << 8) |
            (static_cast<uint32_t>(data_[p + 2]) << 16) | (static_cast<uint32_t>(data_[p + 3]) << 24);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32()
    {
        const uint32_t u = U32();
        float f;
        // memcpy reinterprets the 32 bits as a float without breaking aliasing rules.
        std::memcpy(&f, &u, 4);
        return f;
    }
    // The returned pointer is valid for exactly n bytes; the position moves past them.
    const uint8_t* Bytes(qsizetype n) { return data_ + Take(n); }
    const uint8_t* At(qsizetype pos, qsizetype n) const
    {
        // At leaves the position alone; n is checked against size_ - pos so the test cannot
        // overflow.
        if (pos < 0 || n < 0 || pos > size_ || n > size_ - pos)
            Fail();
        return data_ + pos;
    }

    [[noreturn]] static void Fail() { throw EInvalidGraphic(QStringLiteral("Picture data ends too early")); }

private:
    qsizetype Need(qsizetype n) const
    {
        if (!Has(n))
            Fail();
        return n;
    }
    // Returns the offset where the value starts, then advances past its n bytes.
    qsizetype Take(qsizetype n)
    {
        Need(n);
        const qsizetype p = pos_;
        pos_ += n;
        return p;
    }

    const uint8_t* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
};

// Appends little-endian values to a QByteArray it owns; Bytes() hands out that array for direct
// changes.
class TByteWriter {
public:
    QByteArray& Bytes() { return out_; }
    qsizetype Size() const { return out_.size(); }
    // Room for n more bytes without growing again.
    void Reserve(qsizetype n) { out_.reserve(out_.size() + n); }
    void U8(uint8_t v) { out_.append(static_cast<char>(v)); }
    void U16(uint16_t v)
    {
        const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
        out_.append(b, 2);
    }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v)
    {
        const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
        out_.append(b, 4);
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        U32(u);
    }
    void Raw(const void* p, qsizetype n) { out_.append(static_cast<const char*>(p), n); }
    void Raw(const QByteArray& b) { out_.append(b); }
    void Zeros(qsizetype n) { out_.append(n, '\0'); }
    void PadTo4()
    {
        // For size 13, 13 % 4 is 1 and (4 - 1) % 4 gives 3 zero bytes, reaching 16; for size 12
        // the outer % 4 turns 4 into 0.
        const qsizetype pad = (4 - out_.size() % 4) % 4;
        if (pad)
            out_.append(pad, '\0');
    }
    // Overwrites four bytes already written, low byte first, without changing the size; pos + 4
    // must not exceed Size().
    void PatchU32(qsizetype pos, uint32_t v)
    {
        char* p = out_.data() + pos;
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }

private:
    QByteArray out_;
};

}  // namespace lum
