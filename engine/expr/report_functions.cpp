/*
 * Seeds a report's Functions environment with PAGENUMBER, COLUMNNUMBER and REPORTTITLE as constant
 * expressions, then writes the running report's values into them. QRCreateReportFunctions must add
 * the entries first. Each setter finds its entry by name with FirstElement and stores through
 * PutInteger or PutString. QRUpdateReportFunctions calls all three setters from one
 * IQRReportValues.
 */
#include "engine/expr/report_functions.h"

namespace lum {

std::unique_ptr<TQREvEnvironment> QRCreateReportFunctions()
{
    auto functions = std::make_unique<TQREvEnvironment>();
    functions->AddExpression(QStringLiteral("PAGENUMBER"), QStringLiteral("0"));
    functions->AddExpression(QStringLiteral("COLUMNNUMBER"), QStringLiteral("0"));
    // The title's expression is quoted, so its first value is text rather than a number.
    functions->AddExpression(QStringLiteral("REPORTTITLE"), QStringLiteral("''"));
    return functions;
}

void QRSetPageNumber(TQREvEnvironment& functions, int32_t pageNumber)
{
    TQREvEnvironment::PutInteger(functions.FirstElement(QStringLiteral("PAGENUMBER")), pageNumber);
}

void QRSetColumnNumber(TQREvEnvironment& functions, int32_t columnNumber)
{
    TQREvEnvironment::PutInteger(functions.FirstElement(QStringLiteral("COLUMNNUMBER")), columnNumber);
}

void QRSetReportTitle(TQREvEnvironment& functions, const QString& title)
{
    TQREvEnvironment::PutString(functions.FirstElement(QStringLiteral("REPORTTITLE")), title);
}

void QRUpdateReportFunctions(TQREvEnvironment& functions, const IQRReportValues& report)
{
    QRSetPageNumber(functions, report.PageNumber());
    QRSetColumnNumber(functions, report.ColumnNumber());
    QRSetReportTitle(functions, report.ReportTitle());
}

}  // namespace lum
