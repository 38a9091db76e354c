// What a report's run reads, and the rule that an output is never one of
// those files: the report, its data modules and its SQLite databases are
// compared with the output as files (links followed, hard links too), not by
// their names. The render tool and the preview's Save both ask here.
#pragma once

#include <QString>

#include <vector>

namespace lum {

class TComponent;
class TLumDataModule;

// What the run reads, each with what it is for the message: the report
// file, the files of the data modules the form links to (and theirs), and
// the SQLite files behind the data sets' database names.
struct TRunInput {
    QString file;
    QString role;  // "the report", "its data module", "its database"
};
// The inputs of the form's run; an empty report file is a report not read
// from a file. named is a module the form names besides its links.
std::vector<TRunInput> RunInputs(TComponent* form, const QString& reportFile, TLumDataModule* named = nullptr);

// Why outputFile may not be written (it names the output and what it is),
// or empty when it is none of the inputs.
QString OutputIsInputRefusal(const QString& outputFile, const std::vector<TRunInput>& inputs);

// The preview's Save asks this of the report's form (through the engine's
// output check): the form's own file and module come from its run host.
void InstallReportOutputCheck();

}  // namespace lum
