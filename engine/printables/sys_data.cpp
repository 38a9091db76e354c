/*
 * Prints a system or run value after a prefix text. At design time the caption shows the prefix
 * and the kind's name in brackets, and it is rebuilt whenever either setter runs. At print time
 * Print puts the prefix and ValueText into the print caption instead. ValueText asks the parent
 * report, its generator and the clock afresh on each call, so nothing is cached between prints.
 */
#include "engine/printables/sys_data.h"

#include "engine/generate/controller_run.h"
#include "engine/generate/generator.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/core/colors.h"
#include "framework/data/data_set.h"
#include "framework/format/date_time_format.h"

namespace lum {

// clang-format off
LUM_REGISTER(TQRSysData,
    LUM_QR_TEXT_PROPS,
    Prop("Data", &Self::Data, &Self::SetData).Default(qrsTime),
    Prop("Text", &Self::Text, &Self::SetText))
// clang-format on

TQRSysData::TQRSysData(TComponent* owner) : TQRCustomLabel(owner) { UpdateCaption(); }

// A value outside the enum falls past the switch and gives an empty name.
QString TQRSysData::KindName(TQRSysDataType kind)
{
    switch (kind) {
    case qrsTime: return QStringLiteral("Time");
    case qrsDate: return QStringLiteral("Date");
    case qrsDateTime: return QStringLiteral("Date/Time");
    case qrsPageNumber: return QStringLiteral("Page#");
    case qrsReportTitle: return QStringLiteral("Report title");
    case qrsDetailCount: return QStringLiteral("Detail count");
    case qrsDetailNo: return QStringLiteral("Detail no");
    }
    return {};
}

void TQRSysData::SetData(TQRSysDataType v)
{
    data_ = v;
    UpdateCaption();
}

void TQRSysData::SetText(const QString& v)
{
    text_ = v;
    UpdateCaption();
}

// For example, prefix "Page " with qrsPageNumber gives the design caption "Page (Page#)".
void TQRSysData::UpdateCaption() { SetCaption(text_ + QLatin1Char('(') + KindName(data_) + QLatin1Char(')')); }

QString TQRSysData::ValueText() const
{
    TCustomQReport* report = ParentReport();
    const TQRGenerator* generator = report ? &report->Generator() : nullptr;
    try {
        switch (data_) {
        case qrsTime: return FormatDateTime(QStringLiteral("t"), Now());
        case qrsDate: return FormatDateTime(QStringLiteral("c"), Date());
        case qrsDateTime: return FormatDateTime(QStringLiteral("c"), Now());
        case qrsPageNumber:
            // While a generator exists, its page count is printed; otherwise the printer's page
            // number is used, or 0 without a printer.
            if (generator)
                return QString::number(generator->PageCount());
            return QString::number(QRPrinter() ? QRPrinter()->PageNumber() : 0);
        case qrsReportTitle: return report ? report->ReportTitle() : QString();
        case qrsDetailCount: {
            // The detail kinds apply only to a TQReport; any other report, or none, prints
            // nothing.
            if (!dynamic_cast<TQReport*>(report))
                return {};
            TDataSet* ds = report->DataSet();
            // A missing or closed data set counts as 1, and so does a RecordCount that throws.
            if (!ds || !ds->Active())
                return QStringLiteral("1");
            try {
                return QString::number(ds->RecordCount());
            } catch (const Exception&) {
                return QStringLiteral("1");
            }
        }
        case qrsDetailNo: {
            if (!dynamic_cast<TQReport*>(report))
                return {};
            // Without a generator, or without a run for the report's controller, the detail number
            // is 0.
            const TQRControllerRun* run = generator ? generator->RunOf(report->Controller()) : nullptr;
            return QString::number(run ? run->DetailNumber() : 0);
        }
        }
    } catch (const Exception&) {
        // A clock outside the calendar prints nothing.
    }
    // Reached after an exception caught above, or for a data_ outside the enum.
    return {};
}

void TQRSysData::Print(double ofsX, double ofsY)
{
    // A disabled control leaves its print caption as it was and prints nothing.
    if (!IsEnabled())
        return;
    SetPrintCaption(text_ + ValueText());
    TQRCustomLabel::Print(ofsX, ofsY);
}

}  // namespace lum
