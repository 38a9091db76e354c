/*
 * Gathers the files a report's run reads and refuses an output that is one of them. RunInputs
 * starts with the report file, walks the form's components for data-module links, then follows
 * each module's own links until no new module turns up, and finally adds database files found on
 * the form's and the modules' TDBDataSet components. OutputIsInputRefusal compares the output with
 * each input through SameFile. InstallReportOutputCheck puts both behind the engine's output
 * check: from the report it climbs to its form and asks the form's run host for the report file
 * and named module.
 */
#include "document/run_inputs.h"

#include "document/data_module.h"
#include "document/report_run.h"
#include "engine/generate/report_jobs.h"
#include "engine/model/report.h"
#include "framework/controls/form.h"
#include "framework/data/data_set.h"
#include "framework/data/session.h"
#include "framework/system/paths.h"

#include <QFileInfo>

#include <set>

namespace lum {

namespace {

// Depth first over everything the owner owns; seen is shared by every call of one run, so each
// component is visited once. The same module can still be appended twice through two links, and
// RunInputs drops the repeats through seenModules.
void CollectModules(TComponent* owner, std::vector<TLumDataModule*>& modules, std::set<TComponent*>& seen)
{
    for (TComponent* c : owner->ComponentList()) {
        if (!seen.insert(c).second)
            continue;
        if (auto* link = dynamic_cast<TLumDataModuleLink*>(c); link && link->DataModule())
            modules.push_back(link->DataModule());
        CollectModules(c, modules, seen);
    }
}

void CollectDatabases(TComponent* owner, std::vector<TRunInput>& inputs, std::set<TComponent*>& seen)
{
    for (TComponent* c : owner->ComponentList()) {
        if (!seen.insert(c).second)
            continue;
        // A known alias counts only when its driver is QSQLITE in any case, and then its database
        // file is the input. An alias with another driver adds nothing, and a name that is no
        // alias, if not empty, is taken as the file itself.
        if (auto* dataSet = dynamic_cast<TDBDataSet*>(c)) {
            const QString name = dataSet->DatabaseName();
            TAlias alias;
            if (Session()->FindAlias(name, alias)) {
                if (alias.driver.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0)
                    inputs.push_back({alias.database, QStringLiteral("its database")});
            } else if (!name.isEmpty()) {
                inputs.push_back({name, QStringLiteral("its database")});  // a file opened as SQLite
            }
        }
        CollectDatabases(c, inputs, seen);
    }
}

}  // namespace

std::vector<TRunInput> RunInputs(TComponent* form, const QString& reportFile, TLumDataModule* named)
{
    std::vector<TRunInput> inputs;
    if (!reportFile.isEmpty())
        inputs.push_back({reportFile, QStringLiteral("the report")});
    if (!form)
        return inputs;
    std::vector<TLumDataModule*> modules;
    if (named)
        modules.push_back(named);
    std::set<TComponent*> seen;
    CollectModules(form, modules, seen);
    // A module's own links lead on to further modules.
    std::set<TLumDataModule*> seenModules;
    // Indexed rather than range-for, since CollectModules appends to modules while the loop runs.
    // For a form linking A where A links B: i = 0 visits A and appends B, then i = 1 visits B.
    for (size_t i = 0; i < modules.size(); ++i)
        if (seenModules.insert(modules[i]).second)
            CollectModules(modules[i], modules, seen);
    // A fresh set, because seen already holds every component the module walk visited, and reusing
    // it would skip them all.
    std::set<TComponent*> seenData;
    CollectDatabases(form, inputs, seenData);
    // seenModules is ordered by pointer, so module inputs come in that order, each module once.
    for (TLumDataModule* module : seenModules) {
        if (!module->FileName().isEmpty())
            inputs.push_back({module->FileName(), QStringLiteral("its data module")});
        CollectDatabases(module, inputs, seenData);
    }
    return inputs;
}

QString OutputIsInputRefusal(const QString& outputFile, const std::vector<TRunInput>& inputs)
{
    for (const TRunInput& input : inputs)
        if (SameFile(outputFile, input.file))
            return QStringLiteral("%1 is %2 (%3); the run does not write over what it reads")
                .arg(outputFile, input.role, QFileInfo(input.file).absoluteFilePath());
    return {};
}

void InstallReportOutputCheck()
{
    QROutputCheck() = [](TCustomQReport* report, const QString& fileName) {
        TComponent* form = report;
        while (form && !dynamic_cast<TForm*>(form))
            form = form->Owner();
        // Without a run host, the check uses no report file and no named module, only what the
        // form links.
        const TRunFormHost* host = dynamic_cast<TRunFormHost*>(form);
        return OutputIsInputRefusal(
            fileName,
            RunInputs(form, host ? host->ReportFileName() : QString(), host ? host->NamedDataModule() : nullptr));
    };
}

}  // namespace lum
