#include "tools/render_data.h"

#include "framework/core/date_time.h"
#include "framework/core/type_info.h"
#include "framework/data/data_set.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/data/session.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lum {

namespace {

QString ParamDescription(const TParam& param)
{
    return QStringLiteral("parameter %1").arg(param.Name());
}

[[noreturn]] void BadValue(const TParam& param, const QString& text, const char* expected)
{
    throw ERenderError(QStringLiteral("%1: \"%2\" is not %3").arg(ParamDescription(param), text, QLatin1String(expected)));
}

int64_t ToInteger(const TParam& param, const QString& text, int64_t low, int64_t high, const char* expected)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < low || v > high)
        BadValue(param, text, expected);
    return v;
}

double ToFloat(const TParam& param, const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        BadValue(param, text, "a number");
    return v;
}

QTime ToTime(const QString& text)
{
    for (const char* format : {"hh:mm:ss", "hh:mm", "hh:mm:ss.zzz"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return {};
}

QDateTime ToDateTime(const QString& text)
{
    QString t = text.trimmed();
    const QDate dateOnly = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (dateOnly.isValid())
        return QDateTime(dateOnly, QTime(0, 0));
    const int sep = t.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    if (sep < 0)
        return {};
    const QDate date = QDate::fromString(t.left(sep), QStringLiteral("yyyy-MM-dd"));
    const QTime time = ToTime(t.mid(sep + 1).trimmed());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

}  // namespace

void RegisterDatabaseName(const std::vector<TDataSet*>& dataSets, const QString& name, const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        throw ERenderError(QStringLiteral("database %1: no file %2").arg(name, path));
    const bool used = std::any_of(dataSets.begin(), dataSets.end(), [&](TDataSet* dataSet) {
        auto* db = dynamic_cast<TDBDataSet*>(dataSet);
        return db && db->DatabaseName().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!used)
        throw ERenderError(QStringLiteral("database %1: no data set of the report uses that name").arg(name));
    Session()->AddAlias({name, QStringLiteral("QSQLITE"), file.absoluteFilePath(), {}, 0, {}});
}

void SetParamFromText(TParam& param, const QString& text)
{
    switch (param.DataType()) {
    case ftSmallint:
        param.SetAsSmallInt(static_cast<int16_t>(ToInteger(param, text, -32768, 32767, "a small integer")));
        break;
    case ftInteger:
    case ftAutoInc:
        param.SetAsInteger(static_cast<int32_t>(ToInteger(param, text, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max(), "an integer")));
        break;
    case ftWord:
        param.SetAsWord(static_cast<uint16_t>(ToInteger(param, text, 0, 65535, "a word (0 to 65535)")));
        break;
    case ftLargeint:
        param.SetAsLargeInt(ToInteger(param, text, std::numeric_limits<int64_t>::min(),
                                      std::numeric_limits<int64_t>::max(), "an integer"));
        break;
    case ftFloat:
        param.SetAsFloat(ToFloat(param, text));
        break;
    case ftCurrency:
        param.SetAsCurrency(ToFloat(param, text));
        break;
    case ftBCD:
        param.SetAsBCD(ToFloat(param, text));
        break;
    case ftBoolean: {
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
            param.SetAsBoolean(true);
        else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
            param.SetAsBoolean(false);
        else
            BadValue(param, text, "a Boolean (true, false, 1 or 0)");
        break;
    }
    case ftDate: {
        const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            BadValue(param, text, "a date (yyyy-MM-dd)");
        param.SetAsDate(FromQDate(d));
        break;
    }
    case ftTime: {
        const QTime t = ToTime(text.trimmed());
        if (!t.isValid())
            BadValue(param, text, "a time (hh:mm or hh:mm:ss)");
        param.SetAsTime(EncodeTime(t.hour(), t.minute(), t.second(), t.msec()));
        break;
    }
    case ftDateTime: {
        const QDateTime dt = ToDateTime(text);
        if (!dt.isValid())
            BadValue(param, text, "a date-time (yyyy-MM-dd hh:mm:ss)");
        param.SetAsDateTime(FromQDateTime(dt));
        break;
    }
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftUnknown:
        param.SetAsString(text);
        break;
    case ftMemo:
        param.SetAsMemo(text);
        break;
    default:
        throw ERenderError(QStringLiteral("%1: its type %2 cannot be given on the command line")
                               .arg(ParamDescription(param), GetEnumName(LumTypeInfo(static_cast<TFieldType*>(nullptr)), param.DataType())));
    }
}

void SetQueryParam(const std::vector<TDataSet*>& dataSets, const QString& name, const QString& text)
{
    int found = 0;
    for (TDataSet* dataSet : dataSets) {
        auto* query = dynamic_cast<TQuery*>(dataSet);
        if (!query)
            continue;
        if (TParam* param = query->Params()->FindParam(name)) {
            try {
                SetParamFromText(*param, text);
            } catch (const ERenderError& e) {
                throw ERenderError(QStringLiteral("%1.%2").arg(query->Name(), e.Message()));
            }
            ++found;
        }
    }
    if (found == 0)
        throw ERenderError(QStringLiteral("parameter %1: no query of the report has it").arg(name));
}

}  // namespace lum
