// A report's own environment (its Functions): PAGENUMBER, COLUMNNUMBER and
// REPORTTITLE beside the user's entries, kept current while the report runs.
#pragma once

#include "engine/expr/environment.h"

#include <memory>

namespace lum {

// What a running report tells its expressions.
class IQRReportValues {
public:
    virtual ~IQRReportValues() = default;
    virtual int32_t PageNumber() const = 0;
    virtual int32_t ColumnNumber() const = 0;
    virtual QString ReportTitle() const = 0;
};

// A new Functions environment with PAGENUMBER = "0", COLUMNNUMBER = "0" and
// REPORTTITLE = "''".
std::unique_ptr<TQREvEnvironment> QRCreateReportFunctions();

// Writes the report's current values into its prepared Functions, so every
// expression that names them sees them. Entries the user removed or changed
// into something other than a constant are left alone.
void QRSetPageNumber(TQREvEnvironment& functions, int32_t pageNumber);
void QRSetColumnNumber(TQREvEnvironment& functions, int32_t columnNumber);
void QRSetReportTitle(TQREvEnvironment& functions, const QString& title);
void QRUpdateReportFunctions(TQREvEnvironment& functions, const IQRReportValues& report);

}  // namespace lum
