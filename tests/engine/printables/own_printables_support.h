// Shared set-up of the tests of the check boxes, the column grid and the
// program's own data printables: the text run fixture with a table built
// from SQL statements, and the lines a run drew.
#pragma once

#include "tests/engine/printables/drawing_capture.h"
#include "tests/engine/printables/text_printables_test_support.h"

namespace lum::owntest {

class OwnPrintablesTest : public texttest::TextRunTest {
protected:
    // A table named name in a fresh SQLite file made by statements, opened
    // on the form as the report's data set.
    TTable* SqlTable(const QString& name, const QStringList& statements)
    {
        EXPECT_TRUE(dir_.isValid());
        dbPath_ = dir_.filePath(name + QStringLiteral(".db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("own-table"));
            db.setDatabaseName(dbPath_);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            for (const QString& s : statements)
                EXPECT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("own-table"));
        auto* table = new TTable(form_.Get());
        table->SetName(name);
        table->SetDatabaseName(dbPath_);
        table->SetTableName(name);
        table->Open();
        report_->SetDataSet(table);
        return table;
    }

    template <class T>
    T* PutAt(TQRCustomBand* band, const QString& name, int left, int top, int width, int height)
    {
        auto* c = new T(form_.Get());
        c->SetName(name);
        c->SetParent(band);
        c->SetBounds(left, top, width, height);
        return c;
    }

    // A run on a fresh printer, drawn onto the recording canvas.
    std::vector<drawtest::TDrawing> Drawn()
    {
        printer_ = std::make_unique<TQRPrinter>();
        Generate();
        return drawtest::PageDrawings(*printer_);
    }
};

}  // namespace lum::owntest
