// TReportWizard: the report wizard without its widgets. It leads through a
// fixed sequence of steps (a table or a query, its fields, fonts, title,
// page layout) and builds a new report on a new design form: one main data
// set, a detail band with the chosen fields side by side or one under the
// other and, for a simple list, a page header with the title and a column
// header with the captions.
//
// Steps: 0 is the first page; a simple list runs 100-105 (table) or
// 110-115 (query), mailing labels 300-305 or 310-315. The step's offset in
// its range picks the page: data set, fields, fonts, report settings,
// layout, final. Any other step shows the first page and becomes 0.
#pragma once

#include "framework/core/component.h"
#include "framework/graphics/graphics_objects.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lum {

class TComponent;
class TCustomLumDesignForm;
class TCustomLumForm;
class TDataSet;
class TQRCustomBand;
class TQuery;
class TTable;

class TReportWizard {
public:
    // The notebook's pages.
    enum TPage { pgFirst, pgTable, pgQuery, pgFields, pgFonts, pgLabels, pgMasterDetail, pgReportSettings, pgLast };
    // Report kinds (ReportOptions) and main data sets (MainDataSet).
    enum { rkSimple = 0, rkLabels = 1, rkMasterDetail = 2 };
    enum { dsTable = 0, dsQuery = 1 };
    // The font samples, by Tag - 1.
    enum { fnMCaption, fnMFields, fnDCaption, fnDFields, kFontCount };
    static constexpr int kTextPrimary = 33029;
    static constexpr int kTextTitleFormat = 33551;

    // main: where the report's design form joins (BuildReport).
    explicit TReportWizard(TCustomLumForm* main = nullptr);
    ~TReportWizard();
    TReportWizard(const TReportWizard&) = delete;
    TReportWizard& operator=(const TReportWizard&) = delete;

    int Step() const { return step_; }
    int FirstStep() const { return first_; }
    int LastStep() const { return last_; }
    TPage Page() const { return page_; }
    bool BackEnabled() const { return page_ > pgFirst; }
    // Leaves the current step and enters s; false when leaving refused (a
    // data set that does not open, layout values that are wrong, going
    // forward) or s is the current step.
    bool SetStep(int s);
    // Next: the following step, or on the last step the report; the form
    // made is returned then (nullptr otherwise and on refusal).
    TCustomLumDesignForm* Next();
    void Back();

    // First page.
    int ReportKind() const { return reportKind_; }
    // The user's choice: labels force the vertical arrangement.
    void SetReportKind(int kind);
    int mainDataSet = dsTable;
    bool DetailSettingsVisible() const { return detailVisible_; }
    bool ExtraBandsVisible() const { return extraBandsVisible_; }

    // Table page. The lists are filled when first asked for.
    static QStringList DatabaseNames();
    const QString& DatabaseName() const { return databaseName_; }
    // Clears both lists and the table and index texts.
    void SetDatabaseName(const QString& name);
    const QStringList& TableNames();
    const QString& TableName() const { return tableName_; }
    // Clears the index list; the title follows the table's name.
    void SetTableName(const QString& name);
    const QStringList& IndexNames();
    QString indexName;
    static QString PrimaryIndexText();

    // Query page.
    QString queryDatabaseName;
    // The memo was left: its lines go into the query.
    void SetSQL(const QStringList& lines);
    QStringList SQL() const;
    bool ParamsEnabled() const;
    TQuery* Query() const { return query_; }
    TTable* Table() const { return table_; }

    // Fields page.
    const QStringList& Available() const { return available_; }
    const QStringList& Chosen() const { return chosen_; }
    int arrangement = 0;  // 0 horizontal, 1 vertical
    bool ArrangementEnabled() const { return reportKind_ != rkLabels; }
    bool FrameEnabled() const;
    void AddOne(const QList<int>& selected);  // ">" and a double click
    void AddAll();                            // ">>"
    void DeleteOne(const QList<int>& selected);
    void DeleteAll();
    // The chosen field at index moved by one; the new index (or index).
    int MoveUp(int index);
    int MoveDown(int index);

    // Fonts page: tag 1-4 picks the sample; a style button's tag t picks
    // sample t div 3 and style t mod 3 (bold, italic, underline).
    const TFont& Sample(int index) const { return samples_[index]; }
    void SetFontName(int tag, const QString& name);
    void SetFontSize(int tag, int size);
    void SetStyle(int tag, bool down);

    // Report settings page.
    QString title;
    bool framed = false;

    // Layout page: texts in the new report's unit.
    QString top, bottom, left, right, columns = QStringLiteral("1"), space;
    bool portrait = true;
    QString UnitName() const { return unitName_; }
    // What is wrong with the layout values, naming the field; empty when
    // nothing is.
    QString LayoutRefusal() const;

    // The report: nullptr when refused (told) or without a design form.
    TCustomLumDesignForm* BuildReport();

    // The layouts, in pixels of the report's band; dataSet is the report's.
    void LayoutHorizontal(TQRCustomBand* band, TDataSet* dataSet);
    void LayoutCaptions(TQRCustomBand* band, TDataSet* dataSet);
    void LayoutVertical(TQRCustomBand* band, TDataSet* dataSet, bool withCaptions);
    // The field width rule, measured with the field font.
    int FieldWidth(const QString& fieldName) const;
    // Measures of a font on the report's reference device.
    static int XWidth(const TFont& font);
    static int QpqHeight(const TFont& font);

private:
    void LayoutRows(TQRCustomBand* band, int height, const std::function<void(const QString&, int, int)>& make);
    TDataSet* DataSet() const;
    bool IsDataSetStep(int s) const { return s == first_; }
    void EnterFields();

    TCustomLumForm* main_;
    int step_ = 0;
    int first_ = 100;
    int last_ = 105;
    TPage page_ = pgFirst;
    int reportKind_ = rkSimple;
    bool detailVisible_ = false;
    bool extraBandsVisible_ = true;
    TOwned<TComponent> owner_;  // the wizard's table and query
    TTable* table_ = nullptr;
    TQuery* query_ = nullptr;
    QString databaseName_;
    QString tableName_;
    QStringList tableNames_;
    QStringList indexNames_;
    bool tablesFilled_ = false;
    bool indexesFilled_ = false;
    QStringList available_;
    QStringList chosen_;
    TFont samples_[kFontCount];
    QString unitName_;
};

}  // namespace lum
