// What the command line gives a run's data: database names pointed at SQLite
// files and query parameters set from text.
#pragma once

#include "tools/render_options.h"

#include <QString>

#include <utility>
#include <vector>

namespace lum {

class TDataSet;
class TParam;

// Registers name as a database name for the SQLite file at path, ahead of the
// configured names, so the report's data sets keep their DatabaseName.
// ERenderError when path is no file or when no data set uses the name.
void RegisterDatabaseName(const std::vector<TDataSet*>& dataSets, const QString& name, const QString& path);

// The text as the parameter's type: strings as they are, whole numbers,
// floats with "." as the decimal point, Booleans as true/false/1/0, dates as
// yyyy-MM-dd, times as hh:mm[:ss], date-times as "yyyy-MM-dd hh:mm[:ss]"
// (or with "T"). A parameter of no type takes the text. ERenderError when
// the text does not convert; the parameter is then unchanged.
void SetParamFromText(TParam& param, const QString& text);

// Sets every query parameter called name; ERenderError when no query has one.
void SetQueryParam(const std::vector<TDataSet*>& dataSets, const QString& name, const QString& text);

}  // namespace lum
