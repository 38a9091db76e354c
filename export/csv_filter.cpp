#include "export/csv_filter.h"

#include "framework/core/properties.h"

#include <atomic>

namespace lum {

LUM_REGISTER(TQRCommaSeparatedFilter)

namespace {

std::atomic<char16_t> csvSeparator{u','};

}  // namespace

QChar CsvSeparator() { return QChar(csvSeparator.load()); }

void SetCsvSeparator(QChar separator) { csvSeparator.store(separator.unicode()); }

QString TQRCommaSeparatedFilter::GetDescription() const { return QStringLiteral("Comma separated text file"); }

QString TQRCommaSeparatedFilter::GetExtension() const { return QStringLiteral("CSV"); }

QString TQRCommaSeparatedFilter::GetFilterName() const { return QStringLiteral("Comma Separated"); }

void TQRCommaSeparatedFilter::StorePage()
{
    if (ColumnCount() == 0)
        return;  // texts only at X 0 or less: no field to write
    QString record;
    for (int line = 1; line <= LineCount(); ++line) {
        record.clear();
        for (int column = 1; column <= ColumnCount(); ++column) {
            if (column > 1)
                record += CsvSeparator();
            // A quote inside a field is doubled, so readers keep the field whole.
            QString field = GetText(column, line);
            field.replace(QLatin1Char('"'), QLatin1String("\"\""));
            record += QLatin1Char('"');
            record += field;
            record += QLatin1Char('"');
        }
        WriteLnToStream(record);
    }
}

}  // namespace lum
