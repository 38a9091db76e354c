/*
 * Runs the render tool and the program as child processes in the C locale and reads back what they
 * wrote: saved page files become text lines or drawing summaries, EMF text records are decoded by
 * hand, and CSV text is split into rows. Run is the one process path for both binaries; it differs
 * only in giving the tool the offscreen platform and stripping every display variable for the
 * program. SavedReportText pulls strings straight out of EMR_EXTTEXTOUTW records, while
 * SavedReportSummary replays each page through a recording canvas, so shapes appear among the
 * texts in drawing order. With LUM_E2E_UPDATE=1, expected files are rewritten before the
 * comparison still runs.
 */
#include "e2e_support.h"

#include "engine/pages/page_list.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/emf_format.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/graphics/metafile.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtEndian>
#include <gtest/gtest.h>

#include <string>

namespace lum::e2e {

namespace {

// The timeouts are 30 s to start and 240 s to finish. A process that misses either is killed and
// reported as crashed, with the default exit code of -1 and empty output.
TToolRun Run(const QString& program, const QStringList& arguments, const QString& workingDir, bool display)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    // LANGUAGE is removed because GNU gettext lets it override LC_ALL for message texts.
    env.remove(QStringLiteral("LANGUAGE"));
    if (display) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // As from a terminal without a desktop: the program finds its way alone.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1String(name));
    }
    process.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    TToolRun run;
    if (!process.waitForStarted(30000) || !process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        run.crashed = true;
        return run;
    }
    // A signal or other abnormal end counts as crashed; the exit code is read either way.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    // Decoded with this process's locale, not the child's C locale.
    run.stdErr = QString::fromLocal8Bit(process.readAllStandardError());
    run.stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
    return run;
}

}  // namespace

TToolRun RunTool(const QStringList& arguments, const QString& workingDir)
{
    return Run(QStringLiteral(LUM_RENDER_TOOL), arguments, workingDir, true);
}

TToolRun RunProgram(const QStringList& arguments, const QString& workingDir)
{
    return Run(QStringLiteral(LUM_PROGRAM), arguments, workingDir, false);
}

QString SamplePath(const QString& name) { return QStringLiteral(LUM_SOURCE_DIR "/samples/") + name; }
QStringList ListSampleReports()
{
    QStringList names = QDir(SamplePath(QString())).entryList({QStringLiteral("*.LMT")}, QDir::Files, QDir::Name);
    // The picture samples print no list.
    names.removeAll(QStringLiteral("shapes_pictures.LMT"));
    names.removeAll(QStringLiteral("export_showcase.LMT"));
    names.removeAll(QStringLiteral("barcodes.LMT"));
    return names;
}

QString SampleDatabase() { return QStringLiteral(LUM_SAMPLE_DATABASE); }
QString ExpectedPath(const QString& name) { return QStringLiteral(LUM_E2E_EXPECTED "/") + name; }
bool UpdatingExpected() { return qEnvironmentVariable("LUM_E2E_UPDATE") == QLatin1String("1"); }

// In update mode the file is written and then read back, so the run passes unless the write
// failed. An expected file that is empty or absent always fails.
void ExpectMatchesExpectedFile(const QByteArray& actual, const QString& expectedName)
{
    const QString expectedFile = ExpectedPath(expectedName);
    if (UpdatingExpected()) {
        QFile f(expectedFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual);
    }
    const QByteArray expected = test::ReadFileBytes(expectedFile);
    ASSERT_FALSE(expected.isEmpty()) << "no expected file " << expectedFile.toStdString();
    EXPECT_EQ(actual.size(), expected.size());
    // Comparing as std::string makes gtest print both contents on a mismatch; the size check
    // before it gives the short reason.
    EXPECT_EQ(std::string(actual.constData(), actual.size()), std::string(expected.constData(), expected.size()));
}

QStringList MetafileTexts(const QByteArray& emf)
{
    // EMR_EXTTEXTOUTW: the EMRTEXT part begins after the bounds, the graphics
    // mode and the two scales; its character count and string offset follow
    // the reference point.
    constexpr qsizetype kCharsAt = 44;
    constexpr qsizetype kStringOffsetAt = 48;
    QStringList out;
    for (const emf::TRecord& r : emf::ReadRecords(emf)) {
        // Records too short to hold the string-offset field are skipped, so the two fixed reads
        // stay inside the record.
        if (r.type != emf::EMR_EXTTEXTOUTW || r.size < kStringOffsetAt + 4)
            continue;
        const auto* rec = reinterpret_cast<const uchar*>(emf.constData() + r.offset);
        const quint32 chars = qFromLittleEndian<quint32>(rec + kCharsAt);
        const quint32 offset = qFromLittleEndian<quint32>(rec + kStringOffsetAt);
        // Offset and characters must fit in the record. For example, size 100 with offset 76
        // allows at most (100-76)/2 = 12 characters. A broken record becomes a marker line, so it
        // shows up in comparisons instead of being read past.
        if (offset > r.size || chars > (r.size - offset) / 2) {
            out << QStringLiteral("<bad text record>");
            continue;
        }
        QString text(static_cast<qsizetype>(chars), Qt::Uninitialized);
        for (quint32 i = 0; i < chars; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(rec + offset + 2 * i));
        out << text;
    }
    return out;
}

QString SavedReportText(const QString& fileName)
{
    TQRPageList pages;
    pages.LoadFromFile(fileName);
    QString out;
    for (int n = 1; n <= pages.PageCount(); ++n) {
        out += QStringLiteral("page %1\n").arg(n);
        for (const QString& line : MetafileTexts(pages.GetPage(n).value()))
            out += line + QLatin1Char('\n');
    }
    out += QStringLiteral("pages %1\n").arg(pages.PageCount());
    return out;
}

namespace {

// Plays a page and writes each drawing call as a line of the summary.
class TSummaryCanvas : public TMeasureCanvas {
public:
    TSummaryCanvas(int ppi, QString& out) : TMeasureCanvas(ppi, ppi, 100000, 100000), out_(out) {}

protected:
    void DoLineTo(TPoint from, TPoint to) override
    {
        Add(QStringLiteral("[line %1,%2 %3,%4]").arg(from.X).arg(from.Y).arg(to.X).arg(to.Y));
    }
    void DoRectangle(const TRect& r) override { Add(QStringLiteral("[rectangle %1]").arg(Box(r))); }
    void DoEllipse(const TRect& r) override { Add(QStringLiteral("[ellipse %1]").arg(Box(r))); }
    // White fills are left out, so page backgrounds vanish from the summary. The colour is written
    // as six upper-case hex digits, for example #FF0000 for pure red.
    void DoFillRect(const TRect& r) override
    {
        const TColor c = ColorToRGB(Brush()->Color());
        if (c != clWhite)
            Add(QStringLiteral("[fill %1 #%2]").arg(Box(r), QColor(ToQColor(c)).name().mid(1).toUpper()));
    }
    void DoStretchDIBits(const TRect& dest, const QImage& image, const TRect&, TStretchMode) override
    {
        Add(QStringLiteral("[bitmap %1 picture %2x%3]").arg(Box(dest)).arg(image.width()).arg(image.height()));
    }
    // Only a set clip region is written; clearing the clip adds no line.
    void DoSetClip(bool, const TRect&) override
    {
        if (ClipRegion())
            Add(QStringLiteral("[clip %1]").arg(Box(*ClipRegion())));
    }
    // Text is written bare, as in SavedReportText, so texts line up between the two outputs.
    void DoExtTextOut(int, int, uint32_t, const TRect*, const QString& text) override { Add(text); }

private:
    static QString Box(const TRect& r)
    {
        return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
    }
    void Add(const QString& line) { out_ += line + QLatin1Char('\n'); }
    // The canvas holds a reference to the caller's string, so it must not outlive it;
    // SavedReportSummary keeps both in one scope.
    QString& out_;
};

}  // namespace

QString SavedReportSummary(const QString& fileName)
{
    TQRPageList pages;
    pages.LoadFromFile(fileName);
    QString out;
    for (int n = 1; n <= pages.PageCount(); ++n) {
        out += QStringLiteral("page %1\n").arg(n);
        TMetafile page;
        page.SetData(pages.GetPage(n).value());
        // Using the page's own reference resolution keeps the coordinates in the stored page's
        // device pixels.
        TSummaryCanvas canvas(page.ReferencePixelsPerInch(), out);
        page.Draw(canvas, TRect{0, 0, page.Width(), page.Height()});
    }
    out += QStringLiteral("pages %1\n").arg(pages.PageCount());
    return out;
}

// Works as a small state machine. Inside quotes, commas and line breaks are plain characters and a
// doubled quote gives one quote. rowStarted skips blank lines but keeps rows of empty cells. For
// example, a,"b""c" CRLF CRLF , gives [a, b"c] and ["", ""].
QList<QStringList> CsvRows(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    bool rowStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
            continue;
        }
        // A quote outside quoting opens it even in the middle of a cell; the quote itself is not
        // kept.
        if (c == QLatin1Char('"')) {
            quoted = true;
            rowStarted = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
            rowStarted = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            if (rowStarted || !cell.isEmpty()) {
                row << cell;
                rows << row;
            }
            row.clear();
            cell.clear();
            rowStarted = false;
        } else {
            cell += c;
            rowStarted = true;
        }
    }
    // A last row without a line ending still counts.
    if (rowStarted || !cell.isEmpty()) {
        row << cell;
        rows << row;
    }
    return rows;
}

}  // namespace lum::e2e
