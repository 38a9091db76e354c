// A printer whose sheets are images at its resolution, so a test sees in
// pixels what reached the paper (a wrong scale, a missing fill).
#pragma once

#include "framework/system/printers.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

namespace lum::test {

// Test printer device that gives each printed sheet its own white RGB32 QImage, sized to the page
// and tagged with the device's dpi. The base printer calls the Do* hooks, and tests read the
// pixels from `sheets` afterwards.
class TImageSheetPrinter : public TPrinterDevice {
public:
    explicit TImageSheetPrinter(int dpi) : dpi_(dpi) {}
    QString Name() const override { return QStringLiteral("Images"); }
    QSize Resolution() const override { return {dpi_, dpi_}; }
    // There is one paper code, one automatic bin, and no duplex or copies, so the base printer has
    // only a single choice for each setting.
    std::vector<int> SupportedPaperCodes() const override { return {9}; }
    std::vector<TPrinterBin> Bins() const override { return {{kBinAuto, "Auto"}}; }
    int DefaultBin() const override { return kBinAuto; }
    bool SupportsDuplex() const override { return false; }
    bool SupportsCopies() const override { return false; }

    // The images are cleared when a document begins, so after the document ends they hold only
    // that document's pages, in order.
    std::vector<QImage> sheets;

protected:
    // With no unprintable margins, drawing coordinates map straight onto the image.
    QMarginsF UnprintableMargins() const override { return {}; }
    QPainter* DoBeginDoc(const QString&) override
    {
        sheets.clear();
        return StartSheet();
    }
    // The painter must end on the current image before the next one is started, because a QPainter
    // paints on one device at a time.
    void DoNewPage() override
    {
        painter_.end();
        StartSheet();
    }
    void DoEndDoc() override { painter_.end(); }
    void DoAbort() override { painter_.end(); }

private:
    QPainter* StartSheet()
    {
        QImage image(PageSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // The dpi is converted to dots per metre, for example 300 / 0.0254 = 11811.02, rounded to
        // 11811.
        const int dotsPerMetre = static_cast<int>(std::lround(dpi_ / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        // The image is stored first and the painter begins on the stored copy, so drawing ends up
        // in `sheets` itself.
        sheets.push_back(image);
        painter_.begin(&sheets.back());
        return &painter_;
    }
    int dpi_;
    QPainter painter_;
};

class TImageSheetBackend : public TPrinterBackend {
public:
    explicit TImageSheetBackend(int dpi) : dpi_(dpi) {}
    QStringList PrinterNames() const override { return {QStringLiteral("Images")}; }
    int DefaultIndex() const override { return 0; }
    // The printer index is ignored: each call returns a new image printer with the backend's dpi.
    std::unique_ptr<TPrinterDevice> CreateDevice(int) const override
    {
        return std::make_unique<TImageSheetPrinter>(dpi_);
    }

private:
    int dpi_;
};

}  // namespace lum::test
