// Form export: the names taken from the file, the unit's text, the form
// file's class name, the save road with backups and failures, and reading
// the form file back.
#include "document_fixture.h"

#include "document/data_module.h"
#include "document/file_backup.h"
#include "document/form_export.h"
#include "document/report_file.h"
#include "framework/core/atomic_file.h"
#include "framework/core/date_time.h"
#include "framework/data/data_source.h"
#include "framework/data/table.h"
#include "framework/streams/component_writer.h"
#include "framework/streams/resource_form.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>

namespace lum::test {
namespace {

// ---- names

TEST(FormExportNames, TheFileNameBecomesAnIdentifier)
{
    struct Case {
        const char* file;
        const char* unit;
        const char* formFile;
    };
    // Each case traces one rule. "sales report" gives Sales_report: the first letter is
    // upper-cased and the space becomes an underscore. A leading digit gets an underscore prefix,
    // and each character outside ASCII letters and digits becomes one underscore. The base stops
    // at the first dot, so "a.b.c" gives A. A bare name keeps no folder.
    for (const Case& c : {Case{"/d/sales report.dfm", "Sales_report", "/d/Sales_report.DFM"},
                          Case{"/d/2024 sales.dfm", "_2024_sales", "/d/_2024_sales.DFM"},
                          Case{"/d/??.dfm", "__", "/d/__.DFM"}, Case{"/d/a.b.c.DFM", "A", "/d/A.DFM"},
                          Case{"/d/Gr\u00F6\u00DFe-1.dfm", "Gr__e_1", "/d/Gr__e_1.DFM"}, Case{"x.dfm", "X", "X.DFM"}}) {
        const TFormExportNames names = FormExportNames(QString::fromUtf8(c.file));
        EXPECT_EQ(names.unitName, QLatin1String(c.unit)) << c.file;
        // The form name is always "frm" plus the unit name, and the unit file is the form file
        // with .DFM changed to .PAS.
        EXPECT_EQ(names.formName, QStringLiteral("frm") + QLatin1String(c.unit)) << c.file;
        EXPECT_EQ(names.formFile, QLatin1String(c.formFile)) << c.file;
        EXPECT_EQ(names.unitFile,
                  QString(QLatin1String(c.formFile)).replace(QLatin1String(".DFM"), QLatin1String(".PAS")))
            << c.file;
        EXPECT_NO_THROW(CheckFormExportNames(names)) << c.file;
    }
}

TEST(FormExportNames, NamesThatMakeNoUnitAreRefused)
{
    // "T" + "frm" + base may have 255 characters: a base of 251.
    EXPECT_NO_THROW(CheckFormExportNames(FormExportNames(QString(251, QLatin1Char('a')) + QStringLiteral(".dfm"))));
    // The cases are an empty base ("/d/.dfm"), no file name at all, a base one character past the
    // limit of 251, and one far past it.
    for (const QString& file : {QStringLiteral("/d/.dfm"), QStringLiteral("/d/"),
                                QString(252, QLatin1Char('a')) + ".dfm", QString(300, QLatin1Char('b')) + ".dfm"})
        EXPECT_THROW(CheckFormExportNames(FormExportNames(file)), EFormExportError) << file.left(20).toStdString();
}

// ---- the form file's class name

QByteArray Resource(const QString& name, const QByteArray& className, const QByteArray& rest)
{
    TMemoryStream stream;
    // The payload starts with the TPF0 signature, then one byte holding the class name's length,
    // the class name and the remaining bytes.
    WriteComponentResource(stream, name,
                           "TPF0" + QByteArray(1, static_cast<char>(className.size())) + className + rest);
    return stream.Bytes();
}

uint32_t SizeField(const QByteArray& bytes, qsizetype at)
{
    uint32_t size = 0;
    // The four bytes are read as little-endian: the loop starts at the highest byte and shifts
    // each earlier result up by 8, so 10 00 00 00 reads as 16.
    for (int i = 3; i >= 0; --i)
        size = size << 8 | static_cast<uint8_t>(bytes[at + i]);
    return size;
}

TEST(FormResource, TheClassNameIsReplacedAndTheSizeFollows)
{
    struct Case {
        const char* formName;
        const char* oldClass;
    };
    // The first byte equals the length of the 11 characters that follow. The literal is split so
    // that \x0b does not take the next 'f' as a hex digit. The explicit length 14 (1 + 11 + 2)
    // keeps the two zero bytes, which would otherwise end the string.
    const QByteArray rest("\x0b"
                          "frmAnything"
                          "\x00\x00",
                          14);
    for (const Case& c :
         {Case{"frmSales", "TLumReportForm"}, Case{"frmAVeryLongFormNameIndeed", "TForm"}, Case{"frmX", "TfrmX"}}) {
        const QString formName = QLatin1String(c.formName);
        const QByteArray source = Resource(QLatin1Char('T') + formName, c.oldClass, rest);
        TMemoryStream in(source);
        TMemoryStream out;
        WriteFormResource(in, out, formName);
        const QByteArray& bytes = out.Bytes();
        // The resource name is T plus the form name and comes before the size, so the offset grows
        // by one byte per character. For frmSales the size starts at byte 15.
        const qsizetype sizeAt = formName.size() + 7;
        // The header before the size is copied as it was.
        EXPECT_EQ(bytes.left(sizeAt), source.left(sizeAt)) << c.formName;
        // The size field counts exactly the bytes after it.
        EXPECT_EQ(SizeField(bytes, sizeAt), static_cast<uint32_t>(bytes.size() - sizeAt - 4)) << c.formName;
        const QByteArray newClass = "T" + QByteArray(c.formName);
        // The 5 bytes are the signature and the length byte, followed by the new class name: 5 + 9
        // bytes for TfrmSales.
        EXPECT_EQ(bytes.mid(sizeAt + 4, 5 + newClass.size()),
                  "TPF0" + QByteArray(1, static_cast<char>(newClass.size())) + newClass)
            << c.formName;
        EXPECT_EQ(bytes.right(rest.size()), rest) << c.formName;
        // The program's own reader takes the header as a component resource.
        TMemoryStream back(bytes);
        QString name;
        // SkipResourceHeader returns the payload size and reports the name upper-cased, for
        // example TFRMSALES.
        EXPECT_EQ(SkipResourceHeader(back, &name), bytes.size() - sizeAt - 4) << c.formName;
        EXPECT_EQ(name, (QLatin1Char('T') + formName).toUpper());
    }
}

TEST(FormResource, ASourceWithoutTheSignatureWritesNothing)
{
    // The three sources are a resource whose signature has been changed to TPF9, three unrelated
    // bytes, and nothing at all. Each must throw with the output still empty, so the signature
    // check comes before any byte is written.
    for (const QByteArray& source : {Resource(QStringLiteral("TfrmA"), "TForm", "x").replace("TPF0", "TPF9"),
                                     QByteArray("\xFF\x0A\x00", 3), QByteArray()}) {
        TMemoryStream in(source);
        TMemoryStream out;
        EXPECT_THROW(WriteFormResource(in, out, QStringLiteral("frmA")), EFormExportError);
        EXPECT_EQ(out.Size(), 0);
    }
}

// ---- the export through the save road

// Splits Pascal source into words and symbols, comments left out.
QStringList PascalTokens(const QString& text)
{
    QString code = text;
    // Line comments are removed before brace comments. Each token is an identifier, a run of
    // digits or a single other symbol, so := becomes two tokens.
    code.remove(QRegularExpression(QStringLiteral("//[^\r\n]*")));
    code.remove(QRegularExpression(QStringLiteral("\\{[^}]*\\}")));
    QStringList tokens;
    static const QRegularExpression token(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*|[0-9]+|[^\\sA-Za-z0-9_]"));
    for (auto it = token.globalMatch(code); it.hasNext();)
        tokens << it.next().captured();
    return tokens;
}

class FormExport : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // The fixture puts back the hook of before the program started.
        InstallFormExport();
        // A fixed clock makes anything written from the time the same on every run. The byte
        // comparison with the stored unit depends on that.
        ClockHook() = [] { return EncodeDate(2026, 12, 13) + EncodeTime(10, 30, 0, 0); };
    }
    void TearDown() override
    {
        // The clock is cleared before the base TearDown, so later tests read the real time.
        ClockHook() = nullptr;
        DocumentTest::TearDown();
    }

    // A report, two tables with their data sources (one unnamed) and an
    // unnamed table.
    TLumReportForm* SalesForm()
    {
        TLumReportForm* form = NewForm(QStringLiteral("Sales"));
        NewReport(form, QStringLiteral("Sales"))->SetName(QStringLiteral("Report"));
        for (const char* name : {"Customers", "Orders"}) {
            auto* table = new TTable(form);
            table->SetName(QLatin1String(name));
            auto* source = new TDataSource(form);
            // Only the Customers data source gets a name. The Orders one stays unnamed, and that
            // difference decides how the export names them.
            if (QLatin1String(name) == QLatin1String("Customers"))
                source->SetName(QStringLiteral("DataSource1"));
            source->SetDataSet(table);
        }
        // This unnamed table is the one the export later calls Table0 and leaves at 0,0.
        new TTable(form);
        return form;
    }

    // Saves as "sales report.dfm", answering the message on the corrected name.
    void Export(TLumReportForm* form)
    {
        // The answer is queued before the call because the message is shown during the save.
        Ui().QueueMessageResult(IDOK);
        ASSERT_TRUE(SaveReportToFile(form, Path(QStringLiteral("sales report.dfm"))));
    }
};

TEST_F(FormExport, TheUnitAndTheFormFileAreWrittenBesideEachOther)
{
    TLumReportForm* form = SalesForm();
    Export(form);
    // Nothing is written under the requested name. Only the corrected Sales_report.PAS and .DFM
    // appear.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("sales report.dfm"))));
    const QByteArray unit = ReadAll(Path(QStringLiteral("Sales_report.PAS")));
    EXPECT_EQ(unit, ReadAll(FixturePath(QStringLiteral("Sales_report.PAS"))));

    // The unit parses as one form class whose fields are the components.
    const QStringList tokens = PascalTokens(QString::fromLatin1(unit));
    // The class count of 1 and the end count of 2 allow one end for the class declaration and one
    // for the unit. The unit finishes with a period.
    EXPECT_EQ(tokens.mid(0, 3), (QStringList{"unit", "Sales_report", ";"}));
    EXPECT_EQ(tokens.count(QStringLiteral("class")), 1);
    EXPECT_EQ(tokens.count(QStringLiteral("end")), 2);
    EXPECT_EQ(tokens.last(), QStringLiteral("."));
    for (const TComponent* c : form->ComponentList())
        EXPECT_TRUE(tokens.contains(c->Name())) << c->Name().toStdString();
    // The names the export gave stay on the report, which is changed now.
    EXPECT_TRUE(HasChangedMark(form));

    // The form file's class is the unit's form class.
    TFileStream dfm(Path(QStringLiteral("Sales_report.DFM")), TFileMode::fmOpenRead);
    QString resourceName;
    SkipResourceHeader(dfm, &resourceName);
    EXPECT_EQ(resourceName, QStringLiteral("TFRMSALES_REPORT"));
    EXPECT_EQ(dfm.ReadBytes(4), QByteArray("TPF0"));
    const int length = static_cast<uint8_t>(dfm.ReadBytes(1)[0]);
    // The class name keeps its case, TfrmSales_report with a length byte of 16, while the resource
    // name is upper-cased.
    EXPECT_EQ(dfm.ReadBytes(length), QByteArray("TfrmSales_report"));
}

TEST_F(FormExport, DataSourcesGetPlacesAndNamesFromTheirDataSets)
{
    TLumReportForm* form = SalesForm();
    Export(form);
    struct Place {
        const char* name;
        int left;
        int top;
    };
    // Data sources sit at left 40 and their tables at left 120. Rows are 50 apart starting at top
    // 1, so Orders is at 51. The unnamed table gets no place.
    for (const Place& p : {Place{"dsCustomers", 40, 1}, Place{"Customers", 120, 1}, Place{"dsOrders", 40, 51},
                           Place{"Orders", 120, 51}, Place{"Table0", 0, 0}}) {
        const TComponent* c = form->FindComponent(QLatin1String(p.name));
        ASSERT_NE(c, nullptr) << p.name;
        // DesignInfo packs left into the low 16 bits and top into the high 16.
        EXPECT_EQ(c->DesignInfo() & 0xFFFF, p.left) << p.name;
        EXPECT_EQ(c->DesignInfo() >> 16, p.top) << p.name;
    }
}

TEST_F(FormExport, TheFormFileReadsBackWithTheSameComponentsAndPlaces)
{
    TLumReportForm* form = SalesForm();
    Export(form);
    // The loaded components are compared by index, so loading must keep the saved order.
    TLumReportForm* back = NewForm();
    ASSERT_TRUE(LoadReportFromFile(back, Path(QStringLiteral("Sales_report.DFM"))));
    ASSERT_EQ(back->ComponentCount(), form->ComponentCount());
    for (int i = 0; i < form->ComponentCount(); ++i) {
        const TComponent* want = form->Components(i);
        const TComponent* got = back->Components(i);
        EXPECT_EQ(got->Name(), want->Name());
        EXPECT_EQ(got->ClassName(), want->ClassName());
        EXPECT_EQ(got->DesignInfo(), want->DesignInfo()) << want->Name().toStdString();
    }
    // The link from a data source to its data set comes back by name after reading.
    auto* source = dynamic_cast<TDataSource*>(back->FindComponent(QStringLiteral("dsOrders")));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->DataSet(), back->FindComponent(QStringLiteral("Orders")));
}

TEST_F(FormExport, TheLoaderFormVariantDerivesFromTheLoader)
{
    TLumReportForm* form = SalesForm();
    // The loader flag is one bit of Tag, and the other bits are kept.
    form->SetTag(form->Tag() | kTagLoaderForm);
    Export(form);
    const QStringList lines =
        QString::fromLatin1(ReadAll(Path(QStringLiteral("Sales_report.PAS")))).split(QStringLiteral("\r\n"));
    const qsizetype uses = lines.indexOf(QStringLiteral("uses"));
    ASSERT_GE(uses, 0);
    EXPECT_EQ(lines[uses + 3], QStringLiteral(" LumLoader, // Use the LumLoader form for extra functionality "));
    EXPECT_TRUE(lines.contains(QStringLiteral("  TfrmSales_report = class(TfrmLumLoader)")));
}

TEST_F(FormExport, ANameTakenByAnotherComponentIsLeftAsItWas)
{
    TLumReportForm* form = SalesForm();
    auto* other = new TTable(form);
    // The table takes the name dsCustomers first, so the export keeps DataSource1 rather than
    // renaming either component.
    other->SetName(QStringLiteral("dsCustomers"));
    Export(form);
    EXPECT_EQ(form->FindComponent(QStringLiteral("DataSource1"))->ClassName(), QStringLiteral("TDataSource"));
    EXPECT_EQ(form->FindComponent(QStringLiteral("dsCustomers")), other);
}

TEST_F(FormExport, SavingAgainKeepsBackupsOfBothFiles)
{
    WriteAll(Path(QStringLiteral("Sales_report.DFM")), "old form");
    WriteAll(Path(QStringLiteral("Sales_report.PAS")), "old unit");
    Export(SalesForm());
    EXPECT_EQ(ReadAll(Path(QStringLiteral("Sales_report.~DF"))), QByteArray("old form"));
    EXPECT_EQ(ReadAll(Path(QStringLiteral("Sales_report.~PA"))), QByteArray("old unit"));
    // The leading //// shows that the new unit replaced the old one.
    EXPECT_TRUE(ReadAll(Path(QStringLiteral("Sales_report.PAS"))).startsWith("////"));
}

TEST_F(FormExport, AFailureLeavesBothOldFilesAndTheReport)
{
    struct Case {
        TFileStep step;
        const char* failing;  // the file whose step fails
    };
    // Each case makes one step for one of the two files fail with ENOSPC.
    for (const Case& c :
         {Case{TFileStep::Create, ".PAS"}, Case{TFileStep::Write, ".PAS"}, Case{TFileStep::Sync, ".PAS"},
          Case{TFileStep::Rename, ".DFM"}, Case{TFileStep::Create, ".DFM"}}) {
        WriteAll(Path(QStringLiteral("Sales_report.DFM")), "old form");
        WriteAll(Path(QStringLiteral("Sales_report.PAS")), "old unit");
        TLumReportForm* form = SalesForm();
        {
            // The hook returns an errno only for the matching step and file, and 0 for everything
            // else. The scope closes before the checks, so reading the files back is not faulted.
            TFileFaultScope fault([&](TFileStep step, const QString& target, qint64) {
                return step == c.step && target.contains(QLatin1String(c.failing)) ? ENOSPC : 0;
            });
            Ui().QueueMessageResult(IDOK);
            EXPECT_ANY_THROW(SaveReportToFile(form, Path(QStringLiteral("sales report.dfm")))) << c.failing;
        }
        EXPECT_EQ(ReadAll(Path(QStringLiteral("Sales_report.DFM"))), QByteArray("old form")) << c.failing;
        EXPECT_EQ(ReadAll(Path(QStringLiteral("Sales_report.PAS"))), QByteArray("old unit")) << c.failing;
        // Hidden files are listed too, so a leftover temporary file of either kind would show
        // here.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".tmp")), QStringList())
            << c.failing;
        // Each round builds a new form and frees it at the end of that round.
        form->Free();
    }
}

TEST_F(FormExport, AFileNameWithoutAUnitNameIsRefusedBeforeAnythingIsWritten)
{
    TLumReportForm* form = SalesForm();
    for (const QString& name : {QStringLiteral(".dfm"), QString(300, QLatin1Char('a')) + QStringLiteral(".dfm")}) {
        EXPECT_THROW(SaveReportToFile(form, Path(name)), EFormExportError);
        // The folder stays empty, hidden files included, so the name check runs before any
        // temporary file or backup is made.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// ---- design places in report files

TEST_F(FormExport, APlaceOfAComponentWithoutControlIsKeptInReportFiles)
{
    TLumReportForm* form = SalesForm();
    auto* source = dynamic_cast<TDataSource*>(form->FindComponent(QStringLiteral("DataSource1")));
    // This packs top 51 and left 40, which is 3342376.
    source->SetDesignInfo(51 << 16 | 40);
    const QString text = QString::fromLatin1(ComponentToText(form));
    EXPECT_TRUE(text.contains(QStringLiteral("    DataSet = Customers\r\n    Left = 40\r\n    Top = 51\r\n")))
        << text.toStdString();
    // A component without a place writes none, so older files save as before.
    EXPECT_FALSE(text.contains(QStringLiteral("object Orders: TTable\r\n    Left")));

    // No answer is queued, since the .LMR name needs no correction.
    ASSERT_TRUE(SaveReportToFile(form, Path(QStringLiteral("places.LMR"))));
    TLumReportForm* back = NewForm();
    ASSERT_TRUE(LoadReportFromFile(back, Path(QStringLiteral("places.LMR"))));
    EXPECT_EQ(back->FindComponent(QStringLiteral("DataSource1"))->DesignInfo(), 51 << 16 | 40);
    // Orders had no place, so it reads back as 0.
    EXPECT_EQ(back->FindComponent(QStringLiteral("Orders"))->DesignInfo(), 0);
}

}  // namespace
}  // namespace lum::test
