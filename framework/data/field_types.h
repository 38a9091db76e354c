// Field types and kinds, and the mapping from a column's declared SQL type to
// the field type a data set gives it.
#pragma once

#include "framework/core/type_info.h"

#include <QString>

namespace lum {

class TMetaClass;

// The order is part of the stream format: files store these names and values.
LUM_ENUM(TFieldType, ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
         ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle,
         ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference,
         ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid)

LUM_ENUM(TFieldKind, fkData, fkCalculated, fkLookup)

// How a value of the type is held in memory.
enum class TStorageKind { Integer, Float, String, Bytes };
TStorageKind StorageKindOf(TFieldType type);

bool IsStringType(TFieldType type);    // string, fixed char, wide string, GUID
bool IsBlobType(TFieldType type);      // blob, memo, graphic and the other large kinds
bool IsDateTimeType(TFieldType type);  // date, time, date-time

// A declared column type ("VARCHAR(40)", "numeric(10,2)", "timestamp without
// time zone") as a field type with its size: the length for strings and
// bytes, the scale for BCD, 0 otherwise. Unknown names give ftUnknown.
struct TDeclaredType {
    TFieldType type = ftUnknown;
    int size = 0;
    friend bool operator==(const TDeclaredType&, const TDeclaredType&) = default;
};
TDeclaredType FieldTypeFromDeclared(const QString& declared);

// The same for a column of SQLite, where TEXT is the usual string type and a
// column may have no declared type: both are string fields of kSqliteTextSize,
// as is a VARCHAR without a length. Only BLOB-like declarations (and CLOB,
// MEMO) stay memo or binary fields.
constexpr int kSqliteTextSize = 255;
TDeclaredType SqliteFieldTypeFromDeclared(const QString& declared);

// The field class made for a column of the type (TStringField for ftString);
// nullptr for types that get no field.
const TMetaClass* FieldClassOf(TFieldType type);

}  // namespace lum
