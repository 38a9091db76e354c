// Printer settings: the paper and bin codes, reading and applying a printer's
// settings, and the report's published copy.
#include "engine/pages/printer_settings.h"
#include "framework/core/properties.h"

#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

namespace lum {
namespace {

// A printer with a short paper list, two bins and a border.
class TSmallPrinter : public TPrinterDevice {
public:
    // The three arguments let each case turn off copies or duplex and pick a default bin, which
    // may be a code that Bins() does not list.
    TSmallPrinter(bool copies, bool duplex, int defaultBin) : copies_(copies), duplex_(duplex), bin_(defaultBin) {}
    QString Name() const override { return QStringLiteral("Small"); }
    QSize Resolution() const override { return {600, 300}; }
    // Only Letter (1), A4 (9) and the user-defined code are offered, so a request for A5 has
    // nothing to match.
    std::vector<int> SupportedPaperCodes() const override { return {1, 9, kPaperCodeUser}; }
    std::vector<TPrinterBin> Bins() const override { return {{kBinLower, "Lower"}, {kBinManual, "Manual"}}; }
    int DefaultBin() const override { return bin_; }
    bool SupportsDuplex() const override { return duplex_; }
    bool SupportsCopies() const override { return copies_; }

protected:
    // Millimetres: 6.35 left and right, 4.23 top and bottom. With the 600 by 300 resolution these
    // become 150 pixels across and about 50 pixels down.
    QMarginsF UnprintableMargins() const override { return QMarginsF(6.35, 4.23, 6.35, 4.23); }
    QPainter* DoBeginDoc(const QString&) override { return nullptr; }
    void DoNewPage() override {}
    void DoEndDoc() override {}
    void DoAbort() override {}

private:
    bool copies_, duplex_;
    int bin_;
};

// Default (code 0) and Custom (code 256) have no dimensions in the table, so their width and
// length read as zero.
TEST(QRPaper, CodesAndTable)
{
    struct Case {
        TQRPaperSize size;
        int code;
        double width, length;
    } cases[] = {
        {TQRPaperSize::Default, 0, 0, 0},     {TQRPaperSize::Letter, 1, 215.9, 279.4},
        {TQRPaperSize::Ledger, 4, 431.8, 279.4}, {TQRPaperSize::A4, 9, 210, 297},
        {TQRPaperSize::Quarto, 15, 215, 275}, {TQRPaperSize::Env9, 19, 98.43, 225.4},
        {TQRPaperSize::Env14, 23, 127, 292.1}, {TQRPaperSize::ESheet, 26, 100, 100},
        {TQRPaperSize::Custom, 256, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QRPaperCode(c.size), c.code) << c.code;
        EXPECT_DOUBLE_EQ(QRPaperWidthMM(c.size), c.width) << c.code;
        EXPECT_DOUBLE_EQ(QRPaperLengthMM(c.size), c.length) << c.code;
        // Only codes 1 through 26 are table sizes, so Default and Custom fall outside on either
        // side.
        EXPECT_EQ(IsTablePaperSize(c.size), c.code >= 1 && c.code <= 26) << c.code;
    }
}

TEST(QRPaper, BinCodes)
{
    struct Case {
        TQRBin bin;
        int code;
    } cases[] = {{TQRBin::First, 1}, {TQRBin::Upper, 1}, {TQRBin::Lower, 2}, {TQRBin::Manual, 4},
                 {TQRBin::Auto, 7}, {TQRBin::LargeCapacity, 11}, {TQRBin::Cassette, 14}, {TQRBin::Last, 14}};
    // Aliases share a code: Upper reads as First (1) and Last reads as Cassette (14).
    for (const Case& c : cases) EXPECT_EQ(QRBinCode(c.bin), c.code) << static_cast<int>(c.bin);
}

// The device is given 3 copies, duplex and paper code 1 before SetPrinter. Each case then shows
// what the settings keep once the device's abilities and its default bin are applied.
TEST(PrinterSettings, ReadsWhatThePrinterOffers)
{
    struct Case {
        const char* what;
        bool copies, duplex;
        int defaultBin;
        TQRBin expectedBin;
        int expectedCopies;
        bool expectedDuplex;
    } cases[] = {
        {"a printer with every feature", true, true, kBinManual, TQRBin::Manual, 3, true},
        {"no copies, no duplex", false, false, kBinManual, TQRBin::Manual, 1, false},
        {"a default bin no name stands for", true, true, 99, TQRBin::First, 3, true},
        {"the lower tray", true, true, kBinLower, TQRBin::Lower, 3, true},
    };
    for (const Case& c : cases) {
        // The third case's default bin, 99, is not among the device's bins, so OutputBin falls
        // back to First.
        TSmallPrinter device(c.copies, c.duplex, c.defaultBin);
        device.SetCopies(3);
        device.SetDuplex(true);
        device.SetPaperCode(1);
        TPrinterSettings s;
        // Reading happens here: the settings take the name, resolution, margins, paper, copies,
        // duplex and bin from the device.
        s.SetPrinter(&device);
        EXPECT_EQ(s.Device(), QStringLiteral("Small")) << c.what;
        EXPECT_EQ(s.OutputBin(), c.expectedBin) << c.what;
        // A device without copies reports 1 copy and no duplex, even though 3 copies and duplex
        // were set on it.
        EXPECT_EQ(s.Copies(), c.expectedCopies) << c.what;
        EXPECT_EQ(s.Duplex(), c.expectedDuplex) << c.what;
        EXPECT_EQ(s.PaperSize(), TQRPaperSize::Letter) << c.what;
        EXPECT_EQ(s.PixelsPerInchX(), 600) << c.what;
        EXPECT_EQ(s.PixelsPerInchY(), 300) << c.what;
        // Borders and sheet through device pixels: 6.35 mm is 150 pixels at 600 dpi.
        EXPECT_EQ(s.LeftOffset(), 64) << c.what;
        // 4.23 mm at 300 dpi is about 50 pixels, which converts back to 42.3 tenths and rounds to
        // 42.
        EXPECT_EQ(s.TopOffset(), 42) << c.what;
        // Letter is 215.9 by 279.4 mm, so 2159 by 2794 tenths. The tolerance of 1 allows for
        // rounding through device pixels.
        EXPECT_NEAR(s.PaperWidth(), 2159, 1) << c.what;
        EXPECT_NEAR(s.PaperLength(), 2794, 1) << c.what;
        EXPECT_TRUE(s.Supported(TQRPaperSize::Letter)) << c.what;
        EXPECT_TRUE(s.Supported(TQRPaperSize::A4)) << c.what;
        EXPECT_TRUE(s.Supported(TQRPaperSize::Custom)) << c.what;
        EXPECT_FALSE(s.Supported(TQRPaperSize::A5)) << c.what;
    }
}

// The device has no copies and no duplex, and its default bin is Lower. Each setter below must
// fall back to a value the device can take.
TEST(PrinterSettings, KeepsOnlyWhatThePrinterSupports)
{
    TSmallPrinter device(false, false, kBinLower);
    TPrinterSettings s;
    s.SetPrinter(&device);
    s.SetPaperSize(TQRPaperSize::A5);
    EXPECT_EQ(s.PaperSize(), TQRPaperSize::A4);  // the device's own paper
    s.SetPaperSize(TQRPaperSize::Default);
    // Default is kept as asked rather than being replaced by the device's paper.
    EXPECT_EQ(s.PaperSize(), TQRPaperSize::Default);
    s.SetCopies(4);
    // The device does not support copies, so the request for 4 is dropped and the count stays at
    // 1.
    EXPECT_EQ(s.Copies(), 1);
    s.SetDuplex(true);
    EXPECT_FALSE(s.Duplex());
    s.SetOutputBin(TQRBin::Tractor);
    // Tractor is not one of the device's bins, so the setting falls back to Lower, the device's
    // default bin.
    EXPECT_EQ(s.OutputBin(), TQRBin::Lower);
    s.SetOutputBin(TQRBin::Manual);
    EXPECT_EQ(s.OutputBin(), TQRBin::Manual);
    // Sizes are set only for a user-defined paper.
    const int width = s.PaperWidth();
    s.SetPaperWidth(1234);
    EXPECT_EQ(s.PaperWidth(), width);
    s.SetPaperSize(TQRPaperSize::Custom);
    s.SetPaperWidth(1234);
    s.SetPaperLength(987);
    EXPECT_EQ(s.PaperWidth(), 1234);
    EXPECT_EQ(s.PaperLength(), 987);
}

// Settings made on the object reach the device only when ApplySettings runs.
TEST(PrinterSettings, AppliesItselfToThePrinter)
{
    TSmallPrinter device(true, true, kBinLower);
    TPrinterSettings s;
    s.SetPrinter(&device);
    s.SetPaperSize(TQRPaperSize::Custom);
    s.SetPaperWidth(1000);
    s.SetPaperLength(1500);
    s.SetCopies(2);
    s.SetDuplex(true);
    s.SetOutputBin(TQRBin::Manual);
    s.SetOrientation(poLandscape);
    s.ApplySettings();
    EXPECT_EQ(device.PaperCode(), kPaperCodeUser);
    // 1000 by 1500 tenths of a millimetre reach the device as a user paper of 100 by 150 mm.
    EXPECT_EQ(device.UserPaperSize(), QSizeF(100, 150));
    EXPECT_EQ(device.Copies(), 2);
    EXPECT_TRUE(device.Duplex());
    EXPECT_EQ(device.Bin(), kBinManual);
    EXPECT_EQ(device.Orientation(), poLandscape);

    // Default leaves the printer's paper alone.
    s.SetPaperSize(TQRPaperSize::Default);
    s.ApplySettings();
    // The previous call left the user code on the device, and it is still there after this one.
    EXPECT_EQ(device.PaperCode(), kPaperCodeUser);
}

// A fresh report-level settings object starts with Letter paper, no chosen printer (index -1) and
// an empty title.
TEST(QRPrinterSettings, DefaultsAndPublishedProperties)
{
    TQReportPrinterSettings s;
    EXPECT_EQ(s.PaperSize(), TQRPaperSize::Letter);
    EXPECT_EQ(s.PrinterIndex(), -1);
    EXPECT_TRUE(s.Title().isEmpty());
    struct Case {
        const char* name;
        int64_t value;
    } cases[] = {{"Copies", 1}, {"Duplex", 0}, {"FirstPage", 0}, {"LastPage", 0},
                 {"OutputBin", static_cast<int64_t>(TQRBin::Auto)}};
    QStringList names;
    for (const TPropInfo* p : TQReportPrinterSettings::StaticClass()->Properties()) names << p->name;
    // Exactly these five properties are published, in this order.
    EXPECT_EQ(names, (QStringList{"Copies", "Duplex", "FirstPage", "LastPage", "OutputBin"}));
    for (const Case& c : cases) {
        EXPECT_EQ(GetOrdProp(&s, c.name), c.value) << c.name;
        // Each published value equals its declared default, so none of them would be stored.
        EXPECT_TRUE(IsDefaultPropValue(&s, GetPropInfoOrThrow(&s, c.name))) << c.name;
    }
    // An enum property is set from the text of its name.
    SetEnumProp(&s, "OutputBin", "Manual");
    EXPECT_EQ(s.OutputBin(), TQRBin::Manual);
    SetOrdProp(&s, "LastPage", 4);
    EXPECT_EQ(s.LastPage(), 4);
    // The base settings class publishes nothing; the five properties above come from
    // TQReportPrinterSettings.
    EXPECT_TRUE(TQRPrinterSettings::StaticClass()->Properties().empty());
}

}  // namespace
}  // namespace lum
