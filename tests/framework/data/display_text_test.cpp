// What fields show: general floats with Precision, masks, money, dates and
// Booleans, through the formatting library's settings.
#include "framework/data/display_text.h"
#include "framework/data/table.h"
#include "framework/format/format_settings.h"
#include "tests/framework/data/data_backends.h"

#include <gtest/gtest.h>

#include <functional>

namespace lum {
namespace {

// One display check: what labels failures, column names a column of the kinds table, make creates
// the field with its settings, and text is the expected UTF-8 display.
struct DisplayCase {
    const char* what;
    const char* column;  // of kinds, row 1 unless nullRow
    std::function<TField*(TComponent*)> make;
    const char* text;
    bool nullRow = false;
};

// Returns a factory that creates an F owned by the given component and applies setup if one was
// given; the default nullptr leaves the std::function empty, which the check below skips.
template <class F>
std::function<TField*(TComponent*)> Make(std::function<void(F*)> setup = nullptr)
{
    return [setup](TComponent* owner) -> TField* {
        auto* f = new F(owner);
        if (setup)
            setup(f);
        return f;
    };
}

// Switches the global format settings to invariant ones with "$" as currency, so expected texts do
// not depend on the machine's locale. It restores the saved settings afterwards so other tests see
// them unchanged, and skips when the SQLite backend is unavailable.
class FieldDisplayText : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = FormatSettings();
        FormatSettings() = TFormatSettings::Invariant();
        FormatSettings().currencyString = QStringLiteral("$");
        const test::TBackend& b = test::Backend(test::TBackendKind::SQLite);
        if (!b.skipReason.isEmpty())
            GTEST_SKIP() << b.skipReason.toStdString();
        database_ = b.databaseName;
    }
    void TearDown() override { FormatSettings() = saved_; }

    TFormatSettings saved_;
    QString database_;
};

TEST_F(FieldDisplayText, FollowsTheFieldsSettings)
{
    // The m column must hold a value that shows as 1234.6 at five significant digits, 1,234.57
    // with two decimals and 1234.5678 as BCD.
    const DisplayCase cases[] = {
        {"general float", "f", Make<TFloatField>(), "2.5"},
        {"precision cuts digits", "m", Make<TFloatField>([](TFloatField* f) { f->SetPrecision(5); }), "1234.6"},
        {"precision keeps short values", "f", Make<TFloatField>([](TFloatField* f) { f->SetPrecision(2); }), "2.5"},
        {"float mask", "m", Make<TFloatField>([](TFloatField* f) { f->SetDisplayFormat(QStringLiteral("#,##0.00")); }), "1,234.57"},
        {"money", "m", Make<TFloatField>([](TFloatField* f) { f->SetCurrency(true); }), "$1,234.57"},
        {"currency field is money", "m", Make<TCurrencyField>(), "$1,234.57"},
        {"BCD without mask", "m", Make<TBCDField>(), "1234.5678"},
        {"integer as it stands", "i", Make<TIntegerField>(), "123456"},
        {"negative integer", "si", Make<TSmallintField>(), "-12"},
        {"large integer", "big", Make<TLargeintField>(), "9000000000"},
        {"integer mask", "i", Make<TIntegerField>([](TIntegerField* f) { f->SetDisplayFormat(QStringLiteral("#,##0")); }), "123,456"},
        {"negative with sections", "si", Make<TSmallintField>([](TSmallintField* f) { f->SetDisplayFormat(QStringLiteral("0;(0)")); }), "(12)"},
        {"date, short format", "d", Make<TDateField>(), "02/29/2024"},
        {"date mask", "d", Make<TDateField>([](TDateField* f) { f->SetDisplayFormat(QStringLiteral("dd mmm yyyy")); }), "29 Feb 2024"},
        {"time, long format", "t", Make<TTimeField>(), "13:45:30"},
        {"date and time", "dt", Make<TDateTimeField>(), "02/29/2024 13:45:30"},
        {"Boolean words", "b", Make<TBooleanField>(), "True"},
        {"Boolean display values", "b", Make<TBooleanField>([](TBooleanField* f) { f->SetDisplayValues(QStringLiteral("Yes;No")); }), "Yes"},
        {"text as it stands", "s", Make<TStringField>([](TStringField* f) { f->SetSize(12); }), "Grüße"},
        {"null number shows nothing", "f", Make<TFloatField>([](TFloatField* f) { f->SetDisplayFormat(QStringLiteral("0.00")); }), "", true},
        {"null date shows nothing", "d", Make<TDateField>(), "", true},
        {"null Boolean shows nothing", "b", Make<TBooleanField>([](TBooleanField* f) { f->SetDisplayValues(QStringLiteral("Yes;No")); }), "", true},
    };
    // Each case gets its own form and table, so a field from one case is never attached to the
    // next case's table.
    for (const DisplayCase& c : cases) {
        TOwned<TComponent> form(new TComponent(nullptr));
        auto* t = new TTable(form.Get());
        t->SetDatabaseName(database_);
        t->SetTableName(QStringLiteral("kinds"));
        // The field is created and attached before Open, so the opened table binds it to column
        // c.column.
        TField* f = c.make(form.Get());
        f->SetFieldName(QString::fromLatin1(c.column));
        f->SetDataSet(t);
        t->Open();
        // Row 2 is the one the null cases expect to hold NULL in their column.
        if (c.nullRow)
            t->Next();
        EXPECT_EQ(f->DisplayText(), QString::fromUtf8(c.text)) << c.what;
    }
}

// Settings are rebuilt on each iteration; currencyFormat 0 and negCurrFormat 1 give "$n" and
// "-$n". The sign appears only when the rounded text is nonzero: at two decimals, -0.004 shows
// $0.00 but -0.005 shows -$0.01. Halves round away from zero, so 2.5 and -2.5 at zero decimals
// give $3 and -$3.
TEST(FieldCurrencyText, SignsOnlyWhatShowsAsMoreThanZero)
{
    const TFormatSettings saved = FormatSettings();
    struct Case {
        int decimals;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2, 1234.567, "$1,234.57"}, {2, -1234.567, "-$1,234.57"}, {2, 0, "$0.00"},
        {2, -0.004, "$0.00"},       {2, -0.005, "-$0.01"},        {0, -0.4, "$0"},
        {0, 2.5, "$3"},             {0, -2.5, "-$3"},             {3, 1.0005, "$1.001"},
        {3, -1000.0004, "-$1,000.000"},
    };
    for (const Case& c : cases) {
        FormatSettings() = TFormatSettings::Invariant();
        FormatSettings().currencyString = QStringLiteral("$");
        FormatSettings().currencyFormat = 0;
        FormatSettings().negCurrFormat = 1;
        FormatSettings().currencyDecimals = c.decimals;
        EXPECT_EQ(FieldCurrencyText(c.value), QString::fromUtf8(c.text)) << c.value << " with " << c.decimals;
    }
    // Switching the decimals between calls takes the mask for the new number.
    FormatSettings().currencyDecimals = 1;
    EXPECT_EQ(FieldCurrencyText(2.25), QStringLiteral("$2.3"));
    // This test has no fixture, so it restores the settings itself; only EXPECTs precede this
    // line, so it is always reached.
    FormatSettings() = saved;
}

}  // namespace
}  // namespace lum
