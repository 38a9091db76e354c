// The field list of a design form: the data sets' field names, or the
// headings and described fields of the field-definition file, with the
// paths of linked data modules; and what a broken file gives.
#include "designer/design_form.h"
#include "designer_fixture.h"
#include "main_form_double.h"

#include "document/data_module.h"
#include "framework/core/application.h"
#include "framework/data/data_source.h"
#include "framework/data/table.h"
#include "framework/system/paths.h"

#include <QFile>
#include <QStringEncoder>

namespace lum::test {
namespace {

// Text in an encoding with its byte order mark.
QByteArray Marked(QStringConverter::Encoding encoding, const QString& text)
{
    // WriteBom puts the byte order mark before the encoded text, so the reader can tell the
    // encoding by it.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// Each test gets a customer database, a program folder equal to the test folder, and a form with a
// Customers table. WriteFdx puts the field-definition file into that same folder.
class DesignFormFields : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        database_ = CustomerDatabase(QStringLiteral("fields.db"));
        // The program's folder, where QRLumeno.FDX is looked for.
        SetExecutablePath(Path(QStringLiteral("qrlumeno")));
        main_ = new TTestMainForm(Application());
        form_ = new TCustomLumDesignForm(Application());
        table_ = Table(form_, QStringLiteral("Customers"));
    }
    void TearDown() override
    {
        FreeApplication();
        // Cleared so that later tests do not look for the file in this test's folder.
        SetExecutablePath(QString());
        DesignerTest::TearDown();
    }
    TTable* Table(TComponent* owner, const QString& name)
    {
        // Every table uses the same database and table CUSTOMER, so each one lists the same
        // fields.
        auto* t = new TTable(owner);
        t->SetName(name);
        t->SetDatabaseName(database_);
        t->SetTableName(QStringLiteral("CUSTOMER"));
        return t;
    }
    void WriteFdx(const QByteArray& bytes)
    {
        // WriteOnly truncates the file, so each write replaces the case before it.
        QFile f(Path(QStringLiteral("QRLumeno.FDX")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    struct TEntry {
        QString text;
        TObject* object;
        // Compares the text and the attached object; the object is compared by pointer.
        friend bool operator==(const TEntry&, const TEntry&) = default;
    };
    std::vector<TEntry> Fields()
    {
        TStringList list;
        // Each entry carries the data set it came from as its object, or null.
        form_->GetFieldList(&list);
        std::vector<TEntry> entries;
        for (int i = 0; i < list.Count(); ++i)
            entries.push_back({list[i], list.Objects(i)});
        return entries;
    }
    static QStringList Texts(const std::vector<TEntry>& entries)
    {
        QStringList texts;
        for (const TEntry& e : entries)
            texts << e.text;
        return texts;
    }

    QString database_;
    TTestMainForm* main_ = nullptr;
    TCustomLumDesignForm* form_ = nullptr;
    TTable* table_ = nullptr;
};

TEST_F(DesignFormFields, WithoutAFileEveryFieldOfEveryDataSet)
{
    const std::vector<TEntry> fields = Fields();
    // Without a file, each field reads as the data set's name, a dot and the field name, with the
    // data set attached.
    EXPECT_EQ(fields,
              (std::vector<TEntry>{{QStringLiteral("Customers.CUSTNO"), table_},
                                   {QStringLiteral("Customers.NAME"), table_}}));
    // Collecting the list also opens the data sets.
    EXPECT_TRUE(form_->FieldsCollected());
    EXPECT_TRUE(form_->DataSetsOpen());
}

TEST_F(DesignFormFields, ALinkedModulesDataSetsCarryTheModulesName)
{
    auto* module = new TLumDataModule(Application());
    module->SetName(QStringLiteral("DMShop"));
    TTable* orders = Table(module, QStringLiteral("Orders"));
    (new TLumDataModuleLink(form_))->SetDataModule(module);
    const std::vector<TEntry> fields = Fields();
    ASSERT_EQ(fields.size(), 4u);
    // The form's own entries come first at 0 and 1, then the module's, led by the module's name.
    EXPECT_EQ(fields[2], (TEntry{QStringLiteral("DMShop.Orders.CUSTNO"), orders}));
}

TEST_F(DesignFormFields, TheListIsCollectedOnceUntilForgotten)
{
    Fields();
    WriteFdx("-Later\n");
    // The list is kept once collected, so a file written afterwards is not seen.
    EXPECT_EQ(Fields().size(), 2u);
    form_->ForgetFields();
    // After ForgetFields the file is read, and its heading replaces the data set fields
    // altogether.
    EXPECT_EQ(Texts(Fields()), QStringList{QStringLiteral("-Later")});
}

// Lines of the field-definition file and what each adds.
TEST_F(DesignFormFields, FieldDefinitionLines)
{
    // A field line gives its description, a bar, and the data set's name, a dot and the field as
    // written. A repeated field, also in other case, reuses the first description. Bytes with NULs
    // and no mark, or a file past kFieldDefFileMax, fall back to the data set fields with one
    // message.
    struct Case {
        const char* why;
        QByteArray fdx;
        QStringList fields;
        int messages;
    } cases[] = {
        {"a heading without a bar is the whole line", "-Customers\n", {"-Customers"}, 0},
        {"a heading with a bar is its text after it", "-H|Customer data\r\n", {"Customer data"}, 0},
        {"a described field", "CUSTNO|Customer number\n", {"Customer number|Customers.CUSTNO"}, 0},
        {"a line without a bar names no field", "just words\n", {}, 0},
        {"an empty description is reported", "NAME|\n", {}, 1},
        {"the first line of a field gives its description",
         "CUSTNO|First\nCUSTNO|Second\n",
         {"First|Customers.CUSTNO", "First|Customers.CUSTNO"},
         0},
        {"the field is found without regard to case",
         "CUSTNO|Number\ncustno|other\n",
         {"Number|Customers.CUSTNO", "Number|Customers.custno"},
         0},
        {"text after a second bar belongs to the description",
         "CITY|City|of delivery\n",
         {"City|of delivery|Customers.CITY"},
         0},
        {"bytes that are no UTF-8 are code page 1252",
         "STREET|Stra\xDF"
         "e\n",
         {"Stra\u00DFe|Customers.STREET"},
         0},
        {"an empty file is no file", "", {"Customers.CUSTNO", "Customers.NAME"}, 0},
        {"CR alone ends a line",
         "-H\rCUSTNO|Number\rNAME|Name\r",
         {"-H", "Number|Customers.CUSTNO", "Name|Customers.NAME"},
         0},
        {"line ends mixed",
         "-H\r\nCUSTNO|Number\rNAME|Name\n\nCITY|City",
         {"-H", "Number|Customers.CUSTNO", "Name|Customers.NAME", "City|Customers.CITY"},
         0},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBFSTREET|Stra\xC3\x9F"
         "e\n",
         {"Stra\u00DFe|Customers.STREET"},
         0},
        {"UTF-16 LE by its mark",
         Marked(QStringConverter::Utf16LE, QStringLiteral("STREET|Stra\u00DFe \u20AC\r\n-H\r\n")),
         {"Stra\u00DFe \u20AC|Customers.STREET", "-H"},
         0},
        {"UTF-16 BE by its mark",
         Marked(QStringConverter::Utf16BE, QStringLiteral("STREET|Stra\u00DFe\n")),
         {"Stra\u00DFe|Customers.STREET"},
         0},
        {"UTF-32 LE by its mark",
         Marked(QStringConverter::Utf32LE, QStringLiteral("STREET|Stra\u00DFe\n")),
         {"Stra\u00DFe|Customers.STREET"},
         0},
        {"UTF-32 BE by its mark",
         Marked(QStringConverter::Utf32BE, QStringLiteral("STREET|Stra\u00DFe\n")),
         {"Stra\u00DFe|Customers.STREET"},
         0},
        {"many bad lines are reported once", "NAME|\nCITY|\nCUSTNO|Number\nZIP|\n", {"Number|Customers.CUSTNO"}, 1},
        {"NUL bytes without a mark are no text: the data set's fields instead",
         QByteArray("C\0U\0S\0T\0|\0x\0", 12),
         {"Customers.CUSTNO", "Customers.NAME"},
         1},
        {"a file past the cap is not read: the data set's fields instead",
         "CUSTNO|Number\n" + QByteArray(kFieldDefFileMax, '-'),
         {"Customers.CUSTNO", "Customers.NAME"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteFdx(c.fdx);
        for (int i = 0; i < c.messages; ++i)
            Ui().QueueMessageResult(IDOK);
        const int before = Ui().Messages().size();
        // Forgotten before every case, so each case reads its own file.
        form_->ForgetFields();
        const std::vector<TEntry> fields = Fields();
        EXPECT_EQ(Texts(fields), c.fields);
        EXPECT_EQ(Ui().Messages().size() - before, c.messages);
        // Headings and entries without a dot carry no object; the rest carry the Customers table.
        // "Customer data" from "-H|Customer data" has no dot, so it gets null.
        for (const TEntry& e : fields)
            EXPECT_EQ(e.object,
                      e.text.startsWith(QLatin1Char('-')) || !e.text.contains(QLatin1Char('.'))
                          ? nullptr
                          : static_cast<TObject*>(table_));
    }
}

TEST_F(DesignFormFields, InvalidFieldsAreReportedOnceNamingTheFirstAndTheFile)
{
    const QString file = Path(QStringLiteral("QRLumeno.FDX"));
    const struct Case {
        QByteArray fdx;
        QString message;
    } cases[] = {
        {"NAME|\n", QStringLiteral("Invalid Field [NAME] in ") + file},
        {"NAME|\nCUSTNO|Number\nCITY|\nZIP|\n",
         QStringLiteral("Invalid Field [NAME] in ") + file + QStringLiteral(" and 2 more invalid fields")},
        {QByteArray("NAME|\n").repeated(100000),
         QStringLiteral("Invalid Field [NAME] in ") + file + QStringLiteral(" and 99999 more invalid fields")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        WriteFdx(c.fdx);
        Ui().QueueMessageResult(IDOK);
        const int before = Ui().Messages().size();
        form_->ForgetFields();
        Fields();
        ASSERT_EQ(Ui().Messages().size(), before + 1);
        EXPECT_EQ(Ui().Messages().back().text, c.message);
    }
}

// Three megabytes on one line: the description is cut to 120 characters,
// the message about a field name that long to 255.
TEST_F(DesignFormFields, HugeLinesAreCut)
{
    // Two lines of 1.5 MB each. The first is a field with a huge description. The second is a huge
    // field name with an empty description, so it is invalid and reported.
    const QByteArray huge(1536 * 1024, 'x');
    WriteFdx("LONG|" + huge + "\n" + huge + "|\n");
    Ui().QueueMessageResult(IDOK);
    const std::vector<TEntry> fields = Fields();
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].text, QString(120, QLatin1Char('x')) + QStringLiteral("|Customers.LONG"));
    ASSERT_EQ(Ui().Messages().size(), 1);
    // The message stays short although the field name it quotes is 1.5 MB long.
    EXPECT_LT(Ui().Messages()[0].text.size(), 255 + 200);
}

TEST_F(DesignFormFields, DataSetsCloseAndEveryOneWithoutASourceGetsOne)
{
    form_->OpenDataSets();
    EXPECT_TRUE(table_->Active());
    form_->CloseDataSets();
    EXPECT_FALSE(table_->Active());
    EXPECT_FALSE(form_->DataSetsOpen());

    TTable* other = Table(form_, QStringLiteral("Other"));
    auto* source = new TDataSource(form_);
    source->SetDataSet(other);
    // The table, which has no data source, gets a named one. Other already has a source and gets
    // no second, so two sources exist.
    form_->AddMissingDataSources();
    int sources = 0;
    for (TComponent* c : form_->ComponentList())
        if (auto* s = dynamic_cast<TDataSource*>(c)) {
            ++sources;
            if (s != source) {
                EXPECT_FALSE(s->Name().isEmpty());
                EXPECT_EQ(s->DataSet(), table_);
            }
        }
    EXPECT_EQ(sources, 2);
}

}  // namespace
}  // namespace lum::test
