// The page code on typical page data: 100 MB of metafile pages coded and
// expanded, page by page with a fresh tree as the page store does; and the
// whole store path (add, spill to disk, read back).
#include "engine/pages/page_list.h"
#include "engine/pages/compress.h"

#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace lum;

class TRecords {
public:
    void Add(uint32_t type, std::initializer_list<int32_t> fields, const QString& text = {})
    {
        const int textBytes = (text.size() * 2 + 3) / 4 * 4;
        const int size = 8 + 4 * static_cast<int>(fields.size()) + textBytes;
        const int at = bytes_.size();
        bytes_.resize(at + size);
        auto* p = reinterpret_cast<uchar*>(bytes_.data()) + at;
        std::memset(p, 0, size);
        qToLittleEndian(type, p);
        qToLittleEndian<uint32_t>(size, p + 4);
        int o = 8;
        for (int32_t f : fields) {
            qToLittleEndian(f, p + o);
            o += 4;
        }
        for (QChar ch : text) {
            qToLittleEndian<uint16_t>(ch.unicode(), p + o);
            o += 2;
        }
    }
    QByteArray bytes_;
};

// One A4 page of a list report at 96 dpi: a header with the EMF signature,
// then per line a font and brush selection, a frame and a text run.
QByteArray TypicalPage(int pageNumber)
{
    static const char* words[] = {"Invoice", "Customer", "Amount", "Total", "Street", "Berlin", "Paid",
                                  "Order", "Quantity", "Description", "12.50", "1,024.00", "2024-03-01"};
    TRecords r;
    r.Add(1, {0, 0, 794, 1123, 0, 0, 21000, 29700, 0x464D4520, 0x10000, 0, 0, 0, 0, 0, 1920, 1080, 508, 285});
    for (int line = 0; line < 60; ++line) {
        const int y = 40 + line * 17;
        r.Add(37, {static_cast<int32_t>(0x80000000u | (line % 3))});                // select a stock object
        r.Add(43, {38, y, 756, y + 16});                     // a band frame
        for (int col = 0; col < 4; ++col) {
            const QString text = QString::fromLatin1(words[(line * 7 + col * 3 + pageNumber) % 13]) +
                                 QLatin1Char(' ') + QString::number(line * 13 + col + pageNumber * 100);
            r.Add(84, {38 + col * 180, y, 38 + col * 180 + 170, y + 16, 1, 0, 0, 38 + col * 180, y + 12,
                       static_cast<int32_t>(text.size()), 76, 0, 0, 0, 0, 0},
                  text);
        }
    }
    r.Add(14, {0, 0, 20});  // end of file
    return r.bytes_;
}

constexpr int64_t kTotal = 100 * 1000 * 1000;

QList<QByteArray> Pages()
{
    QList<QByteArray> pages;
    for (int i = 0; i < 20; ++i) pages << TypicalPage(i + 1);
    return pages;
}

void BM_CompressPages(benchmark::State& state)
{
    const QList<QByteArray> pages = Pages();
    int64_t coded = 0;
    for (auto _ : state) {
        int64_t done = 0;
        for (int i = 0; done < kTotal; ++i) {
            const QByteArray& page = pages[i % pages.size()];
            const QByteArray out = TQRCompress::Compress(page);
            coded += out.size();
            done += page.size();
        }
        state.SetBytesProcessed(state.bytes_processed() + done);
        state.counters["ratio"] = static_cast<double>(coded) / done;
        coded = 0;
    }
}
BENCHMARK(BM_CompressPages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExpandPages(benchmark::State& state)
{
    const QList<QByteArray> pages = Pages();
    QList<QByteArray> coded;
    for (const QByteArray& p : pages) coded << TQRCompress::Compress(p);
    for (auto _ : state) {
        int64_t done = 0;
        for (int i = 0; done < kTotal; ++i) {
            const int k = i % pages.size();
            const QByteArray out = TQRCompress::Expand(coded[k].constData(), coded[k].size(), pages[k].size());
            benchmark::DoNotOptimize(out.constData());
            done += out.size();
        }
        state.SetBytesProcessed(state.bytes_processed() + done);
    }
}
BENCHMARK(BM_ExpandPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// 500 pages into a compressed store that spills to its temporary file, then
// every page read back in order.
void BM_StoreRoundTrip(benchmark::State& state)
{
    const QList<QByteArray> pages = Pages();
    for (auto _ : state) {
        TQRPageList list;
        list.SetStream(std::make_unique<TQRStream>(100000));
        list.SetCompression(state.range(0) != 0);
        int64_t done = 0;
        for (int i = 0; i < 500; ++i) {
            list.AddPage(pages[i % pages.size()]);
            done += pages[i % pages.size()].size();
        }
        list.WriteHeader();
        for (int n = 1; n <= 500; ++n) benchmark::DoNotOptimize(list.GetPage(n));
        state.SetBytesProcessed(state.bytes_processed() + done);
    }
}
BENCHMARK(BM_StoreRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
