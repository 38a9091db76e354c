/*
 * Fills and reads a TRowBlock one cell at a time. AppendRow takes each cell of the reader's
 * current row and stores integers, doubles and ASCII texts directly when the column's storage
 * takes them. Every other cell goes as a variant through AppendValue, which converts it with
 * ToInteger, ToFloat or ParseDateTimeText. Each appended cell adds one state and one entry to its
 * column's storage vector (ends for a String column), Null included, so ReadCell, TextAt and
 * CellEquals can index every vector by row.
 */
#include "framework/data/row_block.h"

#include "framework/core/date_time.h"
#include "framework/data/data_error.h"
#include "framework/data/row_reader.h"

#include <QDateTime>

#include <cmath>
#include <cstring>

namespace lum {

namespace {

// Date and time text as SQLite keeps it: "2024-03-01", "2024-03-01 12:30:00",
// "12:30:00", with "T" or milliseconds allowed.
bool ParseDateTimeText(const QString& text, TFieldType type, double& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Text that looks like a clock time is read as a time: it is 5 to 12 characters long with ':'
    // at index 2, so "12:30:00.250" qualifies and "2024-03-01" does not. The size checks come
    // first, so t[2] is only read when it exists.
    if (type == ftTime || (t.size() <= 12 && t.size() >= 5 && t[2] == QLatin1Char(':'))) {
        QTime time = QTime::fromString(t, Qt::ISODateWithMs);
        if (!time.isValid())
            time = QTime::fromString(t, Qt::ISODate);
        if (time.isValid()) {
            out = time.msecsSinceStartOfDay() / kMSecsPerDay;
            return true;
        }
        // Text that only looked like a time falls through to the date forms, but a Time column
        // accepts nothing else.
        if (type == ftTime)
            return false;
    }
    QString iso = t;
    // "2024-03-01 12:30:00" becomes "2024-03-01T12:30:00", so SQLite's space separator and ISO's
    // 'T' take the same path.
    if (iso.size() > 10 && iso[10] == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    // A plain date and time is taken as written, without a time zone: a local
    // time would cost a look at the zone file per value and move a time that
    // falls into a daylight-saving gap.
    const QDate date = QDate::fromString(QStringView(iso).left(10), Qt::ISODate);
    // Exactly ten characters is a date with no time part.
    if (date.isValid() && iso.size() == 10) {
        out = FromQDate(date);
        return true;
    }
    if (date.isValid() && iso.size() > 11 && iso[10] == QLatin1Char('T')) {
        const QTime time = QTime::fromString(QStringView(iso).mid(11), Qt::ISODateWithMs);
        if (time.isValid()) {
            out = FromQDateTime(QDateTime(date, time, Qt::UTC));
            return true;
        }
    }
    // With a zone offset ("Z", "+02:00") the time is still the one written.
    const QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (dt.isValid()) {
        out = FromQDateTime(dt);
        return true;
    }
    return false;
}

// memcpy lets p have any alignment.
uint64_t Load8(const char* p)
{
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

uint32_t Load4(const char* p)
{
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether no byte has its high bit set, looked at eight bytes at a time (the
// last word may overlap the one before).
bool IsAscii(const char* text, int size)
{
    uint64_t bits = 0;
    if (size >= 8) {
        // The loop stops before the last full word, which the load below covers. With size 20 it
        // reads bytes 0-7 and 8-15, then 12-19. With size 8 the loop does not run.
        for (int i = 0; i + 8 < size; i += 8)
            bits |= Load8(text + i);
        bits |= Load8(text + size - 8);
    } else if (size >= 4) {
        // For 4 to 7 bytes, two 4-byte words cover all of them: size 6 reads bytes 0-3 and 2-5.
        bits = Load4(text) | Load4(text + size - 4);
    } else {
        for (int i = 0; i < size; ++i)
            bits |= static_cast<unsigned char>(text[i]);
    }
    // The mask picks the high bit of every byte.
    return (bits & 0x8080808080808080u) == 0;
}

bool ToInteger(const QVariant& v, TFieldType type, int64_t& n)
{
    bool ok = true;
    if (v.metaType().id() == QMetaType::Bool) {
        n = v.toBool() ? 1 : 0;
    } else if (v.metaType().id() == QMetaType::QString && type == ftBoolean) {
        const QString s = v.toString().trimmed().toLower();
        ok = s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("false") ||
            s == QLatin1String("f") || s == QLatin1String("1") || s == QLatin1String("0");
        n = s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1");
    } else {
        // Text such as "2.7" fails the whole-number read but passes as a double and is truncated
        // to 2. The 9.2e18 bound keeps the cast inside int64_t's range.
        n = v.toLongLong(&ok);
        if (!ok) {
            const double d = v.toDouble(&ok);
            ok = ok && std::fabs(d) < 9.2e18;
            n = ok ? static_cast<int64_t>(d) : 0;
        }
    }
    return ok;
}

bool ToFloat(const QVariant& v, TFieldType type, double& d)
{
    // A Float column that holds no date or time takes anything that converts to a double.
    if (!IsDateTimeType(type)) {
        bool ok = false;
        d = v.toDouble(&ok);
        return ok;
    }
    bool ok = true;
    switch (v.metaType().id()) {
    case QMetaType::QDate: d = FromQDate(v.toDate()); break;
    case QMetaType::QDateTime: d = FromQDateTime(v.toDateTime()); break;
    case QMetaType::QTime: d = v.toTime().msecsSinceStartOfDay() / kMSecsPerDay; break;
    case QMetaType::QString: ok = ParseDateTimeText(v.toString(), type, d); break;
    default: d = v.toDouble(&ok); break;
    }
    if (ok && type == ftDate)
        d = DateOf(d);
    return ok;
}

}  // namespace

// Only the vector for the column's kind is reserved. The chars buffer is not, since text lengths
// are not known in advance.
TRowBlock::TRowBlock(const std::vector<TColumnSpec>& specs, int capacity) : columns_(specs.size())
{
    for (size_t c = 0; c < specs.size(); ++c) {
        TColumnData& col = columns_[c];
        col.kind = specs[c].kind;
        col.dateTime = IsDateTimeType(specs[c].type);
        col.states.reserve(capacity);
        switch (col.kind) {
        case TStorageKind::Integer: col.ints.reserve(capacity); break;
        case TStorageKind::Float: col.floats.reserve(capacity); break;
        case TStorageKind::String: col.ends.reserve(capacity); break;
        case TStorageKind::Bytes: col.bytes.reserve(capacity); break;
        }
    }
}

void TRowBlock::AppendRow(const std::vector<TColumnSpec>& specs, const TRowReader& reader)
{
    using TCellKind = TRowReader::TCellKind;
    for (size_t c = 0; c < columns_.size(); ++c) {
        TColumnData& col = columns_[c];
        const TColumnSpec& spec = specs[c];
        const int column = static_cast<int>(c);
        // The common cells straight from the reader, as the conversion of
        // their variants below would store them.
        const TRowReader::TCell cell = reader.Cell(column);
        // Each break falls through to AppendValue with the reader's variant. For example, an
        // integer cell in a date-time Float column goes that way so ToFloat's date rules apply to
        // it.
        switch (cell.kind) {
        case TCellKind::Null: AppendNull(col); continue;
        case TCellKind::Integer:
            if (col.kind == TStorageKind::Integer) {
                col.ints.push_back(cell.integer);
                col.states.push_back(kValue);
                continue;
            }
            if (col.kind == TStorageKind::Float && !col.dateTime) {
                col.floats.push_back(static_cast<double>(cell.integer));
                col.states.push_back(kValue);
                continue;
            }
            break;
        case TCellKind::Float:
            if (col.kind == TStorageKind::Float && !col.dateTime) {
                col.floats.push_back(cell.real);
                col.states.push_back(kValue);
                continue;
            }
            break;
        case TCellKind::Text:
            if (col.kind == TStorageKind::String) {
                // Plain ASCII is taken as it stands; other text as the reader decodes it.
                if (IsAscii(cell.text, cell.size)) {
                    col.chars.insert(col.chars.end(), cell.text, cell.text + cell.size);
                    col.ends.push_back(col.chars.size());
                } else {
                    AppendText(col, reader.CellText(column));
                }
                col.states.push_back(kValue);
                continue;
            }
            break;
        case TCellKind::Other: break;
        }
        AppendValue(col, spec, reader.Value(column));
    }
    ++rows_;
}

void TRowBlock::AppendNull(TColumnData& col)
{
    switch (col.kind) {
    case TStorageKind::Integer: col.ints.push_back(0); break;
    case TStorageKind::Float: col.floats.push_back(0); break;
    // A Null string repeats the previous end, so its span is empty and the offsets of the rows
    // after it stay right.
    case TStorageKind::String: col.ends.push_back(col.chars.size()); break;
    case TStorageKind::Bytes: col.bytes.emplace_back(); break;
    }
    col.states.push_back(kNull);
}

void TRowBlock::AppendText(TColumnData& col, QStringView text)
{
    col.chars.insert(col.chars.end(), text.utf16(), text.utf16() + text.size());
    col.ends.push_back(col.chars.size());
}

QStringView TRowBlock::TextAt(const TColumnData& col, int row)
{
    // Row 0 starts at 0. With ends {3, 3, 8}, row 1 is empty and row 2 covers chars 3 to 7.
    const size_t start = row > 0 ? col.ends[row - 1] : 0;
    return QStringView(col.chars.data() + start, static_cast<qsizetype>(col.ends[row] - start));
}

void TRowBlock::AppendValue(TColumnData& col, const TColumnSpec& spec, const QVariant& v)
{
    // A null variant becomes Null whatever the column's kind.
    if (v.isNull()) {
        AppendNull(col);
        return;
    }
    bool ok = true;
    uint8_t state = kValue;
    switch (col.kind) {
    case TStorageKind::Integer: {
        int64_t n = 0;
        ok = ToInteger(v, spec.type, n);
        col.ints.push_back(n);
        break;
    }
    case TStorageKind::Float: {
        double d = 0;
        ok = ToFloat(v, spec.type, d);
        col.floats.push_back(d);
        break;
    }
    case TStorageKind::String: {
        // Byte arrays are decoded as UTF-8; every other variant goes through toString.
        const QString text =
            v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        AppendText(col, text);
        // A null QString is marked kNullText so that ReadCell hands back a null string rather than
        // an empty one.
        if (text.isNull())
            state = kNullText;
        break;
    }
    case TStorageKind::Bytes: col.bytes.push_back(v.toByteArray()); break;
    }
    col.states.push_back(state);
    if (!ok)
        throw EDatabaseError(
            QStringLiteral("Invalid value '%1' in column '%2'").arg(v.toString().left(100), spec.name));
}

void TRowBlock::ReadCell(int column, int row, TFieldValue& out) const
{
    const TColumnData& col = columns_[column];
    // Every member is set; the strings are let go only when they hold something.
    const uint8_t state = col.states[row];
    out.null = state == kNull;
    out.i = 0;
    out.f = 0;
    if (!out.s.isNull())
        out.s = QString();
    if (!out.b.isNull())
        out.b = QByteArray();
    if (out.null)
        return;
    switch (col.kind) {
    case TStorageKind::Integer: out.i = col.ints[row]; break;
    case TStorageKind::Float: out.f = col.floats[row]; break;
    case TStorageKind::String:
        // A kNullText cell leaves out.s null, as cleared above.
        if (state != kNullText) {
            const QStringView text = TextAt(col, row);
            // An empty text is an empty string, not a null one.
            out.s = text.isEmpty() ? QStringLiteral("") : text.toString();
        }
        break;
    case TStorageKind::Bytes: out.b = col.bytes[row]; break;
    }
}

bool TRowBlock::CellEquals(int column, int row, const Variant& key) const
{
    const TColumnData& col = columns_[column];
    // A Null cell never equals any key.
    if (col.states[row] == kNull)
        return false;
    try {
        switch (col.kind) {
        case TStorageKind::Integer:
            // A Boolean key is compared as 1 or 0, the same values ToInteger stores for booleans.
            return col.ints[row] == (key.Type() == VarType::Boolean ? (key.AsBoolean() ? 1 : 0) : key.AsInt64());
        case TStorageKind::Float: return col.floats[row] == key.AsDouble();
        case TStorageKind::String: return TextAt(col, row) == key.AsString();
        // A Bytes cell is compared with the key's text encoded as UTF-8.
        case TStorageKind::Bytes: return col.bytes[row] == key.AsString().toUtf8();
        }
    } catch (const EVariantError&) {
        return false;
    }
    return false;
}

}  // namespace lum
