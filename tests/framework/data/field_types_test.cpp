/*
 * Checks how declared SQL column types map to a field type and size, both in the general mapping
 * and in the SQLite one, where text-like declarations become sized strings. It pins the count and
 * order of the field type's stream names and checks that each field type has a field class that
 * can be found and created by name. Every table runs as parameterized cases named by the declared
 * text or by the type's stream name.
 */
#include "framework/data/field.h"
#include "framework/data/field_types.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// size is the length in parentheses for strings and bytes, the second number for NUMERIC and
// DECIMAL, and 0 where none applies.
struct DeclaredCase {
    const char* declared;
    TFieldType type;
    int size;
};

class DeclaredTypeMapping : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(DeclaredTypeMapping, GivesTheFieldTypeAndSize)
{
    const DeclaredCase& c = GetParam();
    const TDeclaredType t = FieldTypeFromDeclared(QString::fromUtf8(c.declared));
    EXPECT_EQ(t.type, c.type) << c.declared;
    EXPECT_EQ(t.size, c.size) << c.declared;
}

// Matching ignores case and spaces inside the parentheses. VARCHAR without a length becomes a
// memo, and unrecognised declarations give ftUnknown with size 0. An overlong length comes back as
// 999999999 instead of overflowing.
const DeclaredCase kDeclaredCases[] = {
    {"INTEGER", ftInteger, 0},
    {"int", ftInteger, 0},
    {"MEDIUMINT", ftInteger, 0},
    {"smallint", ftSmallint, 0},
    {"BIGINT", ftLargeint, 0},
    {"serial", ftAutoInc, 0},
    {"VARCHAR(40)", ftString, 40},
    {"character varying(12)", ftString, 12},
    {"varchar", ftMemo, 0},
    {"CHAR(3)", ftFixedChar, 3},
    {"character(5)", ftFixedChar, 5},
    {"NVARCHAR(8)", ftWideString, 8},
    {"TEXT", ftMemo, 0},
    {"CLOB", ftMemo, 0},
    {"NUMERIC(10,2)", ftBCD, 2},
    {"decimal( 12 , 4 )", ftBCD, 4},
    {"MONEY", ftCurrency, 0},
    {"CURRENCY", ftCurrency, 0},
    {"REAL", ftFloat, 0},
    {"double precision", ftFloat, 0},
    {"FLOAT", ftFloat, 0},
    {"BOOLEAN", ftBoolean, 0},
    {"bool", ftBoolean, 0},
    {"DATE", ftDate, 0},
    {"TIME", ftTime, 0},
    {"time without time zone", ftTime, 0},
    {"TIMESTAMP", ftDateTime, 0},
    {"timestamp without time zone", ftDateTime, 0},
    {"DATETIME", ftDateTime, 0},
    {"BLOB", ftBlob, 0},
    {"bytea", ftBlob, 0},
    {"GRAPHIC", ftGraphic, 0},
    {"BINARY(16)", ftBytes, 16},
    {"VARBINARY(8)", ftVarBytes, 8},
    {"uuid", ftGuid, 38},
    {"INTERVAL", ftUnknown, 0},
    {"POINT", ftUnknown, 0},
    {"", ftUnknown, 0},
    {"VARCHAR(99999999999999999999)", ftString, 999999999},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeclaredTypeMapping, ::testing::ValuesIn(kDeclaredCases),
                         test::NamedBy(&DeclaredCase::declared));

// On SQLite, TEXT and an empty declaration are the plain string type.
class SqliteDeclaredTypeMapping : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(SqliteDeclaredTypeMapping, MakesTextAStringField)
{
    const DeclaredCase& c = GetParam();
    const TDeclaredType t = SqliteFieldTypeFromDeclared(QString::fromUtf8(c.declared));
    EXPECT_EQ(t.type, c.type) << c.declared;
    EXPECT_EQ(t.size, c.size) << c.declared;
}

// Unlike the general mapping, VARCHAR without a length and TEXT give a string of kSqliteTextSize
// here, while CLOB and MEMO stay memos.
const DeclaredCase kSqliteDeclaredCases[] = {
    {"TEXT", ftString, kSqliteTextSize},
    {"text", ftString, kSqliteTextSize},
    {"", ftString, kSqliteTextSize},
    {"VARCHAR", ftString, kSqliteTextSize},
    {"LONGTEXT", ftString, kSqliteTextSize},
    {"VARCHAR(20)", ftString, 20},
    {"CHAR(3)", ftFixedChar, 3},
    {"CLOB", ftMemo, 0},
    {"MEMO", ftMemo, 0},
    {"BLOB", ftBlob, 0},
    {"INTEGER", ftInteger, 0},
    {"DATETIME", ftDateTime, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, SqliteDeclaredTypeMapping, ::testing::ValuesIn(kSqliteDeclaredCases),
                         test::NamedBy(&DeclaredCase::declared));

// The names are what streams store and read back, as in DataType = ftDateTime, so their count and
// positions must stay fixed.
TEST(FieldType, NamesAreTheStreamIdentifiersInOrder)
{
    const TTypeInfo* info = LumTypeInfo(static_cast<TFieldType*>(nullptr));
    ASSERT_EQ(info->names.size(), 36);
    EXPECT_EQ(info->names.first(), QStringLiteral("ftUnknown"));
    EXPECT_EQ(info->names.last(), QStringLiteral("ftGuid"));
    EXPECT_EQ(GetEnumValue(info, QStringLiteral("ftLargeint")), 25);
    EXPECT_EQ(GetEnumValue(info, QStringLiteral("ftFixedChar")), 23);
    EXPECT_EQ(GetEnumValue(info, QStringLiteral("ftMemo")), 16);
}

struct ClassCase {
    TFieldType type;
    const char* className;
};

class FieldClassForType : public ::testing::TestWithParam<ClassCase> {};

TEST_P(FieldClassForType, IsRegisteredForStreaming)
{
    // This runs once per case, so calling it again must leave the registry usable.
    RegisterFieldClasses();
    const ClassCase& c = GetParam();
    const TMetaClass* meta = FieldClassOf(c.type);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->ClassName(), QString::fromLatin1(c.className));
    // Lookup by name must give the same class, since that is how a reader creates the field.
    EXPECT_EQ(GetClass(QString::fromLatin1(c.className)), meta);
    // A streamed field is made through its class and knows its own type.
    TOwned<TField> field(static_cast<TField*>(meta->Create(nullptr)));
    // ftFixedChar and ftFmtMemo share their class with ftString and ftMemo, so a field created
    // through that class cannot report them as its type.
    if (c.type != ftFixedChar && c.type != ftFmtMemo) {
        EXPECT_EQ(field->DataType(), c.type);
    }
}

const ClassCase kClassCases[] = {
    {ftString, "TStringField"},     {ftFixedChar, "TStringField"},  {ftWideString, "TWideStringField"},
    {ftSmallint, "TSmallintField"}, {ftInteger, "TIntegerField"},   {ftWord, "TWordField"},
    {ftAutoInc, "TAutoIncField"},   {ftLargeint, "TLargeintField"}, {ftFloat, "TFloatField"},
    {ftCurrency, "TCurrencyField"}, {ftBCD, "TBCDField"},           {ftBoolean, "TBooleanField"},
    {ftDate, "TDateField"},         {ftTime, "TTimeField"},         {ftDateTime, "TDateTimeField"},
    {ftBytes, "TBytesField"},       {ftVarBytes, "TVarBytesField"}, {ftBlob, "TBlobField"},
    {ftMemo, "TMemoField"},         {ftFmtMemo, "TMemoField"},      {ftGraphic, "TGraphicField"},
};

// Names each case by the type's stream name; names.value uses the enum value as an index, which
// relies on the order that NamesAreTheStreamIdentifiersInOrder checks.
INSTANTIATE_TEST_SUITE_P(Cases, FieldClassForType, ::testing::ValuesIn(kClassCases),
                         [](const ::testing::TestParamInfo<ClassCase>& testInfo) {
                             return test::CaseName(
                                 LumTypeInfo(static_cast<TFieldType*>(nullptr))->names.value(testInfo.param.type));
                         });

}  // namespace
}  // namespace lum
