/*
 * Saves and loads reports in three stream forms, chosen by the file extension or by a load/save
 * component's kind: a binary component stream, a text form, or a form file written by an installed
 * export hook. A save clears the changed bit, prepares the names, writes a header listing the
 * linked data modules and then the body, commits, and finally runs the exporter's follow-up; any
 * exception restores the tag. A load reads the header, reuses or loads each named data module, and
 * reads the body under a rollback; for an older file it adds a link to the module it made.
 */
#include "document/report_file.h"

#include "document/file_backup.h"
#include "document/form_export.h"
#include "document/load_save.h"
#include "document/lum_reader.h"
#include "engine/model/report.h"
#include "framework/core/application.h"
#include "framework/streams/atomic_file_stream.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/component_writer.h"
#include "framework/streams/resource_form.h"
#include "framework/streams/text_form.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"

#include <QDir>
#include <QFileInfo>

namespace lum {

// Modules named in a report header are loaded through this hook; when it is empty, LoadPairModule
// loads nothing.
TDataModuleLoader DataModuleLoaderHook = &FindDataModuleFile;
TFormExporter FormExportHook;

namespace {

enum class TStreamForm { Binary, Text, FormFile };

TStreamForm FormOfName(const QString& fileName)
{
    // Only the last three characters count, in any letter case: "a.lmt" is text, "a.Dfm" is a form
    // file, and anything else is binary.
    const QString tail = fileName.right(3).toUpper();
    if (tail == QLatin1String("LMT"))
        return TStreamForm::Text;
    if (tail == QLatin1String("DFM"))
        return TStreamForm::FormFile;
    return TStreamForm::Binary;
}

TStreamForm FormOfKind(int kind)
{
    if (kind == fkReportText)
        return TStreamForm::Text;
    if (kind == fkFormFile)
        return TStreamForm::FormFile;
    return TStreamForm::Binary;
}

// Gives back what is left to do once the file is in place.
std::function<void()> WriteBody(TStream& stream, TComponent* form, const QString& fileName, TStreamForm kind,
                                bool lastReport)
{
    // A form file is written entirely by the export hook, and what it returns runs after the
    // commit; the other forms return an empty function.
    if (kind == TStreamForm::FormFile)
        return FormExportHook(form, fileName, stream);
    const bool text = kind == TStreamForm::Text;
    std::vector<TDataModulePair> pairs = DataModulePairsOf(form);
    // Module paths are rewritten relative to the report being saved wherever ModuleFileForReport
    // allows it.
    for (TDataModulePair& pair : pairs)
        pair.fileName = ModuleFileForReport(pair.fileName, fileName);
    WriteReportHeader(stream, text, ReportTitleOf(form, lastReport), pairs);
    if (text)
        stream.WriteBytes(ComponentToText(form));
    else
        TComponentWriter().WriteRootComponent(stream, form);
    return {};
}

// Steps shared by both save routines before anything is written: the form's
// name and, for a form file, the name the file really gets.
QString PrepareSave(TComponent* form, const QString& fileName, TStreamForm kind)
{
    // This check comes before the form is renamed or any file is opened.
    if (kind == TStreamForm::FormFile && !FormExportHook)
        throw EInvalidOperation(QStringLiteral("Form files cannot be written: the form export is not installed"));
    if (kind == TStreamForm::FormFile)
        CheckFormExportNames(FormExportNames(fileName));
    QString exportName = fileName;
    PrepareFormExport(form, exportName);
    // For the other kinds the requested name is kept even when PrepareFormExport changed
    // exportName; the form itself may still have been renamed.
    if (kind != TStreamForm::FormFile || exportName == fileName)
        return fileName;
    Ui().ShowMessage(QStringLiteral("Invalid filename! Now file not saved as %1 but as %2.").arg(fileName, exportName));
    return exportName;
}

// A pair's module: shared when loaded, else loaded through the hook. Returns
// a module the hook made, for older files that stored no link.
TLumDataModule* LoadPairModule(const TDataModulePair& pair, const QString& directory)
{
    if (pair.name.isEmpty() && pair.fileName.isEmpty())
        return nullptr;
    TComponent* existing = pair.name.isEmpty() ? nullptr : Application()->FindComponent(pair.name);
    // A component of that name already under Application is never replaced: a module is reused
    // without loading, anything else is reported, and in both cases nothing is returned, so no
    // link is added for it.
    if (existing) {
        if (!dynamic_cast<TLumDataModule*>(existing))
            Ui().ShowMessage(
                QStringLiteral("DataModule %1 not loaded.\n\rObject with the same name already loaded").arg(pair.name));
        return nullptr;
    }
    if (!DataModuleLoaderHook)
        return nullptr;
    TLumDataModule* module = nullptr;
    TWeak<TLumDataModule> made;
    const bool loaded = DataModuleLoaderHook(Application(), directory, module, pair.fileName);
    made = module;
    // Nothing is returned when the hook reports failure, even if it set module.
    return loaded ? made.Get() : nullptr;
}

void ReadBody(TComponent* form, TStream& stream, TStreamForm kind, const QString& directory, TReadRollback& rollback)
{
    const bool text = kind == TStreamForm::Text;
    const TReportHeaderInfo header = ReadReportHeader(stream, text);
    TWeak<TLumDataModule> made;
    // When several pairs load, the last module made is the one kept for the older-file link.
    for (const TDataModulePair& pair : header.pairs)
        if (TLumDataModule* module = LoadPairModule(pair, directory))
            made = module;
    int tag = form->Tag();
    TLumReader reader;
    bool retried = false;
    if (text) {
        reader.ReadRootTree(ReadTextForm(stream, header.bodyLine), form);
        // Text and current binary files clear the changed bit after reading; older files set it
        // below, so the form shows as changed.
        tag = form->Tag() & ~kTagChanged;
    } else if (!header.older) {
        reader.ReadRootComponent(stream, form);
        tag = form->Tag() & ~kTagChanged;
    } else {
        // An older file is first read by the reader from where the header ended, or for a form
        // file from just after its resource header; on failure the retry reads from the resource
        // header with a plain TComponentReader.
        const int64_t start = stream.Position();
        try {
            if (kind == TStreamForm::FormFile) {
                stream.SetPosition(0);
                SkipResourceHeader(stream);
            } else {
                stream.SetPosition(start);
            }
            reader.ReadRootComponent(stream, form);
        } catch (const Exception&) {
            // Perhaps a component resource after all; the retry starts clean.
            rollback.Restore();
            stream.SetPosition(0);
            SkipResourceHeader(stream);
            TComponentReader().ReadRootComponent(stream, form);
            retried = true;
        }
        tag = form->Tag() | kTagChanged;
    }
    // The plain reader of a retry skips nothing: it reads all or fails.
    if (!retried)
        TSkippedOnLoad::Report(reader);
    // Older files named a module but stored no link to it.
    if (header.older && made) {
        // The link gets a name unique on the form and then points at the last module made.
        auto* link = new TLumDataModuleLink(form);
        link->SetName(UniqueComponentName(form, link));
        link->SetDataModule(made.Get());
    }
    // The tag worked out right after reading is written last, so it also replaces any change made
    // to it by adding the link.
    form->SetTag(tag);
}

bool LoadFrom(TComponent* form, TStream& stream, TStreamForm kind, const QString& directory)
{
    TReadRollback rollback(form);
    // The rollback is restored on any exception before the exception is rethrown.
    try {
        ReadBody(form, stream, kind, directory, rollback);
    } catch (...) {
        rollback.Restore();
        throw;
    }
    return true;
}

}  // namespace

QString ReportTitleOf(const TComponent* form, bool lastReport)
{
    const TQReport* report = nullptr;
    if (form)
        for (const TComponent* c : form->ComponentList())
            if (const auto* r = dynamic_cast<const TQReport*>(c)) {
                report = r;
                if (!lastReport)
                    break;
            }
    return report ? report->ReportTitle() : QString();
}

std::vector<TDataModulePair> DataModulePairsOf(const TComponent* form)
{
    std::vector<TDataModulePair> pairs;
    if (!form)
        return pairs;
    for (const TComponent* c : form->ComponentList())
        if (const auto* link = dynamic_cast<const TLumDataModuleLink*>(c))
            if (const TLumDataModule* module = link->DataModule(); module && !module->Name().isEmpty())
                pairs.push_back({module->Name(), module->FileName()});
    return pairs;
}

QString ModuleFileForReport(const QString& moduleFile, const QString& reportFile)
{
    // Empty names and module names that are already relative pass through unchanged.
    if (moduleFile.isEmpty() || reportFile.isEmpty() || QDir::isRelativePath(moduleFile))
        return moduleFile;
    // A path that has no canonical form, such as a file that does not exist, falls back to its
    // absolute path.
    const auto canonical = [](const QFileInfo& info) {
        const QString path = info.canonicalFilePath();
        return path.isEmpty() ? info.absoluteFilePath() : path;
    };
    const QFileInfo report(reportFile);
    const QString folder = canonical(QFileInfo(report.absolutePath()));
    const QString module = canonical(QFileInfo(moduleFile));
    const QString relative = QDir(folder).relativeFilePath(module);
    // Only a module in the report's folder or below moves with it.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == QLatin1String("..") ||
        relative.startsWith(QLatin1String("../")))
        return moduleFile;
    return relative;
}

void PrepareFormExport(TComponent* form, QString& fileName)
{
    const TFormExportNames names = FormExportNames(fileName);
    if (form) {
        try {
            form->SetName(names.formName);
        } catch (const Exception&) {
            // The form keeps its name: the file is still written.
        }
    }
    // The file name is replaced even when the renaming above failed.
    fileName = names.formFile;
}

bool SaveReportToFile(TComponent* form, const QString& fileName)
{
    if (!form || fileName.isEmpty())
        return false;
    const int tag = form->Tag();
    try {
        // The changed bit is cleared before writing, so the file stores it cleared; any exception
        // restores the original tag and rethrows.
        form->SetTag(tag & ~kTagChanged);
        const TStreamForm kind = FormOfName(fileName);
        const QString name = PrepareSave(form, fileName, kind);
        TAtomicFileStream file(name, WithBackup());
        TOwnershipScope ownership;
        // The body is written in full before Commit, and the exporter's follow-up runs only after
        // Commit.
        const std::function<void()> afterCommit = WriteBody(file, form, name, kind, true);
        file.Commit();
        if (afterCommit)
            afterCommit();
    } catch (...) {
        form->SetTag(tag);
        throw;
    }
    return true;
}

bool SaveReport(TComponent* form, TCustomLumLoadSave* loadSave)
{
    if (!form || !loadSave || loadSave->FileName().isEmpty())
        return false;
    const int tag = form->Tag();
    try {
        form->SetTag(tag & ~kTagChanged);
        const TStreamForm kind = FormOfKind(loadSave->Kind());
        const QString name = PrepareSave(form, loadSave->FileName(), kind);
        loadSave->SetFileName(name);
        TStream* stream = loadSave->OpenWrite();
        // A load/save component that gives no stream makes the save return false with the tag
        // restored, without throwing.
        if (!stream) {
            form->SetTag(tag);
            return false;
        }
        TOwnershipScope ownership;
        const std::function<void()> afterCommit = WriteBody(*stream, form, name, kind, false);
        // Only an atomic stream is committed here; any other stream is just closed.
        if (auto* atomic = dynamic_cast<TAtomicFileStream*>(stream))
            atomic->Commit();
        loadSave->CloseStream();
        if (afterCommit)
            afterCommit();
    } catch (...) {
        loadSave->CloseStream();
        form->SetTag(tag);
        throw;
    }
    return true;
}

bool LoadReportFromFile(TComponent* form, const QString& fileName)
{
    // A missing path, or one that is not a regular file, returns false rather than throwing.
    if (!form || fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    TFileStream file(fileName, TFileMode::fmOpenRead);
    // The report's folder is passed on, so relative module names are first looked up beside the
    // report.
    return LoadFrom(form, file, FormOfName(fileName), ExtractFilePath(QFileInfo(fileName).absoluteFilePath()));
}

bool LoadReport(TComponent* form, TCustomLumLoadSave* loadSave)
{
    if (!form || !loadSave)
        return false;
    TStream* stream = loadSave->OpenRead();
    if (!stream)
        return false;
    // The stream is closed after a normal load and also before an exception is rethrown.
    const QString directory = ExtractFilePath(QFileInfo(loadSave->FileName()).absoluteFilePath());
    try {
        LoadFrom(form, *stream, FormOfKind(loadSave->Kind()), directory);
    } catch (...) {
        loadSave->CloseStream();
        throw;
    }
    loadSave->CloseStream();
    return true;
}

bool FindDataModuleFile(TComponent* owner, const QString& directory, TLumDataModule*& module, const QString& fileName)
{
    // The module is made before the search begins; on any failure it is freed and the out
    // parameter is set to null.
    module = new TLumDataModule(owner);
    bool loaded = false;
    try {
        QString found;
        // A relative name is the report's neighbour first: a module of that
        // name in the current folder is someone else's.
        const bool relative = QDir::isRelativePath(fileName);
        // With directory /r/ and "m.lmd", /r/m.lmd is tried first, and only then m.lmd against the
        // current folder.
        if (relative && !fileName.isEmpty() && !directory.isEmpty() && QFileInfo(directory + fileName).isFile())
            found = directory + fileName;
        else if (!fileName.isEmpty() && QFileInfo(fileName).isFile())
            found = QFileInfo(fileName).absoluteFilePath();
        // A name from another machine or an older file: its file part, in the
        // report's folder and then the program's data folders.
        const QString filePart = LegacyFileName(fileName);
        QStringList dirs;
        if (!directory.isEmpty())
            dirs << directory;
        dirs << DataSearchDirs();
        // The search stops at the first folder that yields the file; the report's folder is tried
        // before the data search folders.
        for (qsizetype i = 0; found.isEmpty() && !filePart.isEmpty() && i < dirs.size(); ++i)
            found = FindFileInDir(ExtractFileDir(IncludeTrailingPathDelimiter(dirs[i])), filePart);
        if (!found.isEmpty())
            loaded = LoadDataModuleFile(module, found);
    } catch (const Exception& e) {
        // A load error is shown rather than thrown, so the caller only sees false.
        Ui().ShowMessage(e.Message());
        loaded = false;
    }
    if (!loaded) {
        // No empty module is left behind to shadow a later load.
        module->Free();
        module = nullptr;
    }
    return loaded;
}

}  // namespace lum
