/*
 * Holds an INI file as a list of parsed lines, each keeping its raw text and, for section headers
 * and key=value entries, a name and a value. Reads search this list. Each write or delete first
 * reloads the file, edits the list and saves every line back atomically, so comments, blanks and
 * unparsed text survive unchanged. Names compare case-insensitively, and Blocks returns every
 * occurrence of a section, so a repeated section reads as one. A file above the size limit is read
 * only in part and then refuses to be saved.
 */
#include "framework/system/ini_file.h"

#include "framework/core/atomic_file.h"
#include "framework/core/cp1252.h"
#include "framework/core/strings.h"
#include "framework/system/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lum {

namespace {

// Beyond this a file is read only in part, and never written back, so that
// what could not be read is not lost.
constexpr qint64 kMaxIniBytes = 16 * 1024 * 1024;

bool Same(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

bool HasLineBreak(const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); }

}  // namespace

TIniFile::TIniFile(QString fileName) : fileName_(std::move(fileName)) { Load(); }

void TIniFile::Reload() { Load(); }

void TIniFile::Load()
{
    lines_.clear();
    truncated_ = false;
    // LF is the default; a single CRLF anywhere switches the file to CRLF. Save writes every line
    // with that break, so a file with mixed breaks comes back all CRLF.
    lineBreak_ = QStringLiteral("\n");
    QFile f(fileName_);
    // A missing or unreadable file leaves an empty list, and a later write creates it.
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes;
    if (f.size() > kMaxIniBytes) {
        bytes = f.read(kMaxIniBytes);
        truncated_ = true;
    } else {
        bytes = f.readAll();
    }
    if (bytes.contains("\r\n"))
        lineBreak_ = QStringLiteral("\r\n");
    const QString text = DecodeTextBytes(bytes);
    QStringList raw = text.split(u'\n');
    // "a=1\n" splits into "a=1" and "", and the empty piece is dropped so Save does not add a
    // blank line.
    if (!raw.isEmpty() && raw.back().isEmpty())
        raw.removeLast();  // the break after the last line
    lines_.reserve(raw.size());
    for (QString& r : raw) {
        // The split was on LF only, so a CRLF line still ends in CR here.
        if (r.endsWith(u'\r'))
            r.chop(1);
        Line line;
        line.raw = r;
        const QString t = r.trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            line.kind = Line::kSection;
            // The text is cut at the first ']': "[Main] ;x" gives "Main". An unclosed "[Main"
            // takes the rest of the line, so it also gives "Main".
            line.name = t.mid(1, close > 0 ? close - 1 : -1).trimmed();
        } else if (!t.startsWith(u';')) {
            const qsizetype eq = t.indexOf(u'=');
            // A line starting with ';', or with no '=' after its first character (such as "=x"),
            // is not an entry and is kept only as raw text.
            if (eq > 0) {
                line.kind = Line::kEntry;
                line.name = t.left(eq).trimmed();
                line.value = t.mid(eq + 1).trimmed();
                if (line.name.isEmpty())
                    line.kind = Line::kOther;
            }
        }
        lines_.push_back(std::move(line));
    }
}

void TIniFile::Save()
{
    // Saving would write back only the part that was read and lose the rest of the file.
    if (truncated_)
        throw EIniFileException(QStringLiteral("%1 is too large to be written").arg(fileName_));
    const QString folder = QFileInfo(fileName_).absolutePath();
    if (!QDir().mkpath(folder))
        throw EIniFileException(QStringLiteral("Cannot create the folder %1").arg(folder));
    QString text;
    for (const Line& line : lines_)
        text += line.raw + lineBreak_;
    // The file is always written as UTF-8, whatever encoding DecodeTextBytes read it in.
    const QByteArray bytes = text.toUtf8();
    try {
        WriteFileAtomically(fileName_, bytes);
    } catch (const Exception& e) {
        throw EIniFileException(e.Message());
    }
}

// Each pair runs from the line after a matching header to the next header or the end. For lines
// "[A]", "x=1", "[B]", "[a]", "y=2", Blocks("A") gives (1,2) and (4,5).
std::vector<std::pair<size_t, size_t>> TIniFile::Blocks(const QString& section) const
{
    std::vector<std::pair<size_t, size_t>> blocks;
    const QString name = section.trimmed();
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Line::kSection || !Same(lines_[i].name, name))
            continue;
        size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != Line::kSection)
            ++end;
        blocks.emplace_back(i + 1, end);
    }
    return blocks;
}

std::optional<QString> TIniFile::Find(const QString& section, const QString& ident) const
{
    const QString key = ident.trimmed();
    // A section written twice reads as one; the first line of a key wins.
    for (const auto& [begin, end] : Blocks(section))
        for (size_t i = begin; i < end; ++i)
            if (lines_[i].kind == Line::kEntry && Same(lines_[i].name, key))
                return lines_[i].value;
    return std::nullopt;
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const
{
    return Find(section, ident).value_or(def);
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int def) const
{
    const auto v = Find(section, ident);
    // A value that is present but cannot be parsed also yields def.
    return v ? ParseSettingInteger(*v).value_or(def) : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool def) const
{
    const auto v = Find(section, ident);
    return v ? ParseSettingBool(*v).value_or(def) : def;
}

void TIniFile::CheckSection(const QString& section)
{
    // A ']' would end the header early, and a line break would split it, so the name would not
    // read back as written.
    if (section.trimmed().isEmpty() || section.contains(u']') || HasLineBreak(section))
        throw EIniFileException(QStringLiteral("Invalid section name '%1'").arg(section));
}

void TIniFile::CheckIdent(const QString& ident)
{
    const QString t = ident.trimmed();
    // Each rejected form would load back differently: '=' splits the key, a leading '[' reads as a
    // header, and a leading ';' reads as a comment.
    if (t.isEmpty() || ident.contains(u'=') || HasLineBreak(ident) || t.startsWith(u'[') || t.startsWith(u';'))
        throw EIniFileException(QStringLiteral("Invalid key name '%1'").arg(ident));
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    CheckSection(section);
    CheckIdent(ident);
    if (HasLineBreak(value))
        throw EIniFileException(QStringLiteral("A value of %1 holds a line break").arg(ident));
    // Edits apply to the file as it is on disk now, so changes made since construction are kept
    // rather than overwritten.
    Load();  // start from the file as it is now
    const QString key = ident.trimmed();
    const auto blocks = Blocks(section);
    Line entry;
    entry.kind = Line::kEntry;
    entry.name = key;
    entry.value = value.trimmed();
    // The raw line keeps the untrimmed value while the value field is trimmed, the same as Load
    // would produce.
    entry.raw = key + u'=' + value;
    if (blocks.empty()) {
        // A new section is set off by a blank line, unless the file is empty or already ends with
        // a blank line.
        if (!lines_.empty() && !lines_.back().raw.trimmed().isEmpty())
            lines_.push_back({});
        Line header;
        header.kind = Line::kSection;
        header.name = section.trimmed();
        header.raw = u'[' + header.name + u']';
        lines_.push_back(header);
        lines_.push_back(entry);
        Save();
        return;
    }
    // This replaces the first matching entry across all occurrences, the one Find returns; later
    // duplicates stay as they are.
    for (const auto& [begin, end] : blocks) {
        for (size_t i = begin; i < end; ++i) {
            if (lines_[i].kind == Line::kEntry && Same(lines_[i].name, key)) {
                entry.name = lines_[i].name;  // the file keeps its own spelling
                entry.raw = entry.name + u'=' + value;
                lines_[i] = entry;
                Save();
                return;
            }
        }
    }
    // A new key goes after the section's last entry, before trailing blanks.
    size_t at = blocks.front().first;
    for (size_t i = blocks.front().first; i < blocks.front().second; ++i)
        if (lines_[i].kind == Line::kEntry)
            at = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), entry);
    Save();
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const { return !Blocks(section).empty(); }

bool TIniFile::ValueExists(const QString& section, const QString& ident) const
{
    return Find(section, ident).has_value();
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    // The first spelling seen is kept, so "[Main]" followed by "[MAIN]" lists "Main" once.
    for (const Line& line : lines_) {
        if (line.kind != Line::kSection)
            continue;
        bool seen = false;
        for (const QString& n : names)
            seen = seen || Same(n, line.name);
        if (!seen)
            names << line.name;
    }
    return names;
}

QStringList TIniFile::Idents(const QString& section) const
{
    QStringList names;
    for (const auto& [begin, end] : Blocks(section)) {
        for (size_t i = begin; i < end; ++i) {
            if (lines_[i].kind != Line::kEntry)
                continue;
            bool seen = false;
            for (const QString& n : names)
                seen = seen || Same(n, lines_[i].name);
            if (!seen)
                names << lines_[i].name;
        }
    }
    return names;
}

void TIniFile::ReadSections(TStrings& sections) const
{
    sections.Clear();
    sections.SetStringList(Sections());
}

void TIniFile::ReadSection(const QString& section, TStrings& idents) const
{
    idents.Clear();
    idents.SetStringList(Idents(section));
}

void TIniFile::ReadSectionValues(const QString& section, TStrings& lines) const
{
    lines.Clear();
    lines.BeginUpdate();
    for (const QString& ident : Idents(section))
        lines.Add(ident + u'=' + Find(section, ident).value_or(QString()));
    lines.EndUpdate();
}

void TIniFile::DeleteKey(const QString& section, const QString& ident)
{
    Load();
    const QString key = ident.trimmed();
    bool changed = false;
    const auto blocks = Blocks(section);
    // Blocks and lines are walked back to front, so erasing a line never shifts indexes still to
    // be visited. Every duplicate of the key goes, and nothing is saved when none matched.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        for (size_t i = it->second; i-- > it->first;) {
            if (lines_[i].kind == Line::kEntry && Same(lines_[i].name, key)) {
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    if (changed)
        Save();
}

void TIniFile::EraseSection(const QString& section)
{
    Load();
    const auto blocks = Blocks(section);
    if (blocks.empty())
        return;
    // Each occurrence is erased from its header through its last line, comments and blanks
    // included, back to front for the same reason.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(it->first - 1),
                     lines_.begin() + static_cast<std::ptrdiff_t>(it->second));
    Save();
}

}  // namespace lum
