#include "framework/graphics/gif_codec.h"

#include "framework/graphics/graphic.h"

#include <array>
#include <vector>

namespace lum {

// ---------------------------------------------------------------- LZW

size_t LzwDecode(const uint8_t* data, size_t size, int rootBits, uint8_t* out, size_t outSize)
{
    if (rootBits < lzw::kMinRootBits || rootBits > lzw::kMaxRootBits || !out || outSize == 0)
        return 0;
    const int clear = 1 << rootBits;
    const int end = clear + 1;
    std::array<uint16_t, lzw::kMaxCodes> prefix{};
    std::array<uint8_t, lzw::kMaxCodes> suffix{};
    std::array<uint8_t, lzw::kMaxCodes + 1> stack{};

    int codeBits = rootBits + 1;
    int next = end + 1;
    int old = -1;
    uint8_t first = 0;
    uint32_t acc = 0;
    int bits = 0;
    size_t pos = 0;
    size_t written = 0;
    for (;;) {
        while (bits < codeBits) {
            if (pos >= size)
                return written;
            acc |= static_cast<uint32_t>(data[pos++]) << bits;
            bits += 8;
        }
        int code = static_cast<int>(acc & ((1u << codeBits) - 1));
        acc >>= codeBits;
        bits -= codeBits;

        if (code == clear) {
            codeBits = rootBits + 1;
            next = end + 1;
            old = -1;
            continue;
        }
        if (code == end)
            return written;
        if (old < 0) {
            // The first code after a clear is a root of its own.
            if (code > clear)
                return written;
            out[written++] = static_cast<uint8_t>(code);
            if (written == outSize)
                return written;
            old = code;
            first = static_cast<uint8_t>(code);
            continue;
        }
        // A code beyond the next free entry cannot be decoded: the rest is lost.
        if (code > next || (code == next && next >= lzw::kMaxCodes))
            return written;
        const int in = code;
        size_t sp = 0;
        if (code == next) {
            stack[sp++] = first;
            code = old;
        }
        while (code > end) {
            stack[sp++] = suffix[static_cast<size_t>(code)];
            code = prefix[static_cast<size_t>(code)];
        }
        first = static_cast<uint8_t>(code);
        stack[sp++] = first;
        if (next < lzw::kMaxCodes) {
            prefix[static_cast<size_t>(next)] = static_cast<uint16_t>(old);
            suffix[static_cast<size_t>(next)] = first;
            ++next;
            if (next == (1 << codeBits) && codeBits < lzw::kMaxCodeBits)
                ++codeBits;
        }
        old = in;
        while (sp > 0) {
            out[written++] = stack[--sp];
            if (written == outSize)
                return written;
        }
    }
}

// ---------------------------------------------------------------- GIF files

namespace {

// Reads a GIF's bytes; running out is not an error here, the caller decides
// what a cut file still gives.
class TGifReader {
public:
    explicit TGifReader(const QByteArray& bytes)
        : data_(reinterpret_cast<const uint8_t*>(bytes.constData())), size_(static_cast<size_t>(bytes.size()))
    {}
    bool Has(size_t n) const { return n <= size_ - pos_; }
    bool AtEnd() const { return pos_ >= size_; }
    uint8_t U8() { return data_[pos_++]; }
    uint16_t U16()
    {
        const uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    const uint8_t* Take(size_t n)
    {
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    // The sub-blocks that follow, joined; false when the data ends before
    // the terminating empty block.
    bool SubBlocks(std::vector<uint8_t>* into)
    {
        for (;;) {
            if (AtEnd())
                return false;
            const size_t n = U8();
            if (n == 0)
                return true;
            const size_t avail = std::min(n, size_ - pos_);
            if (into)
                into->insert(into->end(), data_ + pos_, data_ + pos_ + avail);
            pos_ += avail;
            if (avail < n)
                return false;
        }
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

using TPalette = std::vector<QRgb>;

// A colour table of 2^(bits+1) entries; false when the file ends inside it.
bool ReadPalette(TGifReader& r, int bits, TPalette& palette)
{
    const size_t count = size_t(2) << bits;
    if (!r.Has(count * 3))
        return false;
    const uint8_t* p = r.Take(count * 3);
    palette.resize(count);
    for (size_t i = 0; i < count; ++i)
        palette[i] = qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
    return true;
}

// The order interlaced rows arrive in: every 8th from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> InterlacedRows(int height)
{
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(height));
    for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
        for (int y = start; y < height; y += step)
            rows.push_back(y);
    return rows;
}

[[noreturn]] void Invalid(const char* why)
{
    throw EInvalidGraphic(QStringLiteral("Invalid GIF picture: %1").arg(QLatin1String(why)));
}

}  // namespace

bool IsGif(const QByteArray& bytes) { return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"); }

TGifFrame DecodeGif(const QByteArray& bytes)
{
    if (!IsGif(bytes))
        Invalid("no GIF signature");
    TGifReader r(bytes);
    r.Take(6);
    if (!r.Has(7))
        Invalid("the screen descriptor is cut");
    const int screenWidth = r.U16();
    const int screenHeight = r.U16();
    const uint8_t screenFlags = r.U8();
    const int background = r.U8();
    r.U8();  // pixel aspect ratio
    TPalette global;
    if ((screenFlags & 0x80) && !ReadPalette(r, screenFlags & 7, global))
        Invalid("the global colour table is cut");

    int transparentIndex = -1;
    while (!r.AtEnd()) {
        const uint8_t introducer = r.U8();
        if (introducer == 0x21) {
            if (r.AtEnd())
                break;
            const uint8_t label = r.U8();
            std::vector<uint8_t> block;
            const bool whole = r.SubBlocks(label == 0xF9 ? &block : nullptr);
            // A graphic control holds the next frame's transparent colour.
            if (label == 0xF9 && block.size() >= 4)
                transparentIndex = (block[0] & 1) ? block[3] : -1;
            if (!whole)
                break;
            continue;
        }
        if (introducer != 0x2C)
            break;  // the trailer, or bytes that are no GIF block: no frame follows

        if (!r.Has(9))
            Invalid("the image descriptor is cut");
        const int left = r.U16();
        const int top = r.U16();
        const int width = r.U16();
        const int height = r.U16();
        const uint8_t flags = r.U8();
        TPalette local;
        if ((flags & 0x80) && !ReadPalette(r, flags & 7, local))
            Invalid("the local colour table is cut");
        if (width == 0 || height == 0)
            Invalid("the frame has no pixels");
        if (r.AtEnd())
            Invalid("the frame has no data");
        const int rootBits = r.U8();
        if (rootBits < lzw::kMinRootBits || rootBits > lzw::kMaxRootBits)
            Invalid("the LZW code size is out of range");

        // The screen grows to hold a frame that reaches beyond it.
        const int imageWidth = std::max(screenWidth, left + width);
        const int imageHeight = std::max(screenHeight, top + height);
        if (int64_t(imageWidth) * imageHeight > kMaxGifPixels)
            Invalid("the picture is too large");

        std::vector<uint8_t> data;
        const bool whole = r.SubBlocks(&data);
        const size_t pixelCount = size_t(width) * size_t(height);
        std::vector<uint8_t> indexes(pixelCount);
        const size_t decoded = LzwDecode(data.data(), data.size(), rootBits, indexes.data(), pixelCount);

        TGifFrame frame;
        frame.interlaced = (flags & 0x40) != 0;
        frame.complete = whole && decoded == pixelCount;
        frame.transparent = transparentIndex >= 0;
        const bool covers = left == 0 && top == 0 && width == imageWidth && height == imageHeight;
        const bool alpha = frame.transparent || !covers || !frame.complete;  // may leave pixels transparent
        frame.image = QImage(imageWidth, imageHeight, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (frame.image.isNull())
            Invalid("the picture is too large");
        // What the frame leaves of the screen shows the background colour
        // (transparent when that is the transparent index); pixels the file
        // lost are transparent.
        QRgb screen = 0;
        if (!covers && static_cast<size_t>(background) < global.size() && background != transparentIndex)
            screen = global[static_cast<size_t>(background)];
        frame.image.fill(screen);
        if (screen != 0 && !frame.complete)
            for (int y = top; y < top + height; ++y)
                std::fill_n(reinterpret_cast<QRgb*>(frame.image.scanLine(y)) + left, width, QRgb(0));

        const TPalette* palette = !local.empty() ? &local : &global;
        TPalette grey;
        if (palette->empty()) {
            // No colour table at all: the indexes are shown as grey levels.
            const int count = 1 << rootBits;
            for (int i = 0; i < count; ++i) {
                const int level = count > 1 ? i * 255 / (count - 1) : 0;
                grey.push_back(qRgb(level, level, level));
            }
            palette = &grey;
        }
        QRgb colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = static_cast<size_t>(i) < palette->size() ? (*palette)[static_cast<size_t>(i)] : qRgb(0, 0, 0);
        if (frame.transparent)
            colours[transparentIndex] = 0;

        const std::vector<int> rows = frame.interlaced ? InterlacedRows(height) : std::vector<int>{};
        for (size_t start = 0, row = 0; start < decoded; start += size_t(width), ++row) {
            const int y = top + (frame.interlaced ? rows[row] : static_cast<int>(row));
            QRgb* line = reinterpret_cast<QRgb*>(frame.image.scanLine(y)) + left;
            const size_t count = std::min(size_t(width), decoded - start);
            const uint8_t* index = indexes.data() + start;
            for (size_t x = 0; x < count; ++x)
                line[x] = colours[index[x]];
        }
        return frame;
    }
    Invalid("the file holds no frame");
}

}  // namespace lum
