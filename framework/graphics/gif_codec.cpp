#include "framework/graphics/gif_codec.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace lum {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;
// Open addressing for the (prefix, byte) pairs of the string table: a prime
// above the 4096 codes keeps the chains short.
constexpr int kHashSize = 5003;

class TBitWriter {
public:
    explicit TBitWriter(QByteArray& out) : out_(out) {}
    void Put(int code, int bits)
    {
        acc_ |= static_cast<uint32_t>(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            out_ += static_cast<char>(acc_ & 0xFF);
            acc_ >>= 8;
            count_ -= 8;
        }
    }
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
    out.reserve(static_cast<qsizetype>(count / 2 + 16));
    TBitWriter writer(out);
    std::vector<int32_t> keys(kHashSize, -1);
    std::vector<int16_t> codes(kHashSize, 0);
    int codeBits = minCodeSize + 1;
    int nextCode = endCode + 1;
    writer.Put(clearCode, codeBits);
    if (count == 0) {
        writer.Put(endCode, codeBits);
        writer.Flush();
        return out;
    }
    int prefix = indices[0] & (clearCode - 1);
    for (size_t i = 1; i < count; ++i) {
        const int c = indices[i] & (clearCode - 1);
        const int32_t key = (prefix << 8) | c;
        int h = static_cast<int>((static_cast<uint32_t>(c) << 4 ^ static_cast<uint32_t>(prefix)) % kHashSize);
        bool found = false;
        while (keys[h] >= 0) {
            if (keys[h] == key) {
                prefix = codes[h];
                found = true;
                break;
            }
            h = h + 1 == kHashSize ? 0 : h + 1;
        }
        if (found)
            continue;
        writer.Put(prefix, codeBits);
        // The last code stays unused, as common decoders expect the clear code there.
        if (nextCode < kMaxCodes - 1) {
            // A code becomes one bit wider once the decoder's table reaches it.
            if (nextCode == (1 << codeBits) && codeBits < kMaxCodeBits)
                ++codeBits;
            keys[h] = key;
            codes[h] = static_cast<int16_t>(nextCode++);
        } else {
            writer.Put(clearCode, codeBits);
            std::fill(keys.begin(), keys.end(), -1);
            codeBits = minCodeSize + 1;
            nextCode = endCode + 1;
        }
        prefix = c;
    }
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
    uint64_t weight = 0;
};

int Channel(uint16_t key, int channel) { return (key >> (10 - 5 * channel)) & 31; }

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
        std::sort(box.colors.begin(), box.colors.end(),
                  [ch](uint16_t a, uint16_t b) { return Channel(a, ch) < Channel(b, ch); });
        // Split where half the pixels lie on each side.
        uint64_t half = box.weight / 2;
        uint64_t sum = 0;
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
            r += w * (Channel(key, 0) * 255 / 31);
            g += w * (Channel(key, 1) * 255 / 31);
            b += w * (Channel(key, 2) * 255 / 31);
            n += w;
            indexOfKey[key] = static_cast<uint8_t>(i);
        }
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
            if (static_cast<int>(exact.size()) == maxColors) {
                fits = false;
                break;
            }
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
    const TGifIndexedImage indexed = GifQuantize(image, monochrome ? 2 : 256);
    const int width = image.width();
    const int height = image.height();
    // The colour table holds a power of two entries, at least two.
    int bits = 1;
    while ((1 << bits) < static_cast<int>(indexed.palette.size()))
        ++bits;
    QByteArray out("GIF89a");
    const auto word = [&out](int v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    word(width);
    word(height);
    out += static_cast<char>(0x80 | (bits - 1) << 4 | (bits - 1));  // global table, its colour depth and size
    out += '\0';                                                     // background colour index
    out += '\0';                                                     // square pixels
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < static_cast<int>(indexed.palette.size()) ? indexed.palette[static_cast<size_t>(i)] : 0;
        out += static_cast<char>(qRed(c));
        out += static_cast<char>(qGreen(c));
        out += static_cast<char>(qBlue(c));
    }
    out += ',';
    word(0);
    word(0);
    word(width);
    word(height);
    out += '\0';  // no local table, not interlaced
    const int minCodeSize = std::max(2, bits);
    out += static_cast<char>(minCodeSize);
    const QByteArray data = GifLzwEncode(indexed.indices.data(), indexed.indices.size(), minCodeSize);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        out += static_cast<char>(n);
        out.append(data.constData() + at, n);
    }
    out += '\0';
    out += ';';
    return out;
}

}  // namespace lum
