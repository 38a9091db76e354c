// Data sets, persistent fields and parameters go through the component
// streams by their published properties: written, read back, equal.
#include "framework/core/strings.h"
#include "framework/data/query.h"
#include "framework/data/table.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"

#include <gtest/gtest.h>


namespace lum {

// A form holding data components, as a data module does.
class TDataTestForm : public TComponent {
    LUM_OBJECT(TDataTestForm, TComponent)
public:
    explicit TDataTestForm(TComponent* owner) : TComponent(owner) {}
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent*) override
    {
        for (TComponent* c : ComponentList())
            if (!c->HasParent())
                proc(c);
    }
};
LUM_REGISTER(TDataTestForm)

namespace {

// The form owns every component made in MakeForm; table and query are plain pointers into it and
// stay valid only while form lives.
struct Built {
    TOwned<TDataTestForm> form;
    TTable* table = nullptr;
    TQuery* query = nullptr;
};

// Builds one module: a table with a data source and two persistent fields, and a query whose data
// source is that table's source, with a lookup field that reads from the table. Classes are
// registered first so the reader can create each object by the class name it finds in the stream.
Built MakeForm()
{
    RegisterClasses({TDataTestForm::StaticClass(), TTable::StaticClass(), TQuery::StaticClass(),
                     TDataSource::StaticClass()});
    RegisterFieldClasses();  // persistent fields are streamed by class
    Built b;
    // The form has no owner and is freed by TOwned; every other component takes the form as owner,
    // so it is freed with it and streamed as one of its components.
    b.form.Reset(new TDataTestForm(nullptr));
    b.form->SetName(QStringLiteral("Module1"));
    b.table = new TTable(b.form.Get());
    b.table->SetName(QStringLiteral("Customers"));
    b.table->SetDatabaseName(QStringLiteral("LumenoDemo"));
    b.table->SetTableName(QStringLiteral("customers"));
    b.table->SetIndexName(QStringLiteral("customers_by_company"));
    auto* source = new TDataSource(b.form.Get());
    source->SetName(QStringLiteral("DsCustomers"));
    source->SetDataSet(b.table);
    // ExpectSame expects this field at Fields(0) and the currency field at Fields(1), the order in
    // which they are attached to the table here.
    auto* id = new TLargeintField(b.form.Get());
    id->SetName(QStringLiteral("CustomersId"));
    id->SetFieldName(QStringLiteral("id"));
    id->SetDisplayLabel(QStringLiteral("Number"));
    id->SetDataSet(b.table);
    auto* credit = new TCurrencyField(b.form.Get());
    credit->SetName(QStringLiteral("CustomersCredit"));
    credit->SetFieldName(QStringLiteral("credit_limit"));
    credit->SetDisplayFormat(QStringLiteral("#,##0.00"));
    // False is not the default, so the readback shows whether Visible was stored.
    credit->SetVisible(false);
    credit->SetDataSet(b.table);
    b.query = new TQuery(b.form.Get());
    b.query->SetName(QStringLiteral("Orders"));
    b.query->SetDatabaseName(QStringLiteral("LumenoDemo"));
    // The :id and :since markers become the query's two parameters, which ExpectSame expects in
    // the order they appear in the text.
    b.query->SQL()->SetText(QStringLiteral("SELECT * FROM orders\nWHERE customer_id = :id AND order_date >= :since"));
    // With the source set, ExpectSame expects :id to stay unbound, since it follows the master.
    b.query->SetDataSource(source);
    // Setting a date-time value gives :since the type ftDateTime and marks it bound; the text form
    // must carry both.
    b.query->ParamByName(QStringLiteral("since"))->SetAsDateTime(EncodeDate(2023, 1, 1) + EncodeTime(8, 0, 0, 0));
    auto* who = new TStringField(b.form.Get());
    who->SetName(QStringLiteral("OrdersCustomer"));
    who->SetFieldName(QStringLiteral("customer"));
    who->SetSize(50);
    who->SetFieldKind(fkLookup);
    who->SetKeyFields(QStringLiteral("customer_id"));
    who->SetLookupDataSet(b.table);
    who->SetLookupKeyFields(QStringLiteral("id"));
    who->SetLookupResultField(QStringLiteral("company"));
    who->SetDataSet(b.query);
    return b;
}

// Finds each component by name in the read copy, so names must survive the stream. The links are
// compared by pointer, which passes only if the reader resolves them to components inside the copy
// rather than the source module.
void ExpectSame(TDataTestForm* form)
{
    auto* table = dynamic_cast<TTable*>(form->FindComponent(QStringLiteral("Customers")));
    auto* query = dynamic_cast<TQuery*>(form->FindComponent(QStringLiteral("Orders")));
    auto* source = dynamic_cast<TDataSource*>(form->FindComponent(QStringLiteral("DsCustomers")));
    // Stops here if any lookup failed, before the pointers are dereferenced.
    ASSERT_TRUE(table && query && source);
    EXPECT_EQ(table->IndexName(), QStringLiteral("customers_by_company"));
    EXPECT_EQ(source->DataSet(), table);
    EXPECT_EQ(query->DataSource(), source);
    // ASSERT rather than EXPECT, so Fields(1) is never indexed when the count is wrong.
    ASSERT_EQ(table->FieldCount(), 2);
    EXPECT_EQ(table->Fields(0)->ClassName(), QStringLiteral("TLargeintField"));
    EXPECT_EQ(table->Fields(0)->DisplayLabel(), QStringLiteral("Number"));
    EXPECT_EQ(table->Fields(1)->DisplayFormat(), QStringLiteral("#,##0.00"));
    EXPECT_FALSE(table->Fields(1)->Visible());
    ASSERT_EQ(query->FieldCount(), 1);
    TField* who = query->Fields(0);
    EXPECT_EQ(who->FieldKind(), fkLookup);
    EXPECT_EQ(who->LookupDataSet(), table);
    EXPECT_EQ(who->Size(), 50);
    EXPECT_EQ(who->LookupResultField(), QStringLiteral("company"));
    ASSERT_EQ(query->ParamCount(), 2);
    const TParam* id = query->Params()->Items(0);
    const TParam* since = query->Params()->Items(1);
    EXPECT_EQ(id->Name(), QStringLiteral("id"));
    EXPECT_FALSE(id->Bound());  // follows the master
    EXPECT_EQ(since->DataType(), ftDateTime);
    EXPECT_TRUE(since->Bound());
    EXPECT_DOUBLE_EQ(since->AsDateTime(), EncodeDate(2023, 1, 1) + EncodeTime(8, 0, 0, 0));
}

TEST(DataStreaming, TextFormRoundTrip)
{
    Built b = MakeForm();
    const QByteArray text = ComponentToText(b.form.Get());
    EXPECT_TRUE(text.contains("object CustomersId: TLargeintField")) << text.constData();
    // The check is on the bare substring, so any stored property whose name contains "Active"
    // would fail it too.
    EXPECT_FALSE(text.contains("Active")) << "run-time state is never stored";
    EXPECT_TRUE(text.contains("DataType = ftDateTime")) << text.constData();
    // The copy starts with no components; reading creates them all under it.
    TOwned<TDataTestForm> copy(new TDataTestForm(nullptr));
    ComponentFromText(text, copy.Get());
    ExpectSame(copy.Get());
}

// Same round trip as the text form, judged only by the readback, without inspecting the bytes.
TEST(DataStreaming, BinaryFormRoundTrip)
{
    Built b = MakeForm();
    TOwned<TDataTestForm> copy(new TDataTestForm(nullptr));
    ComponentFromBinary(ComponentToBinary(b.form.Get()), copy.Get());
    ExpectSame(copy.Get());
}

}  // namespace
}  // namespace lum
