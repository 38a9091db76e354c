// The per-user settings store that stands in for the current user's registry:
// one INI-like file with a section per key path ("Software\Haldorn\...") and
// name=value lines. Key paths and value names are matched without regard to
// case; values are kept verbatim.
#pragma once

#include "framework/core/exceptions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace lum {

LUM_EXCEPTION(ERegistryException, Exception);

class TSettingsStore {
public:
    // A store on the given file; nothing is read until first use.
    explicit TSettingsStore(QString filePath);
    // Writes what is still pending (an update left open, a write that found
    // the file busy or the disk full), so nothing set is lost at exit.
    ~TSettingsStore();
    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    // The one store of the process: $XDG_CONFIG_HOME/QReportLumeno/registry.ini.
    static TSettingsStore& Instance();
    static QString DefaultPath();

    const QString& FilePath() const { return filePath_; }

    // Key paths use "\" between names; a leading or doubled "\" is ignored.
    // A key exists when it was created or has a sub-key.
    bool KeyExists(const QString& key) const;
    void CreateKey(const QString& key);
    // Erases the key with its sub-keys; false when it did not exist.
    bool DeleteKey(const QString& key);
    // Names of the direct sub-keys and of the values, in the spelling first written.
    QStringList SubKeys(const QString& key) const;
    QStringList ValueNames(const QString& key) const;

    bool ValueExists(const QString& key, const QString& name) const;
    std::optional<QString> Value(const QString& key, const QString& name) const;
    // ERegistryException for a name the file cannot hold (line breaks, "=",
    // blanks at either end).
    void SetValue(const QString& key, const QString& name, const QString& value);
    bool DeleteValue(const QString& key, const QString& name);

    // A change worked out from the values as the file holds them when it is
    // written, under the lock (so what other processes wrote in between is
    // seen): read gives a value (nullopt when missing), write sets one. It
    // runs at once on what is in memory and again at every write while it is
    // pending, so it must give the same result when run twice.
    using TValueRead = std::function<std::optional<QString>(const QString& key, const QString& name)>;
    using TValueWrite = std::function<void(const QString& key, const QString& name, const QString& value)>;
    using TMergeChange = std::function<void(const TValueRead& read, const TValueWrite& write)>;
    void Merge(TMergeChange change);

    // Typed access with defaults for a missing or malformed value. Integers are
    // decimal (or "$"/"0x" hexadecimal) within 32 bits; Booleans are written 1/0
    // and read as 1/0/true/false or any integer.
    QString ReadString(const QString& key, const QString& name, const QString& def = {}) const;
    int ReadInteger(const QString& key, const QString& name, int def) const;
    bool ReadBool(const QString& key, const QString& name, bool def) const;
    void WriteString(const QString& key, const QString& name, const QString& value) { SetValue(key, name, value); }
    void WriteInteger(const QString& key, const QString& name, int value);
    void WriteBool(const QString& key, const QString& name, bool value);

    // Every change is written at once unless an update is open; EndUpdate of
    // the outermost update writes. A write merges with the file as it is now,
    // so what another process wrote to other keys stays. While other
    // processes hold the file longer than the lock wait, changes stay pending
    // (and are read back from memory) and go with the next write, or at the
    // latest when the store is destroyed. A write that fails (a full disk)
    // raises ERegistryException with the reason; the file stays as it was
    // and the changes stay pending.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // True when nothing is pending any more.
    bool Flush();
    // How long one write waits for other processes' writes to end (200 ms
    // by default: longer than a write takes, short enough that many busy
    // writers gather their changes instead of queueing one by one).
    void SetLockWait(int milliseconds) { lockWaitMs_ = milliseconds; }
    // Drops what is in memory and reads the file again (pending changes are
    // written first).
    void Reload();
    bool HasPendingChanges() const { return !ops_.empty(); }

    // Key path in canonical form ("A\B\C"); ERegistryException when a name in
    // it cannot be stored.
    static QString NormalizeKey(const QString& key);

private:
    struct Entry {
        QString name;
        QString value;
    };
    struct Key {
        QString path;  // spelling as first written
        std::vector<Entry> values;
    };
    using KeyMap = std::map<QString, Key>;  // by case-folded path

    struct Op {
        enum Kind { kSet, kDeleteValue, kCreateKey, kDeleteKey, kMerge } kind;
        QString key;
        QString name;
        QString value;
        TMergeChange merge = {};
    };

    void EnsureLoaded() const;
    static KeyMap ReadFile(const QString& path);
    static void Apply(KeyMap& keys, const Op& op);
    void Record(Op op);
    QByteArray Render() const;
    const Key* FindKey(const QString& canonical) const;

    bool Write(int lockWaitMs);

    QString filePath_;
    int lockWaitMs_ = 200;
    mutable bool loaded_ = false;
    mutable KeyMap keys_;
    std::vector<Op> ops_;
    int updateCount_ = 0;
};

// Value texts of the store, shared by the registry and INI readers.
std::optional<int> ParseSettingInteger(const QString& text);
std::optional<bool> ParseSettingBool(const QString& text);

}  // namespace lum
