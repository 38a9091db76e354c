/*
 * Adaptive prefix coder for page data. Each byte is sent as the bit path from the root of a binary
 * tree to that byte's leaf, and then the tree is splayed so that recently seen bytes get shorter
 * paths. Compressor and expander start from the same complete tree and splay the same way after
 * each byte, so they stay in step without sending the tree. Compress feeds bytes through PutByte
 * and flushes with Close. Expand reads exactly length bytes through GetByte, and the coded stream
 * holds no length, so the caller must keep it.
 */
#include "engine/qr_compress.h"

#include "framework/core/exceptions.h"

namespace lum {

// Nodes 0..255 are inner and 256..512 are leaves, with byte c at leaf c+256. Children 2i+1 and
// 2i+2 with parent (i-1)/2 make a complete tree; every parent is an inner node, so it fits in
// uint8_t.
TQRCompress::TQRCompress(TDirection direction) : direction_(direction)
{
    up_[0] = 0;
    for (int i = 1; i <= 512; ++i)
        up_[i] = static_cast<uint8_t>((i - 1) / 2);
    for (int i = 0; i <= 255; ++i) {
        left_[i] = static_cast<uint16_t>(2 * i + 1);
        right_[i] = static_cast<uint16_t>(2 * i + 2);
    }
    // Expanding reads a new byte on the first bit.
    bitPosition_ = direction == TDirection::Expand ? 7 : 0;
}

// Each step swaps a with the sibling of its parent under the grandparent, then continues from the
// grandparent, lifting the leaf two levels per step until the root is reached.
void TQRCompress::Splay(int c)
{
    int a = c + 256;
    do {
        const int p = up_[a];
        if (p != 0) {
            const int g = up_[p];
            int s = left_[g];
            if (s == p) {
                s = right_[g];
                right_[g] = static_cast<uint16_t>(a);
            } else {
                left_[g] = static_cast<uint16_t>(a);
            }
            if (a == left_[p])
                left_[p] = static_cast<uint16_t>(s);
            else
                right_[p] = static_cast<uint16_t>(s);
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
    // The path is found leaf to root and sent root first. A leaf lies at most
    // 256 inner nodes deep.
    bool bits[260];
    int depth = 0;
    int a = c + 256;
    do {
        const int p = up_[a];
        // A right child is a 1 bit, a left child a 0 bit.
        bits[depth++] = right_[p] == a;
        a = p;
    } while (a != 0);
    while (depth > 0) {
        if (bits[--depth])
            outByte_ |= static_cast<uint8_t>(1u << bitPosition_);
        // Bits fill each output byte from bit 0 upward, and the byte is appended once bit 7 has
        // been written.
        if (bitPosition_ == 7) {
            output_.append(static_cast<char>(outByte_));
            bitPosition_ = 0;
            outByte_ = 0;
        } else {
            ++bitPosition_;
        }
    }
    Splay(c);
}

void TQRCompress::Close()
{
    // The unused high bits of the last byte stay zero; the expander never reads them, because it
    // stops after length bytes.
    if (bitPosition_ > 0) {
        output_.append(static_cast<char>(outByte_));
        bitPosition_ = 0;
        outByte_ = 0;
    }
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
    // One input bit per step moves down from the root until the node index reaches the leaves at
    // 256 and above.
    while (node < 256) {
        if (bitPosition_ == 7) {
            if (inputAt_ >= inputSize_)
                throw EReadError(QStringLiteral("Compressed page data ends too early"));
            inByte_ = input_[inputAt_++];
            bitPosition_ = 0;
        } else {
            ++bitPosition_;
        }
        node = (inByte_ >> bitPosition_) & 1u ? right_[node] : left_[node];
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
    coder.output_.reserve(plain.size() / 2 + 16);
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
    // Leaving the buffer uninitialized is fine because every byte is written, or GetByte throws
    // first.
    QByteArray plain(static_cast<qsizetype>(length), Qt::Uninitialized);
    char* out = plain.data();
    for (int64_t i = 0; i < length; ++i)
        out[i] = static_cast<char>(coder.GetByte());
    return plain;
}

}  // namespace lum

