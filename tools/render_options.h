// The command line of qrlumeno-render: the report, the database names and
// query parameters given for the run, and the one output it makes.
#pragma once

#include "framework/core/exceptions.h"
#include "scripting/report_script.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace lum {

// A command line that cannot be run; the message says what is wrong.
LUM_EXCEPTION(ERenderUsage, Exception);
// A run that could not be done; the message names the file, data set,
// parameter or filter at fault.
LUM_EXCEPTION(ERenderError, Exception);

enum class TRenderOutput { None, Qrp, Export, Print, Save, Png };

// The resolution --png draws at unless --dpi names another.
constexpr int kDefaultPngDpi = 96;
constexpr int kMaxPngDpi = 2400;

struct TRenderOptions {
    QString report;
    // In the order given; a later NAME wins over an earlier one.
    std::vector<std::pair<QString, QString>> params;
    std::vector<std::pair<QString, QString>> databases;
    TRenderOutput output = TRenderOutput::None;
    QString outputFile;
    // Picks the export filter by its name instead of by the extension.
    QString filterName;
    // Enhanced export settings set before the run, PATH=VALUE in the order given.
    std::vector<std::pair<QString, QString>> exportOptions;
    // With --png: the pixels per inch of the page images.
    int dpi = kDefaultPngDpi;
    bool dpiGiven = false;
    bool stats = false;
    // Runs the report without its script.
    bool noScript = false;
    // A routine of the report's script that runs longer is stopped (0: no
    // limit); nobody is there to cancel one.
    int scriptTimeLimitMs = kHeadlessScriptTimeLimitMs;
    bool help = false;
};

// arguments excludes the program name. ERenderUsage for an unknown switch,
// a switch without its value, a NAME=VALUE without "=" or without a name,
// no report, a second report, no output or more than one, --filter or
// --export-option without --export, --print to a file that is not PDF, --save
// to a file that is not LMT or LMR, --dpi without --png or outside
// 1..kMaxPngDpi, and a script time limit that is not a number of seconds
// (0 for none).
TRenderOptions ParseRenderArguments(const QStringList& arguments);

// The usage text printed with --help and after a usage error.
QString RenderUsage();

}  // namespace lum
