// The floor the large-table list report is measured against: the least a Qt
// program does to print the same rows. It reads them with one forward-only
// QSqlQuery and draws the same A4 pages (a bold page header, 58 rows a page,
// "Page N" at the foot, the same columns and alignments) with QPainter onto
// QPdfWriter at 600 dpi, or writes the same pages as text lines into a file.
// No report model, no layout engine, no page store: what is left is the cost
// of the data, the fonts and the output device.
//
//   list_floor --db lumeno_demo.db --rows N (--pdf OUT.PDF | --txt OUT.TXT)
//
// Prints one line on standard error: pages, rows and wall seconds.
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The report's geometry in tenths of a millimetre: margins, band heights and
// each column's edge (the right edge of right-aligned columns).
constexpr double kMargin = 100;
constexpr double kPageLength = 2970;
constexpr double kHeaderHeight = 60;
constexpr double kRowHeight = 45;
constexpr double kFooterHeight = 60;
constexpr int kRowsPerPage = static_cast<int>((kPageLength - 2 * kMargin - kHeaderHeight - kFooterHeight) / kRowHeight);

struct TColumn {
    const char* heading;
    double headingEdge;
    double rowEdge;
    bool right;
};

constexpr TColumn kColumns[] = {
    {"No.", 222.25 + 58.21, 169.33 + 29.10, true},
    {"Name", 298.98, 298.98, false},
    {"Amount", 1246.19 + 132.29, 1182.69 + 116.42, true},
    {"Quantity", 1637.77 + 142.88, 1576.92 + 121.71, true},
};
constexpr double kFooterEdge = 1764.77 + 214.31;

struct TRow {
    QString cells[4];
};

// The rows of the report's query, one at a time.
class TRows {
public:
    TRows(const QString& dbPath, int rows)
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        db_.setDatabaseName(dbPath);
        db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db_.open())
            Fail(db_.lastError().text());
        query_ = QSqlQuery(db_);
        query_.setForwardOnly(true);
        query_.prepare(QStringLiteral("SELECT id, name, amount, quantity FROM big_table WHERE id <= ? ORDER BY id"));
        query_.addBindValue(rows);
        if (!query_.exec())
            Fail(query_.lastError().text());
    }

    std::optional<TRow> Next()
    {
        if (!query_.next())
            return std::nullopt;
        TRow row;
        row.cells[0] = QString::number(query_.value(0).toLongLong());
        row.cells[1] = query_.value(1).toString();
        const QVariant amount = query_.value(2);
        if (!amount.isNull())
            row.cells[2] = QString::number(amount.toDouble(), 'f', 2);
        row.cells[3] = QString::number(query_.value(3).toLongLong());
        return row;
    }

    [[noreturn]] static void Fail(const QString& why)
    {
        std::fprintf(stderr, "list_floor: %s\n", qPrintable(why));
        std::exit(1);
    }

private:
    QSqlDatabase db_;
    QSqlQuery query_;
};

// Draws the pages on a PDF at 600 dpi.
int WritePdf(TRows& rows, const QString& fileName, int& rowCount)
{
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    const double scale = 600 / 254.0;
    QFont plain(QStringLiteral("Liberation Sans"));
    plain.setPointSize(10);
    QFont bold(plain);
    bold.setBold(true);
    const QFontMetricsF plainMetrics(plain, &writer);
    const QFontMetricsF boldMetrics(bold, &writer);

    auto text = [&](const QFontMetricsF& m, double edge, double top, bool right, const QString& s) {
        double x = (kMargin + edge) * scale;
        if (right)
            x -= m.horizontalAdvance(s);
        painter.drawText(QPointF(x, (kMargin + top) * scale + m.ascent()), s);
    };

    int pages = 0;
    std::optional<TRow> row = rows.Next();
    while (row || pages == 0) {
        if (pages > 0)
            writer.newPage();
        ++pages;
        painter.setFont(bold);
        for (const TColumn& c : kColumns)
            text(boldMetrics, c.headingEdge, 5.29, c.right, QString::fromLatin1(c.heading));
        painter.setFont(plain);
        double top = kHeaderHeight;
        for (int n = 0; n < kRowsPerPage && row; ++n, row = rows.Next()) {
            for (int i = 0; i < 4; ++i)
                text(plainMetrics, kColumns[i].rowEdge, top, kColumns[i].right, row->cells[i]);
            top += kRowHeight;
            ++rowCount;
        }
        text(plainMetrics, kFooterEdge, kPageLength - 2 * kMargin - kFooterHeight + 10.58, true,
             QStringLiteral("Page %1").arg(pages));
    }
    painter.end();
    return pages;
}

// Writes the pages as lines of text, the columns at character positions
// (one character a 2 mm cell), each line ended by CR LF.
int WriteText(TRows& rows, const QString& fileName, int& rowCount)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        TRows::Fail(file.errorString());
    auto column = [](double edge) { return static_cast<int>(edge / 20); };
    QString line;
    auto put = [&](double edge, bool right, const QString& s) {
        int at = column(edge) - (right ? static_cast<int>(s.size()) : 0);
        at = std::max(at, static_cast<int>(line.size()) + (line.isEmpty() ? 0 : 1));
        line.append(QString(at - line.size(), QLatin1Char(' ')));
        line.append(s);
    };
    auto endLine = [&] {
        line.append(QLatin1String("\r\n"));
        file.write(line.toUtf8());
        line.clear();
    };

    int pages = 0;
    std::optional<TRow> row = rows.Next();
    while (row || pages == 0) {
        ++pages;
        for (const TColumn& c : kColumns)
            put(c.headingEdge, c.right, QString::fromLatin1(c.heading));
        endLine();
        for (int n = 0; n < kRowsPerPage && row; ++n, row = rows.Next()) {
            for (int i = 0; i < 4; ++i)
                put(kColumns[i].rowEdge, kColumns[i].right, row->cells[i]);
            endLine();
            ++rowCount;
        }
        put(kFooterEdge, true, QStringLiteral("Page %1").arg(pages));
        endLine();
    }
    if (!file.flush())
        TRows::Fail(file.errorString());
    return pages;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("db"), QStringLiteral("the sample database"), QStringLiteral("PATH")});
    parser.addOption({QStringLiteral("rows"), QStringLiteral("rows to print"), QStringLiteral("N")});
    parser.addOption({QStringLiteral("pdf"), QStringLiteral("draw onto a PDF"), QStringLiteral("OUT")});
    parser.addOption({QStringLiteral("txt"), QStringLiteral("write a text file"), QStringLiteral("OUT")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("db")) ||
        parser.isSet(QStringLiteral("pdf")) == parser.isSet(QStringLiteral("txt")))
        TRows::Fail(QStringLiteral("usage: list_floor --db PATH --rows N (--pdf OUT | --txt OUT)"));

    TRows rows(parser.value(QStringLiteral("db")), parser.value(QStringLiteral("rows")).toInt());
    int rowCount = 0;
    const int pages = parser.isSet(QStringLiteral("pdf"))
        ? WritePdf(rows, parser.value(QStringLiteral("pdf")), rowCount)
        : WriteText(rows, parser.value(QStringLiteral("txt")), rowCount);
    std::fprintf(stderr, "pages %d, rows %d, wall %.3f s\n", pages, rowCount, clock.nsecsElapsed() / 1e9);
    return 0;
}
