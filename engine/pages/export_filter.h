// Export filters: TQRExportFilter receives a report's text per page while
// the generator runs a non-final pass; the filter library lists the filter
// classes that save dialogs offer.
#pragma once

#include "framework/controls/control.h"

#include <memory>
#include <vector>

namespace lum {

class TCustomQReport;
class TQRPrinter;

class TQRExportFilter : public TObject {
    LUM_OBJECT(TQRExportFilter, TObject)
public:
    // The file is opened when the export starts, never here.
    explicit TQRExportFilter(const QString& fileName);
    ~TQRExportFilter() override;

    virtual QString GetDescription() const;
    // "TXT", without a dot.
    virtual QString GetExtension() const;
    virtual QString GetFilterName() const;
    virtual QString GetVendorName() const;
    // True: the whole report comes as one continuous page.
    virtual bool QueryFlag(int flag) const { return false; }
    // Once per run before the first page; paper in tenths of a millimetre.
    virtual void Start(int paperWidth, int paperHeight, TFont* font);
    // At the end of each page, and once before the first.
    virtual void EndPage() {}
    // Once after the last page of a run that was not cancelled.
    virtual void Finish();
    virtual void NewPage() {}
    // One text line: x is the line's anchor after alignment (its left edge,
    // its right edge for right-aligned text, its centre for centred text),
    // y its top, both tenths of a millimetre on the page.
    virtual void TextOut(double x, double y, TFont* font, TColor backgroundColor, TAlignment alignment,
                         const QString& text)
    {}

    // True when the filter could not write its output (it has said why);
    // the caller reports the export as failed.
    virtual bool Failed() const { return false; }

    bool Active() const { return active_; }
    const QString& FileName() const { return fileName_; }
    // Set by the report when the export starts.
    TCustomQReport* Report() const { return report_; }
    void SetReport(TCustomQReport* report) { report_ = report; }
    TQRPrinter* OriginalQRPrinter() const { return originalPrinter_; }
    void SetOriginalQRPrinter(TQRPrinter* printer) { originalPrinter_ = printer; }

protected:
    void SetActive(bool v) { active_ = v; }

private:
    bool active_ = false;
    QString fileName_;
    TCustomQReport* report_ = nullptr;
    TQRPrinter* originalPrinter_ = nullptr;
};

// Makes a filter of one class for a file name.
using TQRExportFilterFactory = std::unique_ptr<TQRExportFilter> (*)(const QString& fileName);

template <class T>
std::unique_ptr<TQRExportFilter> QRExportFilterFactory(const QString& fileName)
{
    return std::make_unique<T>(fileName);
}

struct TQRExportFilterLibraryEntry {
    const TMetaClass* filterClass = nullptr;
    TQRExportFilterFactory factory = nullptr;
    QString filterName;
    QString extension;
};

class TQRExportFilterLibrary {
public:
    // Name and extension come from a temporary instance with no file name.
    void Add(const TMetaClass* filterClass, TQRExportFilterFactory factory);
    // Deletes the first entry named as the class's filter.
    void Remove(const TMetaClass* filterClass, TQRExportFilterFactory factory);
    template <class T>
    void Add()
    {
        Add(T::StaticClass(), &QRExportFilterFactory<T>);
    }
    template <class T>
    void Remove()
    {
        Remove(T::StaticClass(), &QRExportFilterFactory<T>);
    }

    int Count() const { return static_cast<int>(entries_.size()); }
    // EListError outside 0..Count-1.
    const TQRExportFilterLibraryEntry& Entry(int index) const;
    std::unique_ptr<TQRExportFilter> CreateFilter(int index, const QString& fileName) const;
    // "QReport file(*.QRP)|*.QRP", then "|name (*.EXT)|*.EXT" per entry.
    QString GetSaveDialogFilter() const;
    void Clear() { entries_.clear(); }

private:
    std::vector<TQRExportFilterLibraryEntry> entries_;
};

// The program's filter library, made on first use.
TQRExportFilterLibrary& QRExportFilterLibrary();

}  // namespace lum
