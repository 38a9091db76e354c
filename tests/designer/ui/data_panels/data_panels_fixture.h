// What the data-panel tests share: a backend test (SQLite and PostgreSQL)
// with the scripted user, the program's adapter for tables and queries, and
// a form under a designer holding Customers and Orders with their data
// sources, on which Table, Query and SourceOf make more.
#pragma once

#include "designer/designer.h"
#include "document/dataset_adapters.h"
#include "framework/controls/form.h"
#include "framework/system/scripted_services.h"
#include "tests/framework/data/data_backends.h"

#include <QComboBox>
#include <QListWidget>

#include <memory>

namespace lum::test {

inline QStringList Items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

inline QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

class DataPanelsTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        auto services = std::make_unique<TScriptedUiServices>();
        ui = services.get();
        scope = std::make_unique<TUiScope>(std::move(services));
        // Masters through the program's adapter for tables and queries.
        adapters = std::make_unique<TScopedOverride<TDataSetAdapterChain>>(DataSetAdapters(), TDataSetAdapterChain());
        AddDataSetAdapter(std::make_unique<TLumBDEDataSetInfo>());
        form.Reset(new TForm(nullptr));
        form->SetName(QStringLiteral("frmReport"));
        designer.SetRoot(form.Get());
        form->SetDesigner(&designer);
        customers = Table(QStringLiteral("customers"));
        customers->SetName(QStringLiteral("Customers"));
        dsCustomers = SourceOf(customers);
        dsCustomers->SetName(QStringLiteral("DsCustomers"));
        orders = Table(QStringLiteral("orders"));
        orders->SetName(QStringLiteral("Orders"));
        dsOrders = SourceOf(orders);
        dsOrders->SetName(QStringLiteral("DsOrders"));
    }
    void TearDown() override
    {
        if (form)
            form->SetDesigner(nullptr);
        form.Reset();
        BackendTest::TearDown();
    }
    TTable* Table(const QString& name)
    {
        auto* t = new TTable(form.Get());
        t->SetDatabaseName(database_);
        t->SetTableName(name);
        return t;
    }
    TQuery* Query(const QString& sql)
    {
        auto* q = new TQuery(form.Get());
        q->SetDatabaseName(database_);
        q->SQL()->SetText(sql);
        return q;
    }
    TDataSource* SourceOf(TDataSet* ds)
    {
        auto* s = new TDataSource(form.Get());
        s->SetDataSet(ds);
        return s;
    }

    TScriptedUiServices* ui = nullptr;
    std::unique_ptr<TUiScope> scope;
    std::unique_ptr<TScopedOverride<TDataSetAdapterChain>> adapters;
    TOwned<TForm> form;
    TCustomLumDesigner designer;
    TTable* customers = nullptr;
    TTable* orders = nullptr;
    TDataSource* dsCustomers = nullptr;
    TDataSource* dsOrders = nullptr;
};

}  // namespace lum::test
