// Registry access in the two shapes the program uses, both on the per-user
// settings store: TRegistry (open a key, read and write its values) and
// TRegIniFile (a base key whose sub-keys are sections and values idents).
#pragma once

#include "framework/system/settings_store.h"

#include <cstdint>

namespace lum {

class TStrings;

using HKEY = uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;

// Only HKEY_CURRENT_USER is backed by the store; a key under another root
// never opens (file associations are desktop entries, not keys).
class TRegistry {
public:
    explicit TRegistry(TSettingsStore* store = nullptr);
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return rootKey_; }
    void SetRootKey(HKEY root);  // closes the open key
    // The open key's path below the root; empty when none is open.
    const QString& CurrentPath() const { return currentPath_; }
    bool HasCurrentKey() const { return open_; }

    // A key starting with "\" is taken from the root, any other from the open
    // key. False when it does not exist (and may not be created).
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool CreateKey(const QString& key);
    bool DeleteKey(const QString& key);  // with its sub-keys
    bool KeyExists(const QString& key) const;

    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);
    bool HasSubKeys() const;
    void GetKeyNames(TStrings& list) const;
    void GetValueNames(TStrings& list) const;

    // Empty for a missing value.
    QString ReadString(const QString& name) const;
    // ERegistryException for a missing value or one that is not an integer.
    int ReadInteger(const QString& name) const;
    bool ReadBool(const QString& name) const;
    // ERegistryException without an open writable key.
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, int value);
    void WriteBool(const QString& name, bool value);

private:
    bool Backed() const { return rootKey_ == HKEY_CURRENT_USER; }
    QString Resolve(const QString& key) const;
    void CheckWritable(const QString& name) const;

    TSettingsStore* store_;
    HKEY rootKey_ = HKEY_CURRENT_USER;
    QString currentPath_;
    bool open_ = false;
    bool readOnly_ = false;
};

class TRegIniFile {
public:
    // fileName is the base key below HKEY_CURRENT_USER; it is created with the
    // first write.
    explicit TRegIniFile(const QString& fileName, TSettingsStore* store = nullptr);

    const QString& FileName() const { return fileName_; }

    // A section is a sub-key path of the base key ("Config\VCLBar"); the empty
    // section is the base key itself.
    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    int ReadInteger(const QString& section, const QString& ident, int def) const;
    bool ReadBool(const QString& section, const QString& ident, bool def) const;
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    void ReadSection(const QString& section, TStrings& idents) const;       // value names
    void ReadSections(TStrings& sections) const;                             // sub-keys of the base
    void ReadSectionValues(const QString& section, TStrings& lines) const;  // "ident=value"
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& ident);

    TSettingsStore& Store() const { return *store_; }

private:
    QString Path(const QString& section) const;

    TSettingsStore* store_;
    QString fileName_;
};

}  // namespace lum
