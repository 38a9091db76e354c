/*
 * Binds command-line values to a report's loaded data sets: a database name becomes a session
 * alias for an SQLite file, and a named parameter is set in every query that has it. Both check
 * the name against the given data sets and throw ERenderError naming what went wrong, so a
 * mistyped name fails the run.
 */
#include "tools/render_data.h"

#include "document/param_text.h"
#include "framework/core/type_info.h"
#include "framework/data/data_set.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/data/session.h"

#include <QFileInfo>

#include <algorithm>

namespace lum {

namespace {

// The command line is not localised: floats take "." whatever the settings.
void SetFromCommandLine(TParam& param, const QString& text)
{
    try {
        if (SetParamFromText(param, text, TFormatSettings()))
            return;
    } catch (const EConvertError& e) {
        throw ERenderError(e.Message());
    }
    // Reached when SetParamFromText returns false; the message names the data type by its enum
    // name.
    throw ERenderError(
        QStringLiteral("Parameter %1: its type %2 cannot be given on the command line")
            .arg(param.Name(), GetEnumName(LumTypeInfo(static_cast<TFieldType*>(nullptr)), param.DataType())));
}

}  // namespace

void RegisterDatabaseName(const std::vector<TDataSet*>& dataSets, const QString& name, const QString& path)
{
    const QFileInfo file(path);
    // isFile is false for a missing path and for a directory.
    if (!file.isFile())
        throw ERenderError(QStringLiteral("database %1: no file %2").arg(name, path));
    const bool used = std::any_of(dataSets.begin(), dataSets.end(), [&](TDataSet* dataSet) {
        auto* db = dynamic_cast<TDBDataSet*>(dataSet);
        // Only TDBDataSet instances carry a database name; the match ignores case.
        return db && db->DatabaseName().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!used)
        throw ERenderError(QStringLiteral("database %1: no data set of the report uses that name").arg(name));
    // The alias uses the QSQLITE driver and an absolute path, so it does not depend on the working
    // directory.
    Session()->AddAlias({name, QStringLiteral("QSQLITE"), file.absoluteFilePath(), {}, 0, {}});
}

void SetQueryParam(const std::vector<TDataSet*>& dataSets, const QString& name, const QString& text)
{
    // Counts the queries set; e.g. two queries with the same parameter both take the text and
    // found ends at 2.
    int found = 0;
    for (TDataSet* dataSet : dataSets) {
        auto* query = dynamic_cast<TQuery*>(dataSet);
        if (!query)
            continue;
        if (TParam* param = query->Params()->FindParam(name)) {
            try {
                SetFromCommandLine(*param, text);
            } catch (const ERenderError& e) {
                // The query's name is prefixed to the message; this stops the loop, and queries
                // set earlier keep their new value.
                throw ERenderError(QStringLiteral("%1.%2").arg(query->Name(), e.Message()));
            }
            ++found;
        }
    }
    if (found == 0)
        throw ERenderError(QStringLiteral("parameter %1: no query of the report has it").arg(name));
}

}  // namespace lum
