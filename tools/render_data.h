// What the command line gives a run's data: database names pointed at SQLite
// files and query parameters set from text.
#pragma once

#include "tools/render_options.h"

#include <QString>

#include <utility>
#include <vector>

namespace lum {

class TDataSet;

// Registers name as a database name for the SQLite file at path, ahead of the
// configured names, so the report's data sets keep their DatabaseName.
// ERenderError when path is no file or when no data set uses the name.
void RegisterDatabaseName(const std::vector<TDataSet*>& dataSets, const QString& name, const QString& path);

// Sets every query parameter called name from the text, converted as the
// parameter prompt converts it but with "." as the decimal point whatever
// the settings (SetParamFromText); ERenderError when no query has one, when
// the text does not convert, or for a type no text gives.
void SetQueryParam(const std::vector<TDataSet*>& dataSets, const QString& name, const QString& text);

}  // namespace lum
