// Loads arbitrary bytes as a saved report and reads its pages in a jumping
// order: every outcome must be pages or a typed error, never a crash, a hang
// or a huge allocation.
#include "engine/pages/page_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

// The reader works on a file: each input lives in one while it is read and
// is removed afterwards.
void ReadSavedReport(const QString& path)
{
    lum::TQRPageList list;
    try {
        list.LoadFromFile(path);
        const int count = list.PageCount();
        // First, last, then alternately from both ends: forward and backward walks.
        int reads = 0;
        for (int lo = 1, hi = count; lo <= hi && reads < 64; ++lo, --hi, reads += 2) {
            try { list.GetPage(hi); } catch (const lum::Exception&) {}
            try { list.GetPage(lo); } catch (const lum::Exception&) {}
        }
        try { list.GetPage(count / 2 + 1); } catch (const lum::Exception&) {}
    } catch (const lum::Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path =
        QDir::tempPath() + QStringLiteral("/fuzz_saved_report_%1.qrp").arg(QCoreApplication::applicationPid());
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    ReadSavedReport(path);
    QFile::remove(path);
    return 0;
}
