/*
 * Saves data modules as the text form of their component stream, reads them back, and resolves a
 * module link from a stored name. Saving goes from SaveDataModule (or TrySaveDataModule, which
 * forces a new name) into SaveDataModuleFile, which clears the changed bit, converts the module
 * inside a TOwnershipScope and writes through the atomic backup path. Loading reads the text tree,
 * refuses a clashing module name and rolls the module back on any std::exception.
 */
#include "document/data_module.h"

#include "document/file_backup.h"
#include "document/lum_reader.h"
#include "framework/core/application.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/component_writer.h"
#include "framework/streams/text_form.h"
#include "framework/system/ui_services.h"

#include <QFileInfo>

namespace lum {

// The link's only streamed property is DmName, so a stored link holds the module's name and
// reading it back goes through SetDmName.
LUM_REGISTER(TLumDataModule)

LUM_REGISTER(TLumDataModuleLink, Prop("DmName", &Self::DmName, &Self::SetDmName))

TOwnershipSwapHook DataModuleOwnershipHook;

// Calling an empty std::function would throw std::bad_function_call, so writes work without any
// hook installed.
void CallOwnershipHook(bool toModule)
{
    if (DataModuleOwnershipHook)
        DataModuleOwnershipHook(toModule);
}

TOwnershipScope::~TOwnershipScope()
{
    // The destructor may run while the write's exception unwinds; letting a second exception out
    // there would end the program.
    try {
        CallOwnershipHook(false);
    } catch (...) {
        // Giving the components back must not hide the write's own outcome.
    }
}

// ---- TLumDataModule

TLumDataModule::TLumDataModule(TComponent* owner) : TComponent(owner) {}

// Only a request for this module itself is answered; a component with a parent is streamed through
// that parent instead.
void TLumDataModule::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    if (root != this)
        return;
    const std::vector<TComponent*> owned = ComponentList();
    for (TComponent* c : owned)
        if (!c->HasParent())
            proc(c);
}

// ---- TLumDataModuleLink

TLumDataModuleLink::TLumDataModuleLink(TComponent* owner) : TComponent(owner) {}

QString TLumDataModuleLink::DmName() const
{
    const TLumDataModule* module = DataModule();
    return module ? module->Name() : QString();
}

void TLumDataModuleLink::SetDmName(const QString& name)
{
    // Matches case-insensitively, so a stored "sales" finds a module named "Sales"; an empty name
    // or null container finds nothing, which ends in the error below.
    auto find = [&name](const TComponent* in) -> TLumDataModule* {
        if (!in || name.isEmpty())
            return nullptr;
        for (TComponent* c : in->ComponentList())
            if (auto* module = dynamic_cast<TLumDataModule*>(c);
                module && c->Name().compare(name, Qt::CaseInsensitive) == 0)
                return module;
        return nullptr;
    };
    // The application is searched first, so its module wins over a same-named one owned by the
    // link's owner.
    TLumDataModule* module = find(Application());
    if (!module)
        module = find(Owner());
    if (!module)
        throw EDataModuleError(QStringLiteral("Datamodule %1 not found in memory").arg(name));
    SetDataModule(module);
}

// ---- files

bool SaveDataModuleFile(TLumDataModule* module)
{
    if (!module || module->FileName().isEmpty())
        return false;
    // Kept so a failed write restores the changed bit; a tag of 0x13 is written as 0x03 and goes
    // back to 0x13 on failure.
    const int tag = module->Tag();
    try {
        // The scope ends, and the hook runs with false, before the catch below restores the tag.
        TOwnershipScope ownership;
        module->SetTag(tag & ~kTagChanged);
        const QByteArray text = ComponentToText(module);
        SaveFileAtomically(module->FileName(), text);
    } catch (...) {
        module->SetTag(tag);
        throw;
    }
    return true;
}

bool SaveDataModule(TLumDataModule* module)
{
    if (!module)
        return false;
    if (module->FileName().isEmpty()) {
        TFileDialogOptions options;
        options.defaultExt = QStringLiteral("LMD");
        options.filter = QStringLiteral("Lumeno DataModule|*.LMD");
        options.overwritePrompt = true;
        const TFileDialogResult chosen = Ui().SaveFileDialog(options);
        if (!chosen.accepted || chosen.fileName.isEmpty())
            return false;
        module->SetFileName(chosen.fileName);
    }
    return SaveDataModuleFile(module);
}

bool TrySaveDataModule(TLumDataModule* module)
{
    if (!module)
        return false;
    // Clearing the name makes SaveDataModule show the dialog; the old name returns on a throw or
    // when saving gives false.
    const QString previous = module->FileName();
    module->SetFileName(QString());
    bool saved = false;
    try {
        saved = SaveDataModule(module);
    } catch (...) {
        module->SetFileName(previous);
        throw;
    }
    if (!saved)
        module->SetFileName(previous);
    return saved;
}

bool LoadDataModuleFile(TLumDataModule* module, const QString& fileName)
{
    if (!module || fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    TReadRollback rollback(module);
    try {
        TMemoryStream file;
        file.LoadFromFile(fileName);
        const TStreamObject tree = ReadTextForm(file);
        // Reloading into the same module passes; only another component holding the name is
        // refused.
        if (!tree.name.isEmpty()) {
            const TComponent* holder = FindAppComponent(tree.name);
            if (holder && holder != module)
                throw EDataModuleError(QStringLiteral("DataModule with same name already loaded : %1").arg(tree.name));
        }
        TLumReader reader;
        reader.ReadRootTree(tree, module);
        // Set only once the whole tree has been read, so a failed load keeps the module's earlier
        // file name.
        module->SetFileName(fileName);
        TSkippedOnLoad::Report(reader, QFileInfo(fileName).fileName());
        return true;
    } catch (const std::exception& e) {
        rollback.Restore();
        ShowException(e);
    }
    return false;
}

}  // namespace lum
