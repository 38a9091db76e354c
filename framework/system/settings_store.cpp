/*
 * Keeps per-user settings in a text file of bracketed key sections and name=value lines, read
 * lazily into a map keyed by case-folded key path. Each change is applied to that map at once and
 * also queued as an operation, so reads see it before it reaches the disk. A write takes a
 * cross-process lock, rereads the file, replays the queued operations onto it, renders the result
 * and replaces the file atomically, and only then empties the queue. BeginUpdate/EndUpdate defer
 * writing until the outermost update ends, and the destructor makes one last, longer attempt.
 */
#include "framework/system/settings_store.h"

#include "framework/core/atomic_file.h"
#include "framework/core/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lum {

namespace {

// A settings file beyond this is not a settings file; it is not read at all.
constexpr qint64 kMaxStoreBytes = 32 * 1024 * 1024;
// At the very end nothing comes later to take pending changes along.
constexpr int kFinalLockWaitMs = 60000;

// The lock that makes read-merge-write of the file one step across
// processes: an advisory lock on "<file>.lock", which the system drops with
// the process that held it, so a killed writer leaves no stale lock. It is
// polled briefly and often, so that among many writers none starves.
class TStoreLock {
public:
    // If the lock file cannot be opened, fd_ stays -1 and held_ false, so Held() reports false and
    // the caller keeps its changes pending. Any flock error other than "busy" or "interrupted"
    // gives up at once.
    TStoreLock(const QString& path, int waitMs)
    {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return;
        // With waitMs 0 exactly one attempt is made: the first refusal finds the deadline already
        // reached.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (unsigned turn = 1; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; ++turn) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
                // Closes the descriptor, so a lock that was not won leaves nothing open.
                Drop();
                return;
            }
            // 0.5 to 2.5 ms, varied so that waiting writers do not wake in step.
            std::this_thread::sleep_for(std::chrono::microseconds(500 + (turn * 7919u + unsigned(::getpid())) % 2000));
        }
        // Set only after flock succeeded; closing the descriptor in the destructor is what
        // releases it.
        held_ = true;
    }
    ~TStoreLock() { Drop(); }
    TStoreLock(const TStoreLock&) = delete;
    TStoreLock& operator=(const TStoreLock&) = delete;

    bool Held() const { return held_; }

private:
    // Can run twice (after a failed wait and again in the destructor): the second call sees fd_ -1
    // and only clears the flags.
    void Drop()
    {
        if (fd_ >= 0)
            ::close(fd_);  // releases the lock
        fd_ = -1;
        held_ = false;
    }
    int fd_ = -1;
    bool held_ = false;
};

// The case-folded form is the map key and the basis of every prefix comparison, so "Software\A"
// and "SOFTWARE\a" are one key.
QString Fold(const QString& s) { return s.toCaseFolded(); }

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Values are verbatim except when the plain form would not read back the same:
// line breaks, blanks at either end (the reader trims) or a leading quote.
QString EncodeValue(const QString& value)
{
    // Example: " x" is written as "\" x\"" so the trim on reading cannot eat the blank, and
    // "\"x\"" becomes "\"\\\"x\\\"\"". A quote inside, as in a"b, needs nothing because only a
    // leading quote starts the quoted form.
    const bool needsQuotes = value.contains(u'\n') || value.contains(u'\r')
        || (!value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()) || value.front() == u'"'));
    if (!needsQuotes)
        return value;
    QString out = QStringLiteral("\"");
    // Backslashes are escaped only inside the quoted form; a verbatim value keeps them as they
    // are, because DecodeValue unescapes only quoted text.
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    out += u'"';
    return out;
}

QString DecodeValue(const QString& raw)
{
    // Anything not both opening and closing with a quote, including a lone quote, is the value as
    // written.
    if (raw.size() < 2 || raw.front() != u'"' || raw.back() != u'"')
        return raw;
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 1; i + 1 < raw.size(); ++i) {
        QChar c = raw[i];
        if (c == u'\\' && i + 2 < raw.size()) {
            const QChar n = raw[++i];
            if (n == u'n') c = u'\n';
            else if (n == u'r') c = u'\r';
            else c = n;
        }
        out += c;
    }
    return out;
}

// These are the names ReadFile would misread: the name ends at the first "=", a leading "[" opens
// a section, a leading ";" is a comment, line breaks split the line and blanks at the ends are
// trimmed. An empty name passes.
void CheckValueName(const QString& name)
{
    const bool bad = name.contains(u'=') || name.contains(u'\n') || name.contains(u'\r')
        || (!name.isEmpty() && (IsBlank(name.front()) || IsBlank(name.back()) || name.front() == u'['
                                || name.front() == u';'));
    if (bad)
        throw ERegistryException(QStringLiteral("Invalid value name '%1'").arg(name));
}

}  // namespace

std::optional<int> ParseSettingInteger(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    // Rejects text like "+-5", "0x-5" or "- 5", where a second sign or a blank would otherwise
    // reach toULongLong.
    if (t.isEmpty() || !t.front().isLetterOrNumber())
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = t.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFull)  // "$FFFFFFFF" is -1, as 32-bit hex reads
        return static_cast<int>(static_cast<uint32_t>(magnitude));
    // Decimal and out-of-32-bit hex must fit an int: "-2147483648" passes, "2147483648" and
    // "$100000000" give nullopt, and "-$10" gives -16.
    if (negative ? magnitude > 2147483648ull : magnitude > 2147483647ull)
        return std::nullopt;
    // Negated as long long so that a magnitude of 2147483648 is representable before narrowing to
    // int.
    const long long v = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return static_cast<int>(v);
}

// Example: "TRUE" gives true, "$0" gives false, "-3" gives true, "yes" gives nullopt.
std::optional<bool> ParseSettingBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = ParseSettingInteger(t))
        return *n != 0;
    return std::nullopt;
}

TSettingsStore::TSettingsStore(QString filePath) : filePath_(std::move(filePath)) {}

// Tries only when operations are pending; failures are printed rather than thrown, because an
// exception leaving a destructor would end the program.
TSettingsStore::~TSettingsStore()
{
    if (ops_.empty())
        return;
    try {
        // Write returns false only when the lock was not won within the wait.
        if (Write(kFinalLockWaitMs))
            return;
        std::fprintf(stderr, "settings store %s stayed locked; %d changes were not written\n", qPrintable(filePath_),
                     static_cast<int>(ops_.size()));
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

// A function-local static, built on first call and destroyed at exit, which is when its destructor
// writes what is still pending.
TSettingsStore& TSettingsStore::Instance()
{
    static TSettingsStore store(DefaultPath());
    return store;
}

QString TSettingsStore::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/QReportLumeno/registry.ini");
}

// Empty parts are dropped, so "\A\\B\" becomes "A\B" and "" or "\" become the empty root path.
QString TSettingsStore::NormalizeKey(const QString& key)
{
    QStringList parts;
    for (const QString& part : key.split(u'\\', Qt::SkipEmptyParts)) {
        if (part.contains(u'\n') || part.contains(u'\r'))
            throw ERegistryException(QStringLiteral("Invalid key name '%1'").arg(part));
        parts << part;
    }
    return parts.join(u'\\');
}

TSettingsStore::KeyMap TSettingsStore::ReadFile(const QString& path)
{
    KeyMap keys;
    QFile f(path);
    // A missing or unreadable file reads as an empty store.
    if (!f.open(QIODevice::ReadOnly))
        return keys;
    if (f.size() > kMaxStoreBytes) {
        qWarning("settings store %s is too large; ignored", qPrintable(path));
        return keys;
    }
    const QString text = DecodeTextBytes(f.readAll());
    Key* current = nullptr;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();  // also drops the CR of CR LF
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            // The name runs to the last "]" on the line, or to the line's end when there is none:
            // "[A\B] x" and "[A\B" both name "A\B".
            const qsizetype close = line.lastIndexOf(u']');
            const QString name = line.mid(1, close > 0 ? close - 1 : -1).toString();
            QString canonical;
            // A name NormalizeKey rejects leaves canonical empty, so that section is skipped like
            // "[]".
            try {
                canonical = NormalizeKey(name);
            } catch (const ERegistryException&) {
            }
            if (canonical.isEmpty()) {  // "[]" names no key: its lines are skipped
                current = nullptr;
                continue;
            }
            // Sections whose paths differ only in case merge into one Key, keeping the first
            // spelling.
            Key& k = keys[Fold(canonical)];
            if (k.path.isEmpty())
                k.path = canonical;
            current = &k;
            continue;
        }
        // Only the first "=" separates, so a value may itself contain "=".
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq < 0)
            continue;  // a stray line of a damaged file: skipped
        const QString name = line.left(eq).trimmed().toString();
        const QString value = DecodeValue(line.mid(eq + 1).trimmed().toString());
        bool seen = false;
        for (const Entry& e : current->values)
            seen = seen || QString::compare(e.name, name, Qt::CaseInsensitive) == 0;
        if (!seen)  // the first of two equal names wins, as a lookup would find it
            current->values.push_back({name, value});
    }
    return keys;
}

// Called from const readers, hence the mutable members.
void TSettingsStore::EnsureLoaded() const
{
    if (loaded_)
        return;
    keys_ = ReadFile(filePath_);
    // Because queued operations are replayed here, a Reload that could not write still shows this
    // process's own changes.
    for (const Op& op : ops_)  // still pending after a Reload: ours win
        Apply(keys_, op);
    loaded_ = true;
}

const TSettingsStore::Key* TSettingsStore::FindKey(const QString& canonical) const
{
    EnsureLoaded();
    const auto it = keys_.find(Fold(canonical));
    return it == keys_.end() ? nullptr : &it->second;
}

// Works only on the map it is given: the same operation is applied to keys_ when recorded and
// again to a fresh read of the file at each write, so it must give the right result from whatever
// state it finds there.
void TSettingsStore::Apply(KeyMap& keys, const Op& op)
{
    const QString folded = Fold(op.key);
    switch (op.kind) {
    case Op::kCreateKey:
    case Op::kSet: {
        if (folded.isEmpty() && op.kind == Op::kCreateKey)
            return;  // the root always exists
        // Setting a value creates its key when missing.
        Key& k = keys[folded];
        if (k.path.isEmpty())
            k.path = op.key;
        if (op.kind == Op::kCreateKey)
            return;
        // A name matched regardless of case keeps its first spelling; only the value changes.
        for (Entry& e : k.values) {
            if (QString::compare(e.name, op.name, Qt::CaseInsensitive) == 0) {
                e.value = op.value;
                return;
            }
        }
        k.values.push_back({op.name, op.value});
        return;
    }
    case Op::kDeleteValue: {
        const auto it = keys.find(folded);
        // Deleting from a missing key does nothing, and a key left with no values stays.
        if (it == keys.end())
            return;
        auto& values = it->second.values;
        std::erase_if(values, [&](const Entry& e) { return QString::compare(e.name, op.name, Qt::CaseInsensitive) == 0; });
        return;
    }
    case Op::kDeleteKey: {
        if (folded.isEmpty()) {
            keys.clear();
            return;
        }
        keys.erase(folded);
        // The trailing backslash keeps "A\BC" when "A\B" is deleted; since the map is sorted, all
        // descendants follow lower_bound(prefix) in one run.
        const QString prefix = folded + u'\\';
        for (auto it = keys.lower_bound(prefix); it != keys.end() && it->first.startsWith(prefix);)
            it = keys.erase(it);
        return;
    }
    case Op::kMerge: {
        // Both callbacks work on the map being applied to and normalize their key, so write can
        // throw ERegistryException out of Apply; they hold references and are meant for use during
        // the call only.
        const TValueRead read = [&keys](const QString& key, const QString& name) -> std::optional<QString> {
            const auto it = keys.find(Fold(NormalizeKey(key)));
            if (it != keys.end())
                for (const Entry& e : it->second.values)
                    if (QString::compare(e.name, name, Qt::CaseInsensitive) == 0)
                        return e.value;
            return std::nullopt;
        };
        const TValueWrite write = [&keys](const QString& key, const QString& name, const QString& value) {
            CheckValueName(name);
            Apply(keys, {Op::kSet, NormalizeKey(key), name, value});
        };
        op.merge(read, write);
        return;
    }
    }
}

// Apply runs before queueing, so an operation that throws is not queued. The write's result is not
// checked: if the lock stays busy the operation simply remains pending.
void TSettingsStore::Record(Op op)
{
    EnsureLoaded();
    Apply(keys_, op);
    ops_.push_back(std::move(op));
    if (updateCount_ == 0)
        Flush();
}

bool TSettingsStore::KeyExists(const QString& key) const
{
    const QString canonical = NormalizeKey(key);
    // The root always exists.
    if (canonical.isEmpty())
        return true;
    EnsureLoaded();
    const QString folded = Fold(canonical);
    // A key with only descendants also exists: a file holding just [A\B] makes "A" exist.
    if (keys_.count(folded))
        return true;
    const QString prefix = folded + u'\\';
    const auto it = keys_.lower_bound(prefix);
    return it != keys_.end() && it->first.startsWith(prefix);
}

void TSettingsStore::CreateKey(const QString& key)
{
    const QString canonical = NormalizeKey(key);
    // Nothing is recorded, and nothing written, when the key already has a section.
    if (canonical.isEmpty() || FindKey(canonical))
        return;
    Record({Op::kCreateKey, canonical, {}, {}});
}

bool TSettingsStore::DeleteKey(const QString& key)
{
    const QString canonical = NormalizeKey(key);
    if (!KeyExists(canonical))
        return false;
    Record({Op::kDeleteKey, canonical, {}, {}});
    return true;
}

QStringList TSettingsStore::SubKeys(const QString& key) const
{
    const QString canonical = NormalizeKey(key);
    EnsureLoaded();
    // For the root the prefix is empty, so every key in the map is visited.
    const QString prefix = canonical.isEmpty() ? QString() : Fold(canonical) + u'\\';
    QStringList names;
    QString lastFolded;
    for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.startsWith(prefix); ++it) {
        const QString rest = it->second.path.mid(prefix.size());
        // The child is the first segment after the parent's path; consecutive keys with the same
        // folded child yield one name, in the first spelling met.
        const QString child = rest.section(u'\\', 0, 0);
        if (Fold(child) != lastFolded) {
            names << child;
            lastFolded = Fold(child);
        }
    }
    return names;
}

QStringList TSettingsStore::ValueNames(const QString& key) const
{
    QStringList names;
    if (const Key* k = FindKey(NormalizeKey(key)))
        for (const Entry& e : k->values)
            names << e.name;
    return names;
}

std::optional<QString> TSettingsStore::Value(const QString& key, const QString& name) const
{
    // The first value whose name matches regardless of case; nullopt when either the key or the
    // value is missing.
    if (const Key* k = FindKey(NormalizeKey(key)))
        for (const Entry& e : k->values)
            if (QString::compare(e.name, name, Qt::CaseInsensitive) == 0)
                return e.value;
    return std::nullopt;
}

bool TSettingsStore::ValueExists(const QString& key, const QString& name) const
{
    return Value(key, name).has_value();
}

void TSettingsStore::SetValue(const QString& key, const QString& name, const QString& value)
{
    CheckValueName(name);
    // Recorded, and written, even when the value equals the stored one.
    Record({Op::kSet, NormalizeKey(key), name, value});
}

bool TSettingsStore::DeleteValue(const QString& key, const QString& name)
{
    const QString canonical = NormalizeKey(key);
    // Nothing is recorded when the value is absent.
    if (!ValueExists(canonical, name))
        return false;
    Record({Op::kDeleteValue, canonical, name, {}});
    return true;
}

void TSettingsStore::Merge(TMergeChange change)
{
    // An empty function is ignored; a merge operation carries no key or name of its own.
    if (change)
        Record({Op::kMerge, {}, {}, {}, std::move(change)});
}

QString TSettingsStore::ReadString(const QString& key, const QString& name, const QString& def) const
{
    return Value(key, name).value_or(def);
}

int TSettingsStore::ReadInteger(const QString& key, const QString& name, int def) const
{
    const auto v = Value(key, name);
    if (!v)
        return def;
    // A missing value and an unparsable one, such as "12abc", both give def.
    return ParseSettingInteger(*v).value_or(def);
}

bool TSettingsStore::ReadBool(const QString& key, const QString& name, bool def) const
{
    const auto v = Value(key, name);
    if (!v)
        return def;
    return ParseSettingBool(*v).value_or(def);
}

void TSettingsStore::WriteInteger(const QString& key, const QString& name, int value)
{
    SetValue(key, name, QString::number(value));
}

void TSettingsStore::WriteBool(const QString& key, const QString& name, bool value)
{
    // Written as "1"/"0", which ParseSettingBool reads back.
    SetValue(key, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSettingsStore::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate finds the count at 0 and does nothing.
    if (updateCount_ > 0 && --updateCount_ == 0)
        Flush();
}

QByteArray TSettingsStore::Render() const
{
    QString out;
    // Sections appear in folded-path order, separated by a blank line; a key without values still
    // gets its header, so created keys are kept.
    for (const auto& [folded, key] : keys_) {
        if (!out.isEmpty())
            out += u'\n';
        out += u'[' + key.path + QStringLiteral("]\n");
        for (const Entry& e : key.values)
            out += e.name + u'=' + EncodeValue(e.value) + u'\n';
    }
    return out.toUtf8();
}

bool TSettingsStore::Flush() { return Write(lockWaitMs_); }

// With nothing pending, neither the folder nor the lock nor the file is touched.
bool TSettingsStore::Write(int lockWaitMs)
{
    if (ops_.empty())
        return true;
    const QFileInfo info(filePath_);
    // The folder is created before locking because the lock file lives beside the settings file.
    if (!QDir().mkpath(info.absolutePath()))
        throw ERegistryException(QStringLiteral("Cannot create the settings folder %1").arg(info.absolutePath()));

    TStoreLock lock(filePath_ + QStringLiteral(".lock"), lockWaitMs);
    if (!lock.Held())
        return false;  // pending: the next write, or the last, takes them along

    // Other processes may have written since we read: start from the file as
    // it is now and replay only our own changes on it.
    KeyMap merged = ReadFile(filePath_);
    for (const Op& op : ops_)
        Apply(merged, op);
    // Render reads keys_, so the merged map is swapped in first; on failure the swap back restores
    // the map as it was.
    std::swap(keys_, merged);
    const QByteArray bytes = Render();
    try {
        WriteFileAtomically(filePath_, bytes);
    } catch (const Exception& e) {
        std::swap(keys_, merged);
        throw ERegistryException(QStringLiteral("Cannot write the settings file %1: %2").arg(filePath_, e.Message()));
    }
    // Cleared only after the file was replaced; if a merge replay or the file write throws, the
    // queue stays for the next attempt.
    ops_.clear();
    return true;
}

void TSettingsStore::Reload()
{
    // If the lock stays busy, pending operations survive the reset and are replayed by
    // EnsureLoaded on the next read.
    Flush();
    loaded_ = false;
    keys_.clear();
}

}  // namespace lum
