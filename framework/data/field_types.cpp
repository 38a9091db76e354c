/*
 * Classifies field types and maps a column's declared SQL type text to a field type and size. The
 * Is* and StorageKindOf functions answer per-type questions from fixed switch tables.
 * FieldTypeFromDeclared parses a type name and its parenthesised numbers, then tests the name
 * against keyword lists in a fixed order, where earlier tests shadow later ones.
 * SqliteFieldTypeFromDeclared adjusts that result for SQLite columns, and FieldClassOf gives the
 * metaclass each type's field is built from.
 */
#include "framework/data/field_types.h"

#include "framework/data/field.h"

#include <QRegularExpression>

namespace lum {

TStorageKind StorageKindOf(TFieldType type)
{
    // Unlisted types, including ftString, ftMemo, ftGuid and ftUnknown, are held as strings, while
    // ftBCD and the date types are held as floating-point values.
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftBoolean: return TStorageKind::Integer;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime: return TStorageKind::Float;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob: return TStorageKind::Bytes;
    default: return TStorageKind::String;
    }
}

bool IsStringType(TFieldType type)
{
    return type == ftString || type == ftFixedChar || type == ftWideString || type == ftGuid;
}

bool IsBlobType(TFieldType type)
{
    switch (type) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob: return true;
    default: return false;
    }
}

bool IsDateTimeType(TFieldType type) { return type == ftDate || type == ftTime || type == ftDateTime; }

TDeclaredType FieldTypeFromDeclared(const QString& declared)
{
    // "NUMERIC ( 10 , 2 )" -> base "NUMERIC", arguments 10 and 2.
    const QString upper = declared.trimmed().toUpper();
    const int paren = upper.indexOf(QLatin1Char('('));
    // Only the text before the first '(' is the base name, and simplified() folds inner runs of
    // blanks, so "DOUBLE   PRECISION" compares as "DOUBLE PRECISION".
    const QString base = (paren < 0 ? upper : upper.left(paren)).simplified();
    int arg1 = 0;
    int arg2 = 0;
    if (paren >= 0) {
        // The pattern matches one or two comma-separated integers starting at the parenthesis. A
        // missing second number leaves an empty capture, which converts to 0.
        static const QRegularExpression args(QStringLiteral(R"(\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))"));
        const auto m = args.match(upper, paren);
        if (m.hasMatch()) {
            // At most nine digits are read so toInt cannot overflow, and the result is clamped to
            // 0..2^30. For example, "CHAR(99999999999)" reads 999999999.
            arg1 = qBound(0, m.captured(1).left(9).toInt(), 1 << 30);
            arg2 = qBound(0, m.captured(2).left(9).toInt(), 1 << 30);
        }
    }
    const auto has = [&](const char* word) { return base.contains(QLatin1String(word)); };
    const auto is = [&](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (base == QLatin1String(w))
                return true;
        return false;
    };

    if (base.isEmpty())
        return {};
    if (is({"SERIAL", "SERIAL4", "BIGSERIAL", "SERIAL8", "SMALLSERIAL", "AUTOINC", "AUTOINCREMENT", "COUNTER"}))
        return {ftAutoInc, 0};
    if (is({"BOOLEAN", "BOOL", "BIT", "LOGICAL"}))
        return {ftBoolean, 0};
    if (is({"SMALLINT", "INT2", "TINYINT", "SHORTINT"}))
        return {ftSmallint, 0};
    if (is({"WORD", "UNSIGNED SMALLINT"}))
        return {ftWord, 0};
    if (is({"BIGINT", "INT8", "LARGEINT"}))
        return {ftLargeint, 0};
    // Any remaining name containing INT, such as INTEGER or MEDIUMINT, is an integer. SMALLINT and
    // BIGINT were caught above, and INTERVAL and POINT are excluded because they also contain INT.
    if (has("INT") && !has("INTERVAL") && !has("POINT"))
        return {ftInteger, 0};
    if (is({"MONEY", "CURRENCY"}))
        return {ftCurrency, 0};
    // For numeric types the size is the scale: "NUMERIC(10,2)" gives {ftBCD, 2} and "NUMERIC(10)"
    // gives {ftBCD, 0}.
    if (is({"NUMERIC", "DECIMAL", "BCD", "NUMBER"}))
        return {ftBCD, arg2};
    if (has("DOUBLE") || has("FLOAT") || has("REAL"))
        return {ftFloat, 0};
    // This test runs before the TIME prefix test below, so "TIMESTAMP" becomes ftDateTime and not
    // ftTime.
    if (has("TIMESTAMP") || has("DATETIME"))
        return {ftDateTime, 0};
    if (base == QLatin1String("DATE"))
        return {ftDate, 0};
    if (base.startsWith(QLatin1String("TIME")))
        return {ftTime, 0};
    if (is({"UUID", "GUID"}))
        return {ftGuid, 38};
    // National types are tested before VARCHAR, which "NVARCHAR" also contains. "NVARCHAR(20)"
    // gives {ftWideString, 20}, while a bare "NVARCHAR" gives {ftMemo, 0}.
    if (is({"NCHAR", "NATIONAL CHAR", "NATIONAL CHARACTER", "NVARCHAR", "NATIONAL CHARACTER VARYING",
            "NATIONAL VARCHAR"}))
        return arg1 > 0 ? TDeclaredType{ftWideString, arg1} : TDeclaredType{ftMemo, 0};
    if (has("VARCHAR") || has("VARYING") || is({"VARCHAR2", "STRING"}))
        return arg1 > 0 ? TDeclaredType{ftString, arg1} : TDeclaredType{ftMemo, 0};
    if (is({"CHAR", "CHARACTER", "BPCHAR"}))
        return {ftFixedChar, arg1 > 0 ? arg1 : 1};
    if (has("CLOB") || has("TEXT") || is({"MEMO"}))
        return {ftMemo, 0};
    if (is({"GRAPHIC", "IMAGE", "PICTURE"}))
        return {ftGraphic, 0};
    if (is({"BINARY"}))
        return {ftBytes, arg1 > 0 ? arg1 : 1};
    if (is({"VARBINARY", "BINARY VARYING"}))
        return {ftVarBytes, arg1};
    if (has("BLOB") || is({"BYTEA"}))
        return {ftBlob, 0};
    return {};
}

TDeclaredType SqliteFieldTypeFromDeclared(const QString& declared)
{
    // Here base is the whole upper-cased text, parentheses included, so only a bare TEXT or NTEXT
    // takes this shortcut; "TEXT(10)" goes through the general parser.
    const QString base = declared.trimmed().toUpper();
    if (base.isEmpty() || base == QLatin1String("TEXT") || base == QLatin1String("NTEXT"))
        return {ftString, kSqliteTextSize};
    const TDeclaredType t = FieldTypeFromDeclared(declared);
    // Names containing CLOB or MEMO keep the memo type, so "CLOB" stays {ftMemo, 0}. Every other
    // memo result becomes a string of kSqliteTextSize.
    if (t.type == ftMemo && !base.contains(QLatin1String("CLOB")) && !base.contains(QLatin1String("MEMO")))
        return {ftString, kSqliteTextSize};  // VARCHAR, NVARCHAR, LONGTEXT... without a length
    return t;
}

const TMetaClass* FieldClassOf(TFieldType type)
{
    // ftFixedChar and ftGuid share TStringField with ftString, and CreateField sets the fixed-char
    // flag or the data type afterwards. Types with no case here, such as ftUnknown or ftCursor,
    // give nullptr.
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftGuid: return TStringField::StaticClass();
    case ftWideString: return TWideStringField::StaticClass();
    case ftSmallint: return TSmallintField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftWord: return TWordField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    case ftLargeint: return TLargeintField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftFloat: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftBCD: return TBCDField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: return TDateTimeField::StaticClass();
    case ftBytes: return TBytesField::StaticClass();
    case ftVarBytes: return TVarBytesField::StaticClass();
    case ftBlob:
    case ftTypedBinary:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftOraBlob: return TBlobField::StaticClass();
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: return TMemoField::StaticClass();
    case ftGraphic: return TGraphicField::StaticClass();
    default: return nullptr;
    }
}

}  // namespace lum
