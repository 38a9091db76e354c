/*
 * Decodes the first frame of a GIF into a QImage and writes a single-frame GIF from one. DecodeGif
 * walks the blocks with TGifReader, keeps the transparent index from a graphic control block, and
 * for the first image block joins its sub-blocks, unpacks them with LzwDecode into palette indexes
 * and maps those to colours; a cut file still gives an image, with lost pixels left transparent.
 * Writing goes the other way: GifQuantize reduces the image to a palette (exact when the colours
 * fit, otherwise MedianCut), GifLzwEncode packs the indexes through TBitWriter, and EncodeGif
 * splits the codes into sub-blocks of at most 255 bytes.
 */
#include "framework/graphics/gif_codec.h"

#include "framework/graphics/graphic.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace lum {

// ---------------------------------------------------------------- LZW

size_t LzwDecode(const uint8_t* data, size_t size, int rootBits, uint8_t* out, size_t outSize)
{
    // Returns 0 for an out-of-range root size, a null output or no room; otherwise the count of
    // indexes written, which stops at outSize, at the end code, at the end of the data or at the
    // first code that cannot be decoded.
    if (rootBits < lzw::kMinRootBits || rootBits > lzw::kMaxRootBits || !out || outSize == 0)
        return 0;
    // Codes below clear are roots: with rootBits 2 the roots are 0 to 3, clear is 4, end is 5, the
    // first new entry is 6, and codes start 3 bits wide.
    const int clear = 1 << rootBits;
    const int end = clear + 1;
    // Each table entry is a prefix code plus one last byte; stack collects a string's bytes in
    // reverse, with one extra slot for the repeated first byte of the code == next case.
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
        // Bits are taken lowest first; running out of data ends decoding with what was written,
        // not with an error.
        while (bits < codeBits) {
            if (pos >= size)
                return written;
            acc |= static_cast<uint32_t>(data[pos++]) << bits;
            bits += 8;
        }
        int code = static_cast<int>(acc & ((1u << codeBits) - 1));
        acc >>= codeBits;
        bits -= codeBits;

        // A clear resets the width and the table, and forgets the previous code.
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
        // The received code is kept in `in` because code is rewritten while walking the chain;
        // `in` becomes the next old.
        const int in = code;
        size_t sp = 0;
        // A code equal to next is not in the table yet: its string is old's string followed by
        // old's first byte, so that byte is pushed first and old's chain walked.
        if (code == next) {
            stack[sp++] = first;
            code = old;
        }
        // Walking prefixes down to a root pushes the string's bytes last to first; the root left
        // in code is its first byte.
        while (code > end) {
            stack[sp++] = suffix[static_cast<size_t>(code)];
            code = prefix[static_cast<size_t>(code)];
        }
        first = static_cast<uint8_t>(code);
        stack[sp++] = first;
        // The new entry is old's string plus this string's first byte. With rootBits 2 and 3-bit
        // codes, next reaching 8 makes codes 4 bits wide; once kMaxCodes entries exist the table
        // stays full until a clear.
        if (next < lzw::kMaxCodes) {
            prefix[static_cast<size_t>(next)] = static_cast<uint16_t>(old);
            suffix[static_cast<size_t>(next)] = first;
            ++next;
            if (next == (1 << codeBits) && codeBits < lzw::kMaxCodeBits)
                ++codeBits;
        }
        old = in;
        // Popping gives the bytes in order; a full output stops mid-string.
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
    // U8, U16 and Take expect the caller to have checked Has or AtEnd first.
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
            // A sub-block is a length byte and that many bytes; a zero length ends the series.
            const size_t n = U8();
            if (n == 0)
                return true;
            // A sub-block cut by the end of the data still gives the bytes present: length 10 with
            // 4 bytes left appends 4 and returns false.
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
    // bits 7 gives 256 entries and 768 bytes; bits 0 gives 2 entries.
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
    // For height 10 the rows come as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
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
    // The six signature bytes were checked by IsGif.
    r.Take(6);
    if (!r.Has(7))
        Invalid("the screen descriptor is cut");
    const int screenWidth = r.U16();
    const int screenHeight = r.U16();
    // Bit 7 of the flags says a global colour table follows; the low three bits give its size to
    // ReadPalette.
    const uint8_t screenFlags = r.U8();
    const int background = r.U8();
    r.U8();  // pixel aspect ratio
    TPalette global;
    if ((screenFlags & 0x80) && !ReadPalette(r, screenFlags & 7, global))
        Invalid("the global colour table is cut");

    // Minus one means no transparent colour; a later control block overwrites an earlier one
    // before the frame.
    int transparentIndex = -1;
    while (!r.AtEnd()) {
        const uint8_t introducer = r.U8();
        if (introducer == 0x21) {
            if (r.AtEnd())
                break;
            const uint8_t label = r.U8();
            std::vector<uint8_t> block;
            // Only label 0xF9 has its data kept; other labels are stepped over. An extension cut
            // short ends the walk, leading to the no-frame error.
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

        // Nine bytes: left, top, width and height as 16-bit values, then the flags.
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
        // The byte before the image data gives the LZW root size.
        const int rootBits = r.U8();
        if (rootBits < lzw::kMinRootBits || rootBits > lzw::kMaxRootBits)
            Invalid("the LZW code size is out of range");

        // The screen grows to hold a frame that reaches beyond it.
        const int imageWidth = std::max(screenWidth, left + width);
        const int imageHeight = std::max(screenHeight, top + height);
        // The product is formed in 64 bits so two 16-bit sizes cannot overflow it before the limit
        // check.
        if (int64_t(imageWidth) * imageHeight > kMaxGifPixels)
            Invalid("the picture is too large");
        TPixelTicket ticket = ChargePicturePixels(imageWidth, imageHeight, QStringLiteral("GIF"));

        std::vector<uint8_t> data;
        const bool whole = r.SubBlocks(&data);
        const size_t pixelCount = size_t(width) * size_t(height);
        std::vector<uint8_t> indexes(pixelCount);
        // indexes starts zero-filled; decoded can be less than pixelCount when the data is cut or
        // broken.
        const size_t decoded = LzwDecode(data.data(), data.size(), rootBits, indexes.data(), pixelCount);

        TGifFrame frame;
        frame.ticket = std::move(ticket);
        frame.interlaced = (flags & 0x40) != 0;
        // Complete needs both the sub-blocks read to their terminator and every pixel decoded.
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
        // Screen stays 0, fully transparent in ARGB32, unless the frame leaves part of the screen
        // and the background index is a usable, non-transparent global entry. In the RGB32 case
        // the frame covers everything and is complete, so this fill is wholly overwritten.
        if (!covers && static_cast<size_t>(background) < global.size() && background != transparentIndex)
            screen = global[static_cast<size_t>(background)];
        frame.image.fill(screen);
        // With an opaque screen colour and a cut frame, the frame's area is cleared to transparent
        // first so pixels the file lost do not show the background.
        if (screen != 0 && !frame.complete)
            for (int y = top; y < top + height; ++y)
                std::fill_n(reinterpret_cast<QRgb*>(frame.image.scanLine(y)) + left, width, QRgb(0));

        const TPalette* palette = !local.empty() ? &local : &global;
        TPalette grey;
        if (palette->empty()) {
            // No colour table at all: the indexes are shown as grey levels.
            const int count = 1 << rootBits;
            for (int i = 0; i < count; ++i) {
                // With rootBits 2 there are 4 levels: 0, 85, 170 and 255.
                const int level = count > 1 ? i * 255 / (count - 1) : 0;
                grey.push_back(qRgb(level, level, level));
            }
            palette = &grey;
        }
        // All 256 byte values map to a colour, so any index is usable; those past the palette give
        // black.
        QRgb colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = static_cast<size_t>(i) < palette->size() ? (*palette)[static_cast<size_t>(i)] : qRgb(0, 0, 0);
        // transparentIndex came from a single byte, so it falls inside the 256 entries.
        if (frame.transparent)
            colours[transparentIndex] = 0;

        const std::vector<int> rows = frame.interlaced ? InterlacedRows(height) : std::vector<int>{};
        // Each decoded run of width indexes is one row, placed through the interlace order; the
        // last row may be partial: width 10 and 25 decoded give two full rows and five pixels of a
        // third.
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
    // Reached when the data or the trailer comes before any image block.
    Invalid("the file holds no frame");
}

// ---------------------------------------------------------------- writing

namespace {

using lzw::kMaxCodeBits;
using lzw::kMaxCodes;
// Open addressing for the (prefix, byte) pairs of the string table: a prime
// above the 4096 codes keeps the chains short.
constexpr int kHashSize = 5003;

// Packs codes lowest bit first, the same order LzwDecode reads them, appending whole bytes to the
// referenced array.
class TBitWriter {
public:
    explicit TBitWriter(QByteArray& out) : out_(out) {}
    void Put(int code, int bits)
    {
        // Putting 4 in 3 bits and then 5 in 3 bits gives acc 4 | 5 << 3 = 44 with 6 bits pending,
        // so no byte is written yet.
        acc_ |= static_cast<uint32_t>(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            out_ += static_cast<char>(acc_ & 0xFF);
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    // The last partial byte is written with its unused high bits zero.
    void Flush()
    {
        if (count_ > 0)
            out_ += static_cast<char>(acc_ & 0xFF);
        acc_ = 0;
        count_ = 0;
    }

private:
    QByteArray& out_;
    uint32_t acc_ = 0;
    int count_ = 0;
};

}  // namespace

QByteArray GifLzwEncode(const uint8_t* indices, size_t count, int minCodeSize)
{
    minCodeSize = std::clamp(minCodeSize, 2, 8);
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    QByteArray out;
    // The reserve is only a first guess; the array grows as needed.
    out.reserve(static_cast<qsizetype>(count / 2 + 16));
    TBitWriter writer(out);
    std::vector<int32_t> keys(kHashSize, -1);
    std::vector<int16_t> codes(kHashSize, 0);
    int codeBits = minCodeSize + 1;
    int nextCode = endCode + 1;
    // The stream opens with a clear code.
    writer.Put(clearCode, codeBits);
    // Empty input still gives a valid stream: a clear code then the end code.
    if (count == 0) {
        writer.Put(endCode, codeBits);
        writer.Flush();
        return out;
    }
    // Masking keeps every index below clearCode so data can never be mistaken for a control code.
    int prefix = indices[0] & (clearCode - 1);
    for (size_t i = 1; i < count; ++i) {
        const int c = indices[i] & (clearCode - 1);
        // The key is unique per pair because a code stays below 4096 and c below 256.
        const int32_t key = (prefix << 8) | c;
        // Probing is linear from h, wrapping to 0; a slot holding -1 ends the search.
        int h = static_cast<int>((static_cast<uint32_t>(c) << 4 ^ static_cast<uint32_t>(prefix)) % kHashSize);
        bool found = false;
        while (keys[h] >= 0) {
            if (keys[h] == key) {
                // The pair is known: the current string grows and nothing is written.
                prefix = codes[h];
                found = true;
                break;
            }
            h = h + 1 == kHashSize ? 0 : h + 1;
        }
        if (found)
            continue;
        // The pair is new: the code for the string so far is written, and the string restarts at
        // c.
        writer.Put(prefix, codeBits);
        // The last code stays unused, as common decoders expect the clear code there.
        if (nextCode < kMaxCodes - 1) {
            // A code becomes one bit wider once the decoder's table reaches it.
            if (nextCode == (1 << codeBits) && codeBits < kMaxCodeBits)
                ++codeBits;
            keys[h] = key;
            codes[h] = static_cast<int16_t>(nextCode++);
        } else {
            // When the table is full, a clear code is written instead of adding the pair, and both
            // sides restart with root-only tables.
            writer.Put(clearCode, codeBits);
            // Only keys is reset; stale entries in codes are unreachable because every key reads
            // -1.
            std::fill(keys.begin(), keys.end(), -1);
            codeBits = minCodeSize + 1;
            nextCode = endCode + 1;
        }
        prefix = c;
    }
    // The string still pending at the end of the input is written last.
    writer.Put(prefix, codeBits);
    // The decoder grows its table after this last code too.
    if (nextCode < kMaxCodes && nextCode == (1 << codeBits) && codeBits < kMaxCodeBits)
        ++codeBits;
    writer.Put(endCode, codeBits);
    writer.Flush();
    return out;
}

namespace {

// A box of colours (5 bits per channel) to be split along its widest side.
struct TColorBox {
    std::vector<uint16_t> colors;  // 15-bit keys with their counts in the histogram
    int widest = 0;                // 0 red, 1 green, 2 blue
    int range = 0;
    // The total pixel count of the box's colours, used to pick the box to split.
    uint64_t weight = 0;
};

// A key holds red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4: key 0x7C00 has red 31 and
// the others 0.
int Channel(uint16_t key, int channel) { return (key >> (10 - 5 * channel)) & 31; }

// Ties between channels go to the lowest one because the comparison is strict; range starts at -1
// so a single-colour box still gets range 0 with red as widest.
void Measure(TColorBox& box, const std::vector<uint32_t>& histogram)
{
    int lo[3] = {31, 31, 31};
    int hi[3] = {0, 0, 0};
    box.weight = 0;
    for (uint16_t key : box.colors) {
        box.weight += histogram[key];
        for (int ch = 0; ch < 3; ++ch) {
            lo[ch] = std::min(lo[ch], Channel(key, ch));
            hi[ch] = std::max(hi[ch], Channel(key, ch));
        }
    }
    box.widest = 0;
    box.range = -1;
    for (int ch = 0; ch < 3; ++ch)
        if (hi[ch] - lo[ch] > box.range) {
            box.range = hi[ch] - lo[ch];
            box.widest = ch;
        }
}

// Counts pixels per 15-bit colour, then splits the heaviest box with more than one colour at its
// weighted median along its widest channel until maxColors boxes exist or none can be split. Each
// box becomes one palette entry, the pixel-weighted mean of its colours, and each pixel gets the
// index of the box holding its key.
TGifIndexedImage MedianCut(const QImage& rgb, int maxColors)
{
    std::vector<uint32_t> histogram(1 << 15, 0);
    const auto keyOf = [](QRgb p) {
        return static_cast<uint16_t>((qRed(p) >> 3) << 10 | (qGreen(p) >> 3) << 5 | (qBlue(p) >> 3));
    };
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++histogram[keyOf(line[x])];
    }
    std::vector<TColorBox> boxes(1);
    for (uint32_t k = 0; k < histogram.size(); ++k)
        if (histogram[k])
            boxes[0].colors.push_back(static_cast<uint16_t>(k));
    Measure(boxes[0], histogram);
    while (static_cast<int>(boxes.size()) < maxColors) {
        // The box with most pixels among those that can still be split.
        int pick = -1;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].colors.size() > 1 && (pick < 0 || boxes[i].weight > boxes[static_cast<size_t>(pick)].weight))
                pick = static_cast<int>(i);
        if (pick < 0)
            break;
        TColorBox& box = boxes[static_cast<size_t>(pick)];
        const int ch = box.widest;
        // Only the chosen channel is compared, so the order among keys equal on it is unspecified.
        std::sort(box.colors.begin(), box.colors.end(),
                  [ch](uint16_t a, uint16_t b) { return Channel(a, ch) < Channel(b, ch); });
        // Split where half the pixels lie on each side.
        uint64_t half = box.weight / 2;
        uint64_t sum = 0;
        // cut ends between 1 and size - 1, so both halves keep a colour: weights 5, 1, 4 give half
        // 5, the first sum reaches it, and the boxes are {5} and {1, 4}.
        size_t cut = 1;
        for (size_t i = 0; i + 1 < box.colors.size(); ++i) {
            sum += histogram[box.colors[i]];
            cut = i + 1;
            if (sum >= half)
                break;
        }
        TColorBox upper;
        upper.colors.assign(box.colors.begin() + static_cast<std::ptrdiff_t>(cut), box.colors.end());
        box.colors.resize(cut);
        Measure(box, histogram);
        Measure(upper, histogram);
        boxes.push_back(std::move(upper));
    }
    TGifIndexedImage result;
    std::vector<uint8_t> indexOfKey(1 << 15, 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        uint64_t r = 0, g = 0, b = 0, n = 0;
        for (uint16_t key : boxes[i].colors) {
            const uint64_t w = histogram[key];
            // A 5-bit channel is widened to 0..255 by integer scaling: 31 gives 255, 16 gives 131.
            r += w * (Channel(key, 0) * 255 / 31);
            g += w * (Channel(key, 1) * 255 / 31);
            b += w * (Channel(key, 2) * 255 / 31);
            n += w;
            indexOfKey[key] = static_cast<uint8_t>(i);
        }
        // Keeps the division defined when the box has no pixels, as for an empty image, where the
        // entry comes out black.
        n = std::max<uint64_t>(n, 1);
        result.palette.push_back(qRgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)));
    }
    result.indices.reserve(static_cast<size_t>(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            result.indices.push_back(indexOfKey[keyOf(line[x])]);
    }
    return result;
}

}  // namespace

TGifIndexedImage GifQuantize(const QImage& image, int maxColors)
{
    maxColors = std::clamp(maxColors, 2, 256);
    TGifIndexedImage result;
    // A null image gives an empty palette and no indexes.
    if (image.isNull())
        return result;
    if (maxColors == 2) {
        // Black and white by brightness, as a monochrome bitmap has it.
        result.palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
        result.indices.reserve(static_cast<size_t>(gray.width()) * gray.height());
        for (int y = 0; y < gray.height(); ++y) {
            const uchar* line = gray.constScanLine(y);
            for (int x = 0; x < gray.width(); ++x)
                result.indices.push_back(line[x] >= 128 ? 1 : 0);
        }
        return result;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::unordered_map<QRgb, uint8_t> exact;
    bool fits = true;
    for (int y = 0; y < rgb.height() && fits; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = line[x] | 0xFF000000u;
            if (exact.count(p))
                continue;
            // A colour beyond maxColors distinct ones stops the exact pass and hands the image to
            // MedianCut.
            if (static_cast<int>(exact.size()) == maxColors) {
                fits = false;
                break;
            }
            // Indexes follow first appearance, so palette[i] is the colour given index i.
            exact.emplace(p, static_cast<uint8_t>(exact.size()));
            result.palette.push_back(p);
        }
    }
    if (!fits)
        return MedianCut(rgb, maxColors);
    result.indices.reserve(static_cast<size_t>(rgb.width()) * rgb.height());
    QRgb last = 0;
    uint8_t lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = line[x] | 0xFF000000u;
            // Runs of one colour reuse the last index instead of a hash lookup per pixel.
            if (!haveLast || p != last) {
                last = p;
                lastIndex = exact[p];
                haveLast = true;
            }
            result.indices.push_back(lastIndex);
        }
    }
    return result;
}

QByteArray EncodeGif(const QImage& image, bool monochrome)
{
    // Monochrome uses the two-colour brightness threshold.
    const TGifIndexedImage indexed = GifQuantize(image, monochrome ? 2 : 256);
    const int width = image.width();
    const int height = image.height();
    // The colour table holds a power of two entries, at least two.
    int bits = 1;
    // The smallest power of two holding the palette: 5 colours give bits 3 and 8 entries; an empty
    // or two-colour palette keeps bits 1.
    while ((1 << bits) < static_cast<int>(indexed.palette.size()))
        ++bits;
    QByteArray out("GIF89a");
    const auto word = [&out](int v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    word(width);
    word(height);
    // Bit 7 marks a global table, bits 4 to 6 and 0 to 2 both hold bits - 1: bits 3 gives 0x80 |
    // 0x20 | 0x02 = 0xA2.
    out += static_cast<char>(0x80 | (bits - 1) << 4 | (bits - 1));  // global table, its colour depth and size
    out += '\0';                                                    // background colour index
    out += '\0';                                                    // square pixels
    for (int i = 0; i < (1 << bits); ++i) {
        // Entries past the palette are written black.
        const QRgb c = i < static_cast<int>(indexed.palette.size()) ? indexed.palette[static_cast<size_t>(i)] : 0;
        out += static_cast<char>(qRed(c));
        out += static_cast<char>(qGreen(c));
        out += static_cast<char>(qBlue(c));
    }
    // One image block at the origin, the size of the screen.
    out += ',';
    word(0);
    word(0);
    word(width);
    word(height);
    out += '\0';  // no local table, not interlaced
    // The LZW root size is never below 2, the same floor GifLzwEncode clamps to, so a two-colour
    // image uses 2.
    const int minCodeSize = std::max(2, bits);
    out += static_cast<char>(minCodeSize);
    const QByteArray data = GifLzwEncode(indexed.indices.data(), indexed.indices.size(), minCodeSize);
    // 600 bytes of codes become sub-blocks of 255, 255 and 90, each led by its length byte.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        out += static_cast<char>(n);
        out.append(data.constData() + at, n);
    }
    // A zero-length sub-block ends the image data and the trailer byte ends the file.
    out += '\0';
    out += ';';
    return out;
}

}  // namespace lum
