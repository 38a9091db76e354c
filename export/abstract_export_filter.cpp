/*
 * Collects each page's texts between NewPage and EndPage. At EndPage their distinct positions are
 * numbered into columns and lines, the first entry of each cell is indexed, and StorePage lets a
 * descendant write the page. Start opens an atomic file stream that Finish commits through
 * CloseStream. Entries and the cell index are cleared at each page boundary, so GetText answers
 * only while StorePage runs.
 */
#include "export/abstract_export_filter.h"

#include "framework/streams/atomic_file_stream.h"
#include "export/export_positions.h"
#include "export/text_export_common.h"
#include "framework/core/exceptions.h"
#include "framework/core/properties.h"
#include "framework/format/rounding.h"

#include <cmath>

namespace lum {

LUM_REGISTER(TTextEntry)
LUM_REGISTER(TQRAbstractExportFilter)

namespace {

uint64_t CellKey(int column, int line)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(line)) << 32) | static_cast<uint32_t>(column);
}

}  // namespace

TTextEntry::TTextEntry() : font_(std::make_unique<TFont>()) {}

TTextEntry::~TTextEntry() = default;

// ---- TQRAbstractExportFilter

TQRAbstractExportFilter::TQRAbstractExportFilter(const QString& fileName) : TQRExportFilter(fileName) {}

TQRAbstractExportFilter::~TQRAbstractExportFilter() = default;

QString TQRAbstractExportFilter::GetFilterName() const { return QStringLiteral("QRAbstract"); }

void TQRAbstractExportFilter::Start(int paperWidth, int paperHeight, TFont* font)
{
    CreateStream(FileName());
    FreeEntries();
    if (font)
        baseFont_.Assign(font);
    charHeight_ = CharCellSize(font);
    // Cells are square: the width is taken equal to the height.
    charWidth_ = charHeight_;
    paperWidth_ = paperWidth;
    paperHeight_ = paperHeight;
    // A first guess at the page's lines: height 1000 over a cell height of 20 gives 50, and a
    // negative height counts as 0. ProcessPage replaces it with the number of distinct lines.
    lineCount_ = RoundClamped(std::max(0.0, paperHeight_) / charHeight_);
    columnCount_ = 0;
    pageProcessed_ = false;
    pageStarted_ = false;
    Inherited::Start(paperWidth, paperHeight, font);
}

void TQRAbstractExportFilter::EndPage()
{
    // The run ends a page once before the first one; that call has nothing
    // to store, and a grid written for it would only be an empty table.
    if (pageStarted_ || PageHasTexts())
        ProcessPage();
    // Cleared so that a second EndPage without NewPage stores nothing unless texts came again.
    pageStarted_ = false;
    // Only after StorePage has run, which still reads the entries and cells.
    FreeEntries();
    Inherited::EndPage();
}

void TQRAbstractExportFilter::Finish()
{
    FreeEntries();
    CloseStream();
    Inherited::Finish();
}

void TQRAbstractExportFilter::NewPage()
{
    FreeEntries();
    pageProcessed_ = false;
    pageStarted_ = true;
    Inherited::NewPage();
}

void TQRAbstractExportFilter::TextOut(double x, double y, TFont* font, TColor backgroundColor,
                                      TAlignment alignment, const QString& text)
{
    auto entry = std::make_unique<TTextEntry>();
    entry->SetX(x);
    entry->SetY(y);
    entry->SetText(text);
    entry->SetAlignment(alignment);
    if (font)
        entry->Font()->Assign(font);
    entries_.push_back(std::move(entry));
}

const TTextEntry& TQRAbstractExportFilter::Entry(int index) const
{
    if (index < 0 || index >= EntryCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *entries_[static_cast<size_t>(index)];
}

QString TQRAbstractExportFilter::GetText(int column, int line, const TFont** font) const
{
    if (font)
        *font = nullptr;
    if (column < 1 || line < 1)
        return {};
    const auto found = cells_.find(CellKey(column, line));
    if (found == cells_.end())
        return {};
    // The index stays valid because entries_ and cells_ are only cleared together.
    const TTextEntry& entry = *entries_[static_cast<size_t>(found->second)];
    if (font)
        *font = entry.Font();
    return entry.Text();
}

void TQRAbstractExportFilter::CreateStream(const QString& fileName)
{
    ownedStream_ = std::make_unique<TAtomicFileStream>(fileName);
    stream_ = ownedStream_.get();
}

void TQRAbstractExportFilter::CloseStream()
{
    // Moved out first, so the filter holds no stream even if Commit throws. A borrowed stream
    // leaves closing null and is neither freed nor committed.
    std::unique_ptr<TStream> closing = std::move(ownedStream_);
    stream_ = nullptr;
    if (auto* file = dynamic_cast<TAtomicFileStream*>(closing.get()))
        file->Commit();
}

void TQRAbstractExportFilter::SetBorrowedStream(TStream* stream)
{
    ownedStream_.reset();
    stream_ = stream;
}

void TQRAbstractExportFilter::ProcessPage()
{
    // Set before StorePage runs, so a descendant sees the page as processed.
    pageProcessed_ = true;
    // Columns first, then lines: each pass rewrites X or Y in place, so afterwards the entries
    // hold numbers.
    NumberAxis(true);
    NumberAxis(false);
    cells_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const TTextEntry& e = *entries_[i];
        // The cast truncates; an entry numbered below 1 gets no cell, and GetText never returns
        // it.
        const int column = static_cast<int>(e.X());
        const int line = static_cast<int>(e.Y());
        if (column >= 1 && line >= 1)
            cells_.emplace(CellKey(column, line), static_cast<int>(i));  // the first one stays
    }
    StorePage();
}

void TQRAbstractExportFilter::NumberAxis(bool columns)
{
    TQRPositions positions;
    // All values go in before EndUpdate, so the numbering covers the whole page at once; the
    // largest number becomes the column or line count.
    positions.BeginUpdate();
    for (const auto& e : entries_)
        positions.AddPosition(columns ? e->X() : e->Y());
    positions.EndUpdate();
    for (const auto& e : entries_) {
        if (columns)
            e->SetX(positions.NumberOf(e->X()));
        else
            e->SetY(positions.NumberOf(e->Y()));
    }
    (columns ? columnCount_ : lineCount_) = positions.MaxNumber();
}

QByteArray TQRAbstractExportFilter::EncodeText(QStringView text) const { return ExportBytes(text); }

void TQRAbstractExportFilter::WriteToStream(QStringView text)
{
    if (!stream_)
        throw EInvalidOperation(QStringLiteral("The export filter has no open output"));
    stream_->WriteBytes(EncodeText(text));
}

void TQRAbstractExportFilter::WriteLnToStream(QStringView text)
{
    WriteToStream(text);
    WriteToStream(u"\r\n");
}

void TQRAbstractExportFilter::FreeEntries()
{
    entries_.clear();
    cells_.clear();
}

}  // namespace lum
