#include "export/ascii_export_filter.h"

#include "export/text_export_common.h"
#include "framework/core/exceptions.h"
#include "framework/core/properties.h"
#include "framework/format/rounding.h"
#include "framework/streams/atomic_file_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lum {

LUM_REGISTER(TQRAsciiExportFilter)

namespace {

// A cell of the report's font is about 1.7 characters wide in its size.
constexpr double kCharsPerCell = 1.7;

}  // namespace

TQRAsciiExportFilter::TQRAsciiExportFilter(const QString& fileName) : TQRExportFilter(fileName) {}

TQRAsciiExportFilter::~TQRAsciiExportFilter() = default;

QString TQRAsciiExportFilter::GetDescription() const { return QStringLiteral("Text export (ASCII) filter"); }

QString TQRAsciiExportFilter::GetExtension() const { return QStringLiteral("TXT"); }

QString TQRAsciiExportFilter::GetFilterName() const { return QStringLiteral("Text file"); }

void TQRAsciiExportFilter::Start(int paperWidth, int paperHeight, TFont* font)
{
    file_ = std::make_unique<TAtomicFileStream>(FileName());
    charHeight_ = CharCellSize(font);
    charWidth_ = charHeight_;
    lineCount_ = RoundClamped(std::clamp(paperHeight / charHeight_, 0.0, double(kMaxLineIndex + 1)));
    lines_.clear();
    usedLines_ = 0;
    Inherited::Start(paperWidth, paperHeight, font);
}

void TQRAsciiExportFilter::EndPage()
{
    if (usedLines_ > 0) {
        if (!file_)
            throw EInvalidOperation(QStringLiteral("The export filter has no open output"));
        // The page text is sized once and its lines written straight in.
        qsizetype length = 0;
        for (size_t i = 0; i < usedLines_; ++i)
            if (lines_[i].size > 0)
                length += static_cast<qsizetype>(lines_[i].size) + 2;
        // A page of plain ASCII is its own UTF-8: its bytes are written
        // straight from the lines.
        pageBytes_.resize(length);
        char* bytes = pageBytes_.data();
        bool ascii = true;
        for (size_t i = 0; i < usedLines_ && ascii; ++i) {
            const QStringView line = lines_[i].View();
            if (line.isEmpty())
                continue;
            ascii = NarrowAscii(line, bytes);
            bytes += line.size();
            *bytes++ = '\r';
            *bytes++ = '\n';
        }
        if (ascii) {
            file_->WriteBytes(pageBytes_);
        } else {
            page_.resize(length);
            QChar* out = page_.data();
            for (size_t i = 0; i < usedLines_; ++i) {
                const QStringView line = lines_[i].View();
                if (line.isEmpty())
                    continue;
                out = std::copy(line.cbegin(), line.cend(), out);
                *out++ = QLatin1Char('\r');
                *out++ = QLatin1Char('\n');
            }
            file_->WriteBytes(ExportBytes(page_));
        }
        ClearLines();
    }
    Inherited::EndPage();
}

void TQRAsciiExportFilter::Finish()
{
    lines_.clear();
    usedLines_ = 0;
    page_.clear();
    pageBytes_.clear();
    std::unique_ptr<TAtomicFileStream> closing = std::move(file_);
    if (closing)
        closing->Commit();
    Inherited::Finish();
}

void TQRAsciiExportFilter::NewPage()
{
    ClearLines();
    Inherited::NewPage();
}

void TQRAsciiExportFilter::TextOut(double x, double y, TFont* font, TColor backgroundColor, TAlignment alignment,
                                   const QString& text)
{
    if (text.isEmpty() || !(charHeight_ > 0))
        return;
    const double lineIndex = std::nearbyint(y / charHeight_);
    if (!(lineIndex >= 0 && lineIndex <= kMaxLineIndex))
        return;
    // X is the text's anchor: its right end when right-aligned, its middle when centred.
    double column = x / charWidth_ * kCharsPerCell;
    if (alignment == taRightJustify)
        column -= text.size();
    else if (alignment == taCenter)
        column -= text.size() / 2.0;
    const double position = std::nearbyint(column);
    if (!(position <= kMaxColumn))
        return;
    // 1-based character position; text running off the left edge starts at the first.
    const qsizetype start = position < 1 ? 0 : static_cast<qsizetype>(position) - 1;

    const size_t index = static_cast<size_t>(lineIndex);
    if (index >= lines_.size())
        lines_.resize(index + 1);
    usedLines_ = std::max(usedLines_, index + 1);
    TLine& line = lines_[index];
    // The text overwrites what lies under it; a gap before it is blanks
    // already.
    const size_t from = static_cast<size_t>(start);
    const size_t end = from + static_cast<size_t>(text.size());
    if (line.chars.size() < end)
        line.chars.resize(std::max(end, 2 * line.chars.size()), u' ');
    std::memcpy(line.chars.data() + from, text.constData(), static_cast<size_t>(text.size()) * sizeof(char16_t));
    line.size = std::max(line.size, end);
}

QString TQRAsciiExportFilter::Line(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < usedLines_ ? lines_[static_cast<size_t>(index)].View().toString()
                                                                 : QString();
}

void TQRAsciiExportFilter::ClearLines()
{
    // Emptied, not freed: the next page's lines reuse their storage, blank.
    for (size_t i = 0; i < usedLines_; ++i) {
        TLine& line = lines_[i];
        std::fill_n(line.chars.data(), line.size, u' ');
        line.size = 0;
    }
    usedLines_ = 0;
}

}  // namespace lum
