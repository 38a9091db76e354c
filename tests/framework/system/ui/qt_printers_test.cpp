// The CUPS printer back end: the printers it lists and its bin codes.
#include "framework/system/printers.h"
#include "framework/system/ui/qt_printers.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(QtPrinterBackendTest, ListsWhatCupsLists)
{
    TQtPrinterBackend backend;
    // The back end must list exactly Qt's available printers, in the same order, adding none and
    // dropping none.
    EXPECT_EQ(backend.PrinterNames(), QPrinterInfo::availablePrinterNames());
    // An index one past the last name has no printer behind it, so CreateDevice gives null; on a
    // machine without printers that index is 0.
    EXPECT_EQ(backend.CreateDevice(backend.PrinterNames().size()), nullptr);
}

TEST(QtPrinterBackendTest, BinCodesAndPaperSourcesMapBothWays)
{
    const struct {
        int bin;
        int source;
    } cases[] = {{kBinUpper, QPrinter::OnlyOne},
                 {kBinLower, QPrinter::Lower},
                 {kBinManual, QPrinter::Manual},
                 {kBinAuto, QPrinter::Auto},
                 {kBinLargeCapacity, QPrinter::LargeCapacity},
                 {kBinCassette, QPrinter::Cassette}};
    for (const auto& c : cases) {
        EXPECT_EQ(PaperSourceOfBinCode(c.bin), c.source) << c.bin;
        EXPECT_EQ(BinCodeOfPaperSource(c.source), c.bin) << c.bin;
    }
    EXPECT_EQ(PaperSourceOfBinCode(12), -1);
    // The reverse mapping has no failure value: a source outside the table, such as CustomSource,
    // falls back to kBinAuto.
    EXPECT_EQ(BinCodeOfPaperSource(QPrinter::CustomSource), kBinAuto);
}

}  // namespace
}  // namespace lum
