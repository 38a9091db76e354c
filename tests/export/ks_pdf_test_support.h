// What the PDF filter tests share: the expected file built from the format's
// rules (objects, offsets, cross-reference table and trailer), a reader for
// the objects of a written file, and a test printable that shows a picture.
#pragma once

#include "engine/printables/printable.h"
#include "export/ks_pdf_filter.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/graphic.h"

#include <QByteArray>
#include <QFile>

#include <map>

namespace lum::pdftest {

inline QByteArray Ref(int n) { return QByteArray::number(n) + " 0 R"; }

inline QByteArray Num(double v)
{
    QByteArray t = QByteArray::number(v, 'f', 4);
    return t == "-0.0000" ? QByteArray("0.0000") : t;
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file a run should write, object by object.
struct ExpectedPdf {
    QByteArray bytes = "%PDF-1.3\r\n";
    std::map<int, qint64> offsets;

    void Object(int n, const QByteArray& text, bool dictionary = true, bool close = true)
    {
        offsets[n] = bytes.size();
        bytes += QByteArray::number(n) + " 0 obj\r\n" + (dictionary ? "<<\r\n" + text + "\r\n>>" : text) + "\r\n";
        if (close)
            bytes += "endobj\r\n";
    }
    void Catalog() { Object(1, "/Type /Catalog\r\n/Pages " + Ref(2)); }
    // Page object, contents with its stream, and the length object.
    void Page(int page, const QByteArray& content)
    {
        Object(page, "/Type /Page\r\n/Parent " + Ref(2) + "\r\n/Contents " + Ref(page + 1));
        Object(page + 1, "<< /Length " + Ref(page + 2) + " >>", false, false);
        bytes += "stream\r\n" + content + "endstream\r\nendobj\r\n";
        Object(page + 2, QByteArray::number(content.size()), false);
    }
    void Pages(int count, const QByteArray& kids)
    {
        Object(2,
               "/Type /Pages\r\n/Count " + QByteArray::number(count) +
                   "\r\n/MediaBox [0 0 595.2756 841.8898]\r\n/Kids [" + kids + "]\r\n/Resources " + Ref(5));
    }
    void Info(const QByteArray& date, const QByteArray& title = {})
    {
        Object(3,
               "/Author ()\r\n/CreationDate (D:" + date + ")\r\n/Keywords ()\r\n/Creator (QReport Lumeno)\r\n/Title (" +
                   title + ")\r\n/Producer (Kestrin Enhanced Export Filters 1.1)");
    }
    QByteArray Close(int counter)
    {
        const qint64 xref = bytes.size();
        bytes += "xref\r\n0 " + QByteArray::number(counter + 1) + "\r\n0000000000 65535 f\r\n";
        for (int n = 1; n <= counter; ++n)
            bytes += QByteArray::number(offsets.count(n) ? offsets[n] : -1).rightJustified(10, '0') + " 00000 n\r\n";
        bytes += "trailer\r\n<<\r\n/Root 1 0 R\r\n/Info 3 0 R\r\n/Size " + QByteArray::number(counter + 1) +
            "\r\n>>\r\nstartxref\r\n" + QByteArray::number(xref) + "\r\n%%EOF";
        return bytes;
    }
};

// The text of object n in a file (what stands between "n 0 obj" CR LF and
// "endobj"), or empty.
inline QByteArray ObjectText(const QByteArray& pdf, int n)
{
    const QByteArray head = "\n" + QByteArray::number(n) + " 0 obj\r\n";
    const qsizetype at = pdf.indexOf(head);
    if (at < 0)
        return {};
    const qsizetype start = at + head.size();
    const qsizetype end = pdf.indexOf("endobj", start);
    return pdf.mid(start, end - start);
}

// Every entry of the cross-reference table, by object number.
inline std::map<int, qint64> XrefOffsets(const QByteArray& pdf)
{
    std::map<int, qint64> offsets;
    const qsizetype xref = pdf.lastIndexOf("\r\nxref\r\n");
    if (xref < 0)
        return offsets;
    qsizetype at = pdf.indexOf("\r\n", xref + 8) + 2;  // past "0 N"
    for (int n = 0;; ++n) {
        const QByteArray entry = pdf.mid(at, 20);
        if (entry.size() < 20 || !entry.endsWith("\r\n") || entry[10] != ' ')
            break;
        if (n > 0)
            offsets[n] = entry.left(10).toLongLong();
        at += 20;
    }
    return offsets;
}

// A printable that shows a picture of its own, as the image printables do.
class TTestPicturePrintable : public TQRPrintable {
    LUM_OBJECT(TTestPicturePrintable, TQRPrintable)
public:
    explicit TTestPicturePrintable(TComponent* owner) : TQRPrintable(owner) {}
    TQRExportPicture PictureToExport() const override { return {&picture, stretch, center}; }
    TPicture picture;
    bool stretch = true;
    bool center = false;
};

// A data-bound picture printable: its class name is what makes every record
// a new image.
class TQRDBImage : public TTestPicturePrintable {
    LUM_OBJECT(TQRDBImage, TTestPicturePrintable)
public:
    using TTestPicturePrintable::TTestPicturePrintable;
};

}  // namespace lum::pdftest
