#include "engine/pages/compress.h"

#include "framework/core/exceptions.h"

#include <algorithm>

namespace lum {

TQRCompress::TQRCompress(TDirection direction) : direction_(direction)
{
    up_[0] = 0;
    for (int i = 1; i <= 512; ++i)
        up_[i] = static_cast<uint8_t>((i - 1) / 2);
    for (int i = 0; i <= 255; ++i) {
        child_[i][0] = static_cast<uint16_t>(2 * i + 1);
        child_[i][1] = static_cast<uint16_t>(2 * i + 2);
    }
    // Expanding reads a new byte on the first bit.
    bitPosition_ = direction == TDirection::Expand ? 7 : 0;
}

void TQRCompress::Splay(int c)
{
    int a = c + 256;
    do {
        const int p = up_[a];
        if (p != 0) {
            const int g = up_[p];
            int s = child_[g][0];
            if (s == p) {
                s = child_[g][1];
                child_[g][1] = static_cast<uint16_t>(a);
            } else {
                child_[g][0] = static_cast<uint16_t>(a);
            }
            if (a == child_[p][0])
                child_[p][0] = static_cast<uint16_t>(s);
            else
                child_[p][1] = static_cast<uint16_t>(s);
            up_[a] = static_cast<uint8_t>(g);
            up_[s] = static_cast<uint8_t>(p);
            a = g;
        } else {
            a = p;
        }
    } while (a != 0);
}

void TQRCompress::PutByte(uint8_t c)
{
    // The path is sent root first but found leaf first: count its length,
    // then place each step's bit at its distance from the root. Bits fill
    // each byte from its least significant end.
    const int leaf = c + 256;
    int depth = 0;
    for (int a = leaf; a != 0; a = up_[a])
        ++depth;
    const int64_t first = bitCount_;
    bitCount_ += depth;
    const qsizetype bytes = static_cast<qsizetype>((bitCount_ + 7) >> 3);
    if (output_.size() < bytes) {
        if (output_.capacity() < bytes)
            output_.reserve(std::max<qsizetype>(bytes + 64, output_.capacity() * 2));
        output_.resize(bytes, '\0');
    }
    auto* out = reinterpret_cast<uint8_t*>(output_.data());
    int64_t at = first + depth - 1;
    for (int a = leaf; a != 0; --at) {
        const int p = up_[a];
        if (child_[p][1] == a)
            out[at >> 3] |= static_cast<uint8_t>(1u << (at & 7));
        a = p;
    }
    Splay(c);
}

void TQRCompress::Close()
{
    // The last, partly filled byte is already in the output.
    bitCount_ = (bitCount_ + 7) & ~int64_t(7);
}

void TQRCompress::SetInput(const char* data, int64_t size)
{
    input_ = reinterpret_cast<const uint8_t*>(data);
    inputSize_ = size;
    inputAt_ = 0;
}

uint8_t TQRCompress::GetByte()
{
    int node = 0;
    while (node < 256) {
        if (bitPosition_ == 7) {
            if (inputAt_ >= inputSize_)
                throw EReadError(QStringLiteral("Compressed page data ends too early"));
            inByte_ = input_[inputAt_++];
            bitPosition_ = 0;
        } else {
            ++bitPosition_;
        }
        node = child_[node][(inByte_ >> bitPosition_) & 1u];
    }
    // Leaf 512 belongs to no byte value; no coder sends it.
    if (node > 511)
        throw EReadError(QStringLiteral("Compressed page data is corrupt"));
    const int c = node - 256;
    Splay(c);
    return static_cast<uint8_t>(c);
}

QByteArray TQRCompress::Compress(const QByteArray& plain)
{
    TQRCompress coder(TDirection::Compress);
    coder.output_.reserve(plain.size() / 2 + 64);
    for (char ch : plain)
        coder.PutByte(static_cast<uint8_t>(ch));
    coder.Close();
    return std::move(coder.output_);
}

QByteArray TQRCompress::Expand(const char* coded, int64_t codedSize, int64_t length)
{
    // Every byte costs at least one bit, which bounds what a length may claim.
    if (length < 0 || length > codedSize * 8)
        throw EReadError(QStringLiteral("Compressed page data is corrupt: %1 bytes cannot come from %2 coded bytes")
                             .arg(length)
                             .arg(codedSize));
    TQRCompress coder(TDirection::Expand);
    coder.SetInput(coded, codedSize);
    QByteArray plain(static_cast<qsizetype>(length), Qt::Uninitialized);
    char* out = plain.data();
    for (int64_t i = 0; i < length; ++i)
        out[i] = static_cast<char>(coder.GetByte());
    return plain;
}

}  // namespace lum

