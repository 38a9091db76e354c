/*
 * A step-by-step wizard without widgets that gathers a data source, fields, fonts, a title and a
 * page layout, then builds a new report on a new design form. SetStep is the only path between
 * steps: it checks or opens whatever the step being left needs, may refuse, then picks the page
 * for the step entered. Next, Back and the page setters all go through the same members: the step
 * range first_ to last_, the wizard's own table and query, and the available and chosen field
 * lists. BuildReport turns that state into a report: it copies the data set into the form, lays
 * out the chosen fields on a detail band and adds header bands for a simple list.
 */
#include "shell/report_wizard.h"

#include "designer/design_form.h"
#include "designer/designer.h"
#include "document/translation.h"
#include "engine/model/bands.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "engine/printables/custom_label.h"
#include "engine/printables/db_text.h"
#include "engine/printables/text_controls.h"
#include "framework/core/exceptions.h"
#include "framework/core/strings.h"
#include "framework/data/data_source.h"
#include "framework/data/field.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "framework/format/conversions.h"
#include "framework/format/text_format.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/text_metrics.h"
#include "framework/system/ui_services.h"
#include "shell/document_commands.h"
#include "shell/report_setup.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace lum {

namespace {

// Point size of the title label on the page header.
constexpr int kTitleSize = 18;
// Point size every font sample starts at.
constexpr int kSampleSize = 10;

QStringList ListOf(const TStrings& strings)
{
    QStringList list;
    for (int i = 0; i < strings.Count(); ++i)
        list << strings[i];
    return list;
}

// The start-up setup's values, or the defaults as a new instance reads them.
TReportSetup DefaultSetup()
{
    if (TReportSetup* setup = StartUpReportSetup()) {
        // The shared start-up setup is initialised in place before it is copied.
        if (setup->NeedsInitialisation())
            setup->Initialise();
        return *setup;
    }
    TReportSetup setup(true);
    setup.Initialise();
    return setup;
}

}  // namespace

// owner_ owns the wizard's table and query, so they go with the wizard; the report gets copies of
// its own in BuildReport.
TReportWizard::TReportWizard(TCustomLumForm* main) : main_(main), owner_(new TComponent(nullptr))
{
    table_ = new TTable(owner_.Get());
    table_->SetName(QStringLiteral("Table"));
    query_ = new TQuery(owner_.Get());
    query_->SetName(QStringLiteral("Query"));
    // Samples start as 10-point Arial at screen resolution, and the two caption samples are made
    // bold.
    for (TFont& sample : samples_) {
        sample.SetPixelsPerInch(ScreenPixelsPerInch());
        sample.SetName(QStringLiteral("Arial"));
        sample.SetSize(kSampleSize);
    }
    samples_[fnMCaption].SetStyle(TFontStyles{fsBold});
    samples_[fnDCaption].SetStyle(TFontStyles{fsBold});
    // Layout texts start from the setup's lengths; the unit name is empty when the setup's unit
    // index has no name.
    const TReportSetup setup = DefaultSetup();
    top = setup.lengths[TReportSetup::lnTop];
    bottom = setup.lengths[TReportSetup::lnBottom];
    left = setup.lengths[TReportSetup::lnLeft];
    right = setup.lengths[TReportSetup::lnRight];
    space = setup.lengths[TReportSetup::lnSpace];
    unitName_ = TReportSetup::UnitNames().value(setup.UnitIndex());
}

TReportWizard::~TReportWizard() = default;

// ---- steps

TDataSet* TReportWizard::DataSet() const
{
    // Only dsQuery picks the query; any other value picks the table.
    if (mainDataSet == dsQuery)
        return query_;
    return table_;
}

bool TReportWizard::SetStep(int s)
{
    if (s == step_)
        return false;
    // Leaving the current step is handled first, and it may refuse, before s is entered.
    const bool forward = s > step_;
    // Leaving.
    if (step_ == 0) {
        // Master/detail is handled only by showing its settings; the step stays 0 and false is
        // returned.
        if (reportKind_ == rkMasterDetail) {
            // Master/detail is not built: its settings show, the page stays.
            detailVisible_ = true;
            return false;
        }
        detailVisible_ = false;
        // The range comes from the report kind and the data set; for example, labels from a query
        // give first_ 310 and last_ 315.
        const int base = reportKind_ == rkLabels ? 300 : 100;
        first_ = base + (mainDataSet == dsQuery ? 10 : 0);
        last_ = first_ + 5;
        // Going forward from the first page always lands on the range's first step, whatever s
        // was.
        if (forward)
            s = first_;
    } else if (IsDataSetStep(step_) && mainDataSet == dsTable) {
        extraBandsVisible_ = reportKind_ != rkLabels;
        // An open failure refuses only a forward move; going back still leaves the step.
        try {
            table_->Close();
            table_->SetDatabaseName(databaseName_);
            table_->SetTableName(tableName_);
            const bool primary = indexName.isEmpty() || indexName == PrimaryIndexText();
            table_->SetIndexName(primary ? QString() : indexName);
            table_->Open();
        } catch (const std::exception& error) {
            if (forward) {
                ShowException(error);
                return false;
            }
        }
    } else if (IsDataSetStep(step_) && mainDataSet == dsQuery) {
        try {
            query_->Close();
            query_->SetDatabaseName(queryDatabaseName);
            query_->Open();
        } catch (const std::exception& error) {
            if (forward) {
                ShowException(error);
                return false;
            }
        }
    } else if (step_ == last_ - 1 && forward) {
        // The layout is checked before the report is made of it.
        if (const QString refusal = LayoutRefusal(); !refusal.isEmpty()) {
            Ui().MessageBox(refusal, QString(), MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    // Entering.
    if (s != 0 && (s < first_ || s > last_))
        s = 0;
    step_ = s;
    if (s == 0) {
        page_ = pgFirst;
        return true;
    }
    // The offset picks the page; for example, step 313 gives 3, the report settings page, and 315
    // falls to the default, the final page.
    switch (s - first_) {
    case 0:
        if (mainDataSet == dsQuery) {
            // Entering the data set step closes it, so it is reopened with the new settings on
            // leaving.
            query_->Close();
            page_ = pgQuery;
        } else {
            table_->Close();
            page_ = pgTable;
        }
        break;
    case 1:
        EnterFields();
        page_ = pgFields;
        break;
    case 2: page_ = pgFonts; break;
    case 3: page_ = pgReportSettings; break;
    case 4: page_ = pgLabels; break;
    default: page_ = pgLast; break;
    }
    return true;
}

void TReportWizard::EnterFields()
{
    QStringList names;
    try {
        TStringList list;
        DataSet()->GetFieldNames(&list);
        names = ListOf(list);
    } catch (const std::exception&) {
        Ui().Beep();
    }
    // Chosen fields the data set lacks go; the rest stay chosen in order.
    chosen_.erase(std::remove_if(chosen_.begin(), chosen_.end(),
                                 [&names](const QString& f) { return !names.contains(f, Qt::CaseInsensitive); }),
                  chosen_.end());
    available_.clear();
    // Fields are matched without regard to case, so a field differing only in case is not offered
    // twice.
    for (const QString& name : names)
        if (!chosen_.contains(name, Qt::CaseInsensitive))
            available_ << name;
}

TCustomLumDesignForm* TReportWizard::Next()
{
    // Before the last step only the step advances; on the last step the report is built and
    // returned.
    if (step_ < last_) {
        SetStep(step_ + 1);
        return nullptr;
    }
    return BuildReport();
}

void TReportWizard::Back()
{
    // Going back from the range's first step returns to the first page, since SetStep only allows
    // steps in first_ to last_ or 0.
    if (step_ <= first_)
        SetStep(0);
    else
        SetStep(step_ - 1);
}

void TReportWizard::SetReportKind(int kind)
{
    // Unknown kinds are ignored and leave the previous kind.
    if (kind < rkSimple || kind > rkMasterDetail)
        return;
    reportKind_ = kind;
    if (kind == rkLabels)
        arrangement = 1;
}

bool TReportWizard::FrameEnabled() const
{
    // The frame is a header and line control pair; without them there is
    // nothing to frame with.
    return reportKind_ != rkLabels && GetClass(QStringLiteral("TQrHeader")) && GetClass(QStringLiteral("TQrLine"));
}

// ---- table and query pages

QStringList TReportWizard::DatabaseNames()
{
    TStringList list;
    try {
        Session()->GetDatabaseNames(&list);
    } catch (const std::exception&) {
        // No names to offer: the user types one.
    }
    return ListOf(list);
}

void TReportWizard::SetDatabaseName(const QString& name)
{
    databaseName_ = name;
    tableNames_.clear();
    indexNames_.clear();
    tablesFilled_ = indexesFilled_ = false;
    tableName_.clear();
    indexName.clear();
}

const QStringList& TReportWizard::TableNames()
{
    if (!tablesFilled_) {
        // The flag is set before the call, so a failing database is not asked again until
        // SetDatabaseName clears it.
        tablesFilled_ = true;
        TStringList list;
        try {
            Session()->GetTableNames(databaseName_, QStringLiteral("*.*"), false, false, &list);
        } catch (const std::exception& error) {
            ShowException(error);
        }
        tableNames_ = ListOf(list);
    }
    return tableNames_;
}

void TReportWizard::SetTableName(const QString& name)
{
    tableName_ = name;
    indexNames_.clear();
    indexesFilled_ = false;
    // The title follows the table's base name: "customer.db" gives "customer" inside the title
    // format text.
    title = SafeFormat(LngText(kTextTitleFormat), {Variant(QFileInfo(name).completeBaseName())});
}

QString TReportWizard::PrimaryIndexText()
{
    return QStringLiteral("[ ") + LngText(kTextPrimary) + QStringLiteral(" ]");
}

const QStringList& TReportWizard::IndexNames()
{
    if (!indexesFilled_) {
        indexesFilled_ = true;
        // The primary entry always heads the list, even when the table cannot be opened.
        indexNames_ = QStringList{PrimaryIndexText()};
        try {
            table_->Close();
            table_->SetDatabaseName(databaseName_);
            table_->SetTableName(tableName_);
            // The index name is cleared so that listing does not depend on an index chosen
            // earlier.
            table_->SetIndexName(QString());
            TStringList list;
            table_->GetIndexNames(&list);
            indexNames_ << ListOf(list);
        } catch (const std::exception&) {
            // A table that is not there has no indexes to offer.
        }
    }
    return indexNames_;
}

void TReportWizard::SetSQL(const QStringList& lines)
{
    // The query is closed before its SQL changes, and its parameters follow the new text.
    query_->Close();
    TStringList sql;
    for (const QString& line : lines)
        sql.Add(line);
    query_->SetSQL(&sql);
}

QStringList TReportWizard::SQL() const { return ListOf(*query_->SQL()); }

bool TReportWizard::ParamsEnabled() const { return query_->ParamCount() > 0; }

// ---- fields page

namespace {

// The selected rows of from, in from's order, to the end of to.
void MoveRows(QStringList& from, QStringList& to, QList<int> rows)
{
    // Rows are sorted and deduplicated and bad indices dropped, so {3, 1, 1, 9} on four rows
    // becomes {1, 3}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&from](int row) { return row < 0 || row >= from.size(); }),
               rows.end());
    for (int row : rows)
        to << from[row];
    // Removing from the highest row down keeps the lower indices valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        from.removeAt(*it);
}

}  // namespace

void TReportWizard::AddOne(const QList<int>& selected) { MoveRows(available_, chosen_, selected); }

void TReportWizard::AddAll()
{
    // All available fields are appended after those already chosen, in their listed order.
    chosen_ << available_;
    available_.clear();
}

void TReportWizard::DeleteOne(const QList<int>& selected) { MoveRows(chosen_, available_, selected); }

void TReportWizard::DeleteAll()
{
    available_ << chosen_;
    chosen_.clear();
}

int TReportWizard::MoveUp(int index)
{
    // The first row or an out-of-range index stays where it is, and the same index is returned.
    if (index <= 0 || index >= chosen_.size())
        return index;
    chosen_.swapItemsAt(index, index - 1);
    return index - 1;
}

int TReportWizard::MoveDown(int index)
{
    // The last row cannot move down.
    if (index < 0 || index >= chosen_.size() - 1)
        return index;
    chosen_.swapItemsAt(index, index + 1);
    return index + 1;
}

// ---- fonts page

void TReportWizard::SetFontName(int tag, const QString& name)
{
    // Tags are 1-based: tag 1 picks fnMCaption.
    if (tag >= 1 && tag <= kFontCount)
        samples_[tag - 1].SetName(name);
}

void TReportWizard::SetFontSize(int tag, int size)
{
    if (tag >= 1 && tag <= kFontCount && size > 0)
        samples_[tag - 1].SetSize(size);
}

void TReportWizard::SetStyle(int tag, bool down)
{
    // Tag 7 picks sample 2 (fnDCaption) and style 1 (italic); tags 0 to 11 are valid.
    const int sample = tag / 3;
    if (tag < 0 || sample >= kFontCount)
        return;
    static const TFontStyle kStyles[] = {fsBold, fsItalic, fsUnderline};
    TFontStyles style = samples_[sample].Style();
    down ? style.Include(kStyles[tag % 3]) : style.Exclude(kStyles[tag % 3]);
    samples_[sample].SetStyle(style);
}

// ---- layout

QString TReportWizard::LayoutRefusal() const
{
    int32_t count = 0;
    // Columns must parse after trimming and be at least 1; the message names the field for the
    // user.
    if (!TryStrToInt(columns.trimmed(), count) || count < 1)
        return QStringLiteral("Columns: \"%1\" is not a whole number of at least 1").arg(columns);
    TReportSetup setup = DefaultSetup();
    setup.orientation = portrait ? QStringLiteral("Portrait") : QStringLiteral("Landscape");
    setup.lengths[TReportSetup::lnTop] = top;
    setup.lengths[TReportSetup::lnBottom] = bottom;
    setup.lengths[TReportSetup::lnLeft] = left;
    setup.lengths[TReportSetup::lnRight] = right;
    setup.lengths[TReportSetup::lnSpace] = space;
    // The setup is checked with at most 100 columns.
    setup.columns = std::min(count, 100);
    return setup.Refusal();
}

int TReportWizard::XWidth(const TFont& font)
{
    // The width of "X" serves as a character width for the layouts.
    return TTextMeasure::For(font.Name(), font.Height(), font.Style(), font.Pitch())->Width(QStringLiteral("X"));
}

int TReportWizard::QpqHeight(const TFont& font)
{
    return TTextMeasure::For(font.Name(), font.Height(), font.Style(), font.Pitch())->Metric().Height;
}

// Measured on the wizard's own data set, which is open and has the fields
// the report's new one will have.
int TReportWizard::FieldWidth(const QString& fieldName) const
{
    const int x = XWidth(samples_[fnMFields]);
    // Without an open data set, or when the field is not found, the width falls back to ten
    // characters.
    const TField* field = DataSet()->Active() ? DataSet()->FindField(fieldName) : nullptr;
    if (field &&
        (field->DataType() == ftString || field->DataType() == ftFixedChar || field->DataType() == ftWideString))
        return field->Size() * x;
    return 10 * x;
}

namespace {

template <class T>
T* MakeOn(TQRCustomBand* band, const char* base)
{
    // Controls are owned by the band's owner (the form) and get unique names there, for example
    // QRLabel1, QRLabel2.
    TComponent* owner = band->Owner();
    auto* control = new T(owner);
    control->SetName(MakeUniqueName(owner, QLatin1String(base)));
    control->SetParent(band);
    return control;
}

void Place(TControl* control, int x, int y) { control->SetBounds(x, y, control->Width(), control->Height()); }

}  // namespace

// Side by side, each field as wide as the width rule gives, wrapping to a
// new row when it would reach the band's right edge; a row that is still
// empty takes even a field wider than the band. make puts the item for a
// field at (x, y).
void TReportWizard::LayoutRows(TQRCustomBand* band, int height,
                               const std::function<void(const QString&, int, int)>& make)
{
    // Items start 2 pixels in from the band's left and top edges, with 10 pixels between items and
    // 2 between rows.
    int x = 2;
    int y = 2;
    // The band first grows by one row plus 4 pixels, then by height + 2 for each wrapped row.
    band->SetHeight(band->Height() + height + 4);
    for (const QString& field : chosen_) {
        const int w = FieldWidth(field);
        // The x > 2 test keeps a too-wide field on an empty row instead of wrapping forever; for
        // example, in a 500-pixel band, 140-wide fields sit at 2, 152 and 302, and the fourth
        // wraps because 452 + 140 >= 498.
        if (x + w >= band->Width() - 2 && x > 2) {
            x = 2;
            y += height + 2;
            band->SetHeight(band->Height() + height + 2);
        }
        make(field, x, y);
        x += w + 10;
    }
}

void TReportWizard::LayoutHorizontal(TQRCustomBand* band, TDataSet* dataSet)
{
    // The rows are as tall as the field font.
    LayoutRows(band, QpqHeight(samples_[fnMFields]), [&](const QString& field, int x, int y) {
        auto* text = MakeOn<TQRDBText>(band, "QRDBText");
        text->Font()->Assign(&samples_[fnMFields]);
        text->SetTransparent(true);
        text->SetDataSet(dataSet);
        text->SetDataField(field);
        Place(text, x, y);
    });
}

// Captions stand above their fields: the same widths, the caption font.
void TReportWizard::LayoutCaptions(TQRCustomBand* band, TDataSet* dataSet)
{
    // LayoutRows uses the same width rule here, so each caption lines up over its field in the
    // detail band.
    LayoutRows(band, QpqHeight(samples_[fnMCaption]), [&](const QString& field, int x, int y) {
        auto* label = MakeOn<TQRLabel>(band, "QRLabel");
        label->Font()->Assign(&samples_[fnMCaption]);
        label->SetTransparent(true);
        label->SetCaption(field);
        Place(label, x, y);
    });
}

void TReportWizard::LayoutVertical(TQRCustomBand* band, TDataSet* dataSet, bool withCaptions)
{
    const TFont& fieldFont = samples_[fnMFields];
    const TFont& captionFont = samples_[fnMCaption];
    const int fieldHeight = QpqHeight(fieldFont);
    const int captionHeight = QpqHeight(captionFont);
    const int row = withCaptions || captionHeight < fieldHeight ? fieldHeight : captionHeight;
    // The band starts one row plus 4 pixels taller and grows by row + 2 for each field.
    band->SetHeight(band->Height() + row + 4);
    qsizetype longest = 0;
    for (const QString& field : chosen_)
        longest = std::max(longest, field.size());
    const int captionX = XWidth(captionFont);
    // Values start three caption X widths past the longest field name; for example, longest 8 with
    // X 7 gives x 77.
    const int valueX = withCaptions ? static_cast<int>(longest + 3) * captionX : 2;
    int y = 2;
    for (const QString& field : chosen_) {
        if (withCaptions) {
            auto* name = MakeOn<TQRLabel>(band, "QRLabel");
            name->Font()->Assign(&captionFont);
            name->SetTransparent(true);
            name->SetCaption(field);
            Place(name, 2, y);
            auto* colon = MakeOn<TQRLabel>(band, "QRLabel");
            colon->Font()->Assign(&captionFont);
            colon->SetTransparent(true);
            colon->SetCaption(QStringLiteral(":"));
            // The colon sits two X widths before the values: 63 in the example above.
            Place(colon, valueX - 2 * captionX, y);
        }
        auto* text = MakeOn<TQRDBText>(band, "QRDBText");
        text->Font()->Assign(&fieldFont);
        text->SetTransparent(true);
        text->SetDataSet(dataSet);
        text->SetDataField(field);
        Place(text, valueX, y);
        y += row + 2;
        band->SetHeight(band->Height() + row + 2);
    }
}

// ---- the report

TCustomLumDesignForm* TReportWizard::BuildReport()
{
    // Nothing is made of values that would not make a page.
    if (const QString refusal = LayoutRefusal(); !refusal.isEmpty()) {
        Ui().MessageBox(refusal, QString(), MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    if (!main_)
        return nullptr;
    TCustomLumDesignForm* form = NewDesignForm(*main_);
    if (!form)
        return nullptr;
    TQReport* report = form->Report();
    if (!report) {
        // A form without a report is freed, so no half-made form is left.
        form->Free();
        return nullptr;
    }
    form->BeforeLoad();
    // The report setup hook runs between BeforeLoad and AfterLoad, as for a loaded report.
    if (NewReportSetup())
        NewReportSetup()(report);
    form->AfterLoad();

    TQRPage* page = report->Page();
    // A length that does not parse becomes 0.
    const auto length = [](const QString& text) {
        double value = 0;
        return TryStrToFloat(text.trimmed(), value) ? value : 0.0;
    };
    page->SetOrientation(portrait ? poPortrait : poLandscape);
    page->SetTopMargin(length(top));
    page->SetBottomMargin(length(bottom));
    page->SetLeftMargin(length(left));
    page->SetRightMargin(length(right));
    // Columns passed LayoutRefusal above, so they convert to an integer.
    page->SetColumns(StrToInt(columns.trimmed()));
    page->SetColumnSpace(length(space));
    report->SetReportTitle(title);

    TDataSet* dataSet = nullptr;
    // Master/detail gets no data set, and the detail layouts then receive nullptr.
    if (reportKind_ != rkMasterDetail) {
        if (mainDataSet == dsQuery) {
            auto* query = new TQuery(form);
            query->SetName(MakeUniqueName(form, QStringLiteral("Query")));
            query->SetDatabaseName(queryDatabaseName);
            query->SetSQL(query_->SQL());
            // Parameters are matched by name with the wizard's query; a parameter the wizard lacks
            // keeps its default.
            for (int i = 0; i < query->Params()->Count(); ++i) {
                TParam* param = query->Params()->Items(i);
                if (const TParam* given = query_->Params()->FindParam(param->Name()))
                    param->Assign(given);
            }
            dataSet = query;
        } else {
            auto* table = new TTable(form);
            table->SetName(MakeUniqueName(form, QStringLiteral("Table")));
            table->SetDatabaseName(databaseName_);
            // The wizard's table holds an empty index name for the primary index, so the copy uses
            // the same index.
            table->SetIndexName(table_->IndexName());
            table->SetTableName(tableName_);
            dataSet = table;
        }
        // The data source is named and owned by the form, next to the data set it serves.
        auto* source = new TDataSource(form);
        source->SetName(MakeUniqueName(form, QStringLiteral("DataSource")));
        source->SetDataSet(dataSet);
        report->SetDataSet(dataSet);
    }

    TQRCustomBand* detail = report->CreateBand(rbDetail);
    detail->Font()->Assign(&samples_[fnMFields]);
    // The detail band starts at height 0, and the layouts grow it to fit its rows.
    detail->SetHeight(0);
    // LayoutBands runs after each new band, so the layouts measure against the band's placed
    // width.
    report->LayoutBands();
    if (arrangement == 0)
        LayoutHorizontal(detail, dataSet);
    else
        LayoutVertical(detail, dataSet, reportKind_ != rkLabels);

    // Mailing labels get only the detail band.
    if (reportKind_ != rkLabels) {
        TQRCustomBand* header = report->CreateBand(rbPageHeader);
        report->LayoutBands();
        if (!title.isEmpty()) {
            auto* label = MakeOn<TQRLabel>(header, "QRLabel");
            label->Font()->Assign(&samples_[fnMCaption]);
            label->Font()->SetSize(kTitleSize);
            label->SetCaption(title);
            Place(label, 2, 2);
            label->SetAlignToBand(true);
            label->SetAlignment(taCenter);
            // The header is sized to the title's bottom plus 10 pixels; with no title it keeps its
            // created height.
            header->SetHeight(label->Top() + label->Height() + 10);
        }
        TQRCustomBand* columnHeader = report->CreateBand(rbColumnHeader);
        columnHeader->SetHeight(0);
        report->LayoutBands();
        if (arrangement == 0) {
            LayoutCaptions(columnHeader, dataSet);
        } else {
            // The vertical arrangement adds no captions to the column header; instead the
            // FirstPageHeader option is included.
            TQROptions options = report->Options();
            report->SetOptions(options.Include(FirstPageHeader));
        }
    }
    report->LayoutBands();
    // Design events are hooked only after every control is made, then the form is marked modified
    // and shown.
    form->HookDesignEvents();
    form->Modified();
    form->SetupReportHost();
    form->ShowForm();
    form->UpdateCaption();
    return form;
}

}  // namespace lum
