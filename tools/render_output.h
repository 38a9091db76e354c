// Where a headless run may write: never over a file the run reads. The
// report, its data modules and its SQLite databases are compared with the
// output as files (links followed, hard links too), not by their names.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace lum {

class TComponent;

// What the run reads, each with what it is for the message: the report
// file, the files of the data modules the form links to (and theirs), and
// the SQLite files behind the data sets' database names.
struct TRunInput {
    QString file;
    QString role;  // "the report", "its data module", "its database"
};
std::vector<TRunInput> RunInputs(TComponent* form, const QString& reportFile);

// ERenderError naming the output and what it is when the output is one of
// the inputs; nothing has been written then.
void CheckOutputIsNoInput(const QString& outputFile, const std::vector<TRunInput>& inputs);

}  // namespace lum
