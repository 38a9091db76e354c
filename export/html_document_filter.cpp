/*
 * Turns a page's texts into one HTML table. TextOut adds each text's X to a position list for the
 * columns and files its escaped, font-tagged markup under the line of its Y. StorePage closes the
 * column list and writes one row per line, with one cell per column number. With an empty file
 * name the output goes to a memory stream the filter keeps, and ClearPage drops a page's lines and
 * columns on Start, NewPage and after each stored page.
 */
#include "export/html_document_filter.h"

#include "export/export_positions.h"
#include "export/text_export_common.h"
#include "framework/core/properties.h"
#include "framework/streams/stream.h"

namespace lum {

LUM_REGISTER(TQRHTMLDocumentFilter)

TQRHTMLDocumentFilter::TQRHTMLDocumentFilter(const QString& fileName) : TQRAbstractExportFilter(fileName) {}

TQRHTMLDocumentFilter::~TQRHTMLDocumentFilter() = default;

QString TQRHTMLDocumentFilter::GetDescription() const { return QStringLiteral("HTML document for web publishing"); }

QString TQRHTMLDocumentFilter::GetExtension() const { return QStringLiteral("HTM"); }

QString TQRHTMLDocumentFilter::GetFilterName() const { return QStringLiteral("HTML document"); }

int TQRHTMLDocumentFilter::SizeClass(int pointSize)
{
    if (pointSize <= 8)
        return 0;
    if (pointSize <= 10)
        return 1;
    if (pointSize <= 12)
        return 2;
    if (pointSize <= 14)
        return 3;
    if (pointSize <= 18)
        return 4;
    if (pointSize <= 24)
        return 5;
    // Sizes above 24 skip class 6; 30 points against a base of 10 gives 7 - 1, so SIZE=+6.
    return 7;
}

void TQRHTMLDocumentFilter::CreateStream(const QString& fileName)
{
    if (!fileName.isEmpty()) {
        Inherited::CreateStream(fileName);
        ownsStream_ = true;
        return;
    }
    memoryStream_ = std::make_unique<TMemoryStream>();
    // The base class writes into the memory stream without owning it; CloseStream only detaches
    // it, so the stream outlives Finish.
    SetBorrowedStream(memoryStream_.get());
    ownsStream_ = false;
}

void TQRHTMLDocumentFilter::CloseStream()
{
    if (ownsStream_)
        Inherited::CloseStream();
    else
        SetBorrowedStream(nullptr);
}

QByteArray TQRHTMLDocumentFilter::EncodeText(QStringView text) const { return HtmlExportBytes(text); }

void TQRHTMLDocumentFilter::Start(int paperWidth, int paperHeight, TFont* font)
{
    ClearPage();
    Inherited::Start(paperWidth, paperHeight, font);
}

void TQRHTMLDocumentFilter::NewPage()
{
    ClearPage();  // the texts of a page that was not ended are dropped
    Inherited::NewPage();
}

void TQRHTMLDocumentFilter::TextOut(double x, double y, TFont* font, TColor, TAlignment, const QString& text)
{
    // The column list is made by the first text, so PageHasTexts stays false on a page without
    // texts.
    if (!columns_) {
        columns_ = std::make_unique<TQRPositions>();
        columns_->BeginUpdate();
    }
    // Every text counts for the columns, also one on no line.
    columns_->AddPosition(x);
    if (font) {
        lines_.Add(y, x, CellMarkup(text, *font));
    } else {
        const TFont none;  // what a text without a font shows in
        lines_.Add(y, x, CellMarkup(text, none));
    }
}

void TQRHTMLDocumentFilter::ClearPage()
{
    lines_.Clear();
    columns_.reset();
}

QByteArray TQRHTMLDocumentFilter::CellMarkup(const QString& text, const TFont& font) const
{
    if (text.isEmpty())
        return {};
    const TFont& base = BaseFont();
    QString markup = HtmlEscape(text);
    QString attributes;
    // Colours are compared as they show, so the window text colour and black
    // are the same.
    const TColor color = ColorToRGB(font.Color());
    if (color != ColorToRGB(base.Color())) {
        // The low byte is written first, in HTML's red place; a colour of 0x0000FF gives
        // COLOR="#FF0000".
        attributes = QStringLiteral("COLOR=\"#%1%2%3\"")
                         .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
                         .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                         .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                         .toUpper();
    }
    // Two sizes of one class would give SIZE=+0, which changes nothing.
    const int relative = SizeClass(font.Size()) - SizeClass(base.Size());
    if (font.Size() != base.Size() && relative != 0)
        attributes += QStringLiteral(" SIZE=%1%2").arg(relative >= 0 ? QStringLiteral("+") : QString()).arg(relative);
    if (!attributes.isEmpty())
        markup = QStringLiteral("<FONT ") + attributes + QLatin1Char('>') + markup + QStringLiteral("</FONT>");
    // Each text is encoded once, here, so the stored lines already hold the bytes that go into the
    // file.
    return EncodeText(markup);
}

void TQRHTMLDocumentFilter::StorePage()
{
    WriteToStream(u"<TABLE WIDTH=100% CELLPADDING=2 BORDER=0>");
    int columnCount = 0;
    if (columns_) {
        // Closing the list numbers the columns; MaxNumber is the table's column count, 0 when no
        // text had an X above 0.
        columns_->EndUpdate();
        columnCount = columns_->MaxNumber();
    }
    std::vector<const QByteArray*> cells;
    QByteArray row;
    lines_.TakeLines([&](double firstY, const std::vector<THtmlTableCell>& line) {
        if (!NumberedPosition(firstY))
            return;  // above the page: no line of the table
        // The first text that falls into a cell is the one it shows.
        cells.assign(static_cast<size_t>(columnCount), nullptr);
        for (const THtmlTableCell& cell : line) {
            // NumberOf gives 0 for an X that was never numbered (0, negative or not finite), and
            // such a text is left out of the row.
            const int column = columns_->NumberOf(cell.x);
            if (column >= 1 && !cells[static_cast<size_t>(column - 1)])
                cells[static_cast<size_t>(column - 1)] = &cell.markup;
        }
        row = "<TR>";
        for (const QByteArray* cell : cells) {
            row += "<TD>";
            if (cell)
                row += *cell;
            row += "</TD>";
        }
        row += "</TR>\r\n";
        // The cells are already encoded bytes, so the row is written as bytes; only one row is
        // built at a time.
        Stream()->WriteBytes(row);
    });
    WriteToStream(u"</TABLE>");
    // Clearing also drops the column list, so the next page numbers its columns from scratch.
    ClearPage();
}

QString HtmlEscape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            continue;
        case u'<':
            out += QLatin1String("&lt;");
            continue;
        case u'>':
            out += QLatin1String("&gt;");
            continue;
        case u'"':
            out += QLatin1String("&quot;");
            continue;
        default:
            break;
        }
        // A valid pair becomes one reference to its code point; U+1F600, stored as D83D DE00,
        // gives &#128512;.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else if (c.isSurrogate()) {
            out += QLatin1String("&#65533;");  // half a pair: no character to name
        } else if (c.unicode() < 0x80) {
            out += c;
        } else {
            // The table declares no encoding: outside ASCII every reader
            // would guess, so the character is named by its number.
            out += QStringLiteral("&#%1;").arg(c.unicode());
        }
    }
    return out;
}

}  // namespace lum
