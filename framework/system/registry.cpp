/*
 * Implements TRegistry and TRegIniFile on a TSettingsStore, the one passed in or
 * TSettingsStore::Instance() when it is null. TRegistry keeps one open key as a normalized path
 * plus open and read-only flags, and resolves relative key names against that path. Key calls
 * first check that the root is HKEY_CURRENT_USER; value calls need an open key, and only that root
 * can open one. Reads on a closed key return empty or throw, and writes go through CheckWritable,
 * so OpenKey (not OpenKeyReadOnly) must come before any write. TRegIniFile holds no open key: each
 * call joins the base key and the section into one path and hands it to the store.
 */
#include "framework/system/registry.h"

#include "framework/core/strings.h"

namespace lum {

// ---- TRegistry

TRegistry::TRegistry(TSettingsStore* store) : store_(store ? store : &TSettingsStore::Instance()) {}

void TRegistry::SetRootKey(HKEY root)
{
    // The open path belongs to the old root, and the value calls check only open_, so keeping it
    // would let them reach the store under a root that is not backed.
    CloseKey();
    rootKey_ = root;
}

QString TRegistry::Resolve(const QString& key) const
{
    // With currentPath_ "Software\App", the key "Cfg" becomes "Software\App\Cfg" before
    // normalizing, while "\Cfg" or any key with no key open goes to NormalizeKey unchanged.
    if (key.startsWith(u'\\') || !open_)
        return TSettingsStore::NormalizeKey(key);
    return TSettingsStore::NormalizeKey(currentPath_ + u'\\' + key);
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    // A failed open leaves the previously open key, and its read-only flag, as they were.
    if (!Backed())
        return false;
    const QString path = Resolve(key);
    if (!store_->KeyExists(path)) {
        if (!canCreate)
            return false;
        store_->CreateKey(path);
    }
    currentPath_ = path;
    open_ = true;
    // Reopening for writing clears a read-only flag left by an earlier OpenKeyReadOnly.
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key)
{
    if (!Backed())
        return false;
    const QString path = Resolve(key);
    if (!store_->KeyExists(path))
        return false;
    currentPath_ = path;
    open_ = true;
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey()
{
    currentPath_.clear();
    open_ = false;
    readOnly_ = false;
}

bool TRegistry::CreateKey(const QString& key)
{
    if (!Backed())
        return false;
    // The open key stays as it is, and the result is true whenever the root is backed, whatever
    // the store did.
    store_->CreateKey(Resolve(key));
    return true;
}

bool TRegistry::DeleteKey(const QString& key)
{
    if (!Backed())
        return false;
    const QString path = Resolve(key);
    if (path.isEmpty())
        return false;  // the root itself stays
    return store_->DeleteKey(path);
}

bool TRegistry::KeyExists(const QString& key) const
{
    return Backed() && store_->KeyExists(Resolve(key));
}

bool TRegistry::ValueExists(const QString& name) const
{
    return open_ && store_->ValueExists(currentPath_, name);
}

bool TRegistry::DeleteValue(const QString& name)
{
    // Unlike the other value calls, deleting on a closed or read-only key throws instead of
    // returning false.
    CheckWritable(name);
    return store_->DeleteValue(currentPath_, name);
}

bool TRegistry::HasSubKeys() const
{
    return open_ && !store_->SubKeys(currentPath_).isEmpty();
}

void TRegistry::GetKeyNames(TStrings& list) const
{
    list.Clear();
    if (open_)
        list.SetStringList(store_->SubKeys(currentPath_));
}

void TRegistry::GetValueNames(TStrings& list) const
{
    list.Clear();
    if (open_)
        list.SetStringList(store_->ValueNames(currentPath_));
}

QString TRegistry::ReadString(const QString& name) const
{
    if (!open_)
        return {};
    return store_->ReadString(currentPath_, name);
}

int TRegistry::ReadInteger(const QString& name) const
{
    // A closed key, a missing value and text that ParseSettingInteger rejects all become nullopt,
    // so all three raise the same error.
    const auto text = open_ ? store_->Value(currentPath_, name) : std::nullopt;
    const auto value = text ? ParseSettingInteger(*text) : std::nullopt;
    if (!value)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return *value;
}

bool TRegistry::ReadBool(const QString& name) const
{
    // Same path as ReadInteger: no key, no value or unparsable text throw alike.
    const auto text = open_ ? store_->Value(currentPath_, name) : std::nullopt;
    const auto value = text ? ParseSettingBool(*text) : std::nullopt;
    if (!value)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return *value;
}

void TRegistry::CheckWritable(const QString& name) const
{
    if (!open_ || readOnly_)
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    CheckWritable(name);
    store_->WriteString(currentPath_, name, value);
}

void TRegistry::WriteInteger(const QString& name, int value)
{
    CheckWritable(name);
    store_->WriteInteger(currentPath_, name, value);
}

void TRegistry::WriteBool(const QString& name, bool value)
{
    CheckWritable(name);
    store_->WriteBool(currentPath_, name, value);
}

// ---- TRegIniFile

TRegIniFile::TRegIniFile(const QString& fileName, TSettingsStore* store)
    : store_(store ? store : &TSettingsStore::Instance()), fileName_(TSettingsStore::NormalizeKey(fileName))
{
}

QString TRegIniFile::Path(const QString& section) const
{
    // With fileName_ "App" and section "Config\VCLBar", the store sees "App\Config\VCLBar"; the
    // empty section gives "App\", which EraseSection then compares against fileName_ to spot the
    // base key.
    return TSettingsStore::NormalizeKey(fileName_ + u'\\' + section);
}

QString TRegIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const
{
    return store_->ReadString(Path(section), ident, def);
}

int TRegIniFile::ReadInteger(const QString& section, const QString& ident, int def) const
{
    return store_->ReadInteger(Path(section), ident, def);
}

bool TRegIniFile::ReadBool(const QString& section, const QString& ident, bool def) const
{
    return store_->ReadBool(Path(section), ident, def);
}

void TRegIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    store_->WriteString(Path(section), ident, value);
}

void TRegIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    store_->WriteInteger(Path(section), ident, value);
}

void TRegIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    store_->WriteBool(Path(section), ident, value);
}

bool TRegIniFile::SectionExists(const QString& section) const
{
    return store_->KeyExists(Path(section));
}

bool TRegIniFile::ValueExists(const QString& section, const QString& ident) const
{
    return store_->ValueExists(Path(section), ident);
}

void TRegIniFile::ReadSection(const QString& section, TStrings& idents) const
{
    idents.Clear();
    idents.SetStringList(store_->ValueNames(Path(section)));
}

void TRegIniFile::ReadSections(TStrings& sections) const
{
    sections.Clear();
    sections.SetStringList(store_->SubKeys(fileName_));
}

void TRegIniFile::ReadSectionValues(const QString& section, TStrings& lines) const
{
    lines.Clear();
    const QString path = Path(section);
    lines.BeginUpdate();
    // Each line joins a value's name and its string, such as "Width=640", in the order ValueNames
    // gives.
    for (const QString& name : store_->ValueNames(path))
        lines.Add(name + u'=' + store_->ReadString(path, name));
    lines.EndUpdate();
}

void TRegIniFile::EraseSection(const QString& section)
{
    const QString path = Path(section);
    if (path.compare(fileName_, Qt::CaseInsensitive) == 0) {
        // The base key's own values go; its sub-keys are other sections.
        store_->BeginUpdate();
        for (const QString& name : store_->ValueNames(path))
            store_->DeleteValue(path, name);
        store_->EndUpdate();
        return;
    }
    // Any other section is removed by deleting its key path in the store.
    store_->DeleteKey(path);
}

void TRegIniFile::DeleteKey(const QString& section, const QString& ident)
{
    // Despite its name, this removes the single value ident from the section; the section key
    // itself stays.
    store_->DeleteValue(Path(section), ident);
}

}  // namespace lum
