// TQRCompress: the adaptive splay-tree prefix code of stored pages. Every byte
// is sent as its leaf's path from the root, and the tree is then splayed at
// that leaf, so frequent bytes get short codes. The bit layout is that of the
// saved-report file; each page is coded with a fresh tree.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace lum {

class TQRCompress {
public:
    enum class TDirection { Compress, Expand };

    explicit TQRCompress(TDirection direction);

    TDirection Direction() const { return direction_; }

    // Compress direction: codes one byte into Output(); Close writes the last,
    // partly filled byte.
    void PutByte(uint8_t c);
    void Close();
    const QByteArray& Output() const { return output_; }

    // Expand direction: the coded bytes to read from (not copied; they must
    // outlive the coder). GetByte throws EReadError when they run out.
    void SetInput(const char* data, int64_t size);
    uint8_t GetByte();
    int64_t InputUsed() const { return inputAt_; }

    // A whole page with a fresh tree.
    static QByteArray Compress(const QByteArray& plain);
    // Exactly length bytes from coded; EReadError when the coded bytes end first.
    static QByteArray Expand(const char* coded, int64_t codedSize, int64_t length);

private:
    void Splay(int c);

    TDirection direction_;
    int bitPosition_ = 0;
    uint8_t inByte_ = 0;
    // Compressing: the bits sent so far; the last byte is the one being filled.
    QByteArray output_;
    int64_t bitCount_ = 0;
    const uint8_t* input_ = nullptr;
    int64_t inputSize_ = 0;
    int64_t inputAt_ = 0;
    // Nodes 0-255 are inner nodes with 0 the root; 256-511 are the leaves of
    // the byte values. A node's parent is always an inner node, so a byte holds
    // it. child_[n][0] is the left child, child_[n][1] the right: a coded bit
    // picks the child directly.
    uint8_t up_[513];
    uint16_t child_[256][2];
};

}  // namespace lum
