// INI files with the profile rules the program's files were written for:
// sections and keys without regard to case, a line split at its first "=",
// keys and values trimmed and otherwise verbatim. Text is UTF-8 when valid,
// else code page 1252; every write goes to disk atomically and keeps the
// file's other lines, comments included.
#pragma once

#include "framework/core/exceptions.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lum {

class TStrings;

LUM_EXCEPTION(EIniFileException, Exception);

class TIniFile {
public:
    // Reads the file when it exists; a missing file is an empty one and is
    // created (with its folder) by the first write.
    explicit TIniFile(QString fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    // Decimal or "$"/"0x" hexadecimal within 32 bits; the default otherwise.
    int ReadInteger(const QString& section, const QString& ident, int def) const;
    // 1/0, any integer, or true/false; the default otherwise.
    bool ReadBool(const QString& section, const QString& ident, bool def) const;

    // EIniFileException for a name or value the file cannot hold (line breaks,
    // "=" in an ident, "]" in a section) or when the file cannot be written.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value);  // 1 / 0

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    void ReadSections(TStrings& sections) const;
    void ReadSection(const QString& section, TStrings& idents) const;
    void ReadSectionValues(const QString& section, TStrings& lines) const;  // "ident=value"
    QStringList Sections() const;
    QStringList Idents(const QString& section) const;

    void DeleteKey(const QString& section, const QString& ident);
    void EraseSection(const QString& section);

    // Reads the file again (another program may have changed it).
    void Reload();

private:
    struct Line {
        enum Kind { kOther, kSection, kEntry } kind = kOther;
        QString raw;
        QString name;   // section name or ident, trimmed
        QString value;  // entry value, trimmed
    };

    void Load();
    void Save();
    std::optional<QString> Find(const QString& section, const QString& ident) const;
    // [begin, end) of each block of lines under a header of this name.
    std::vector<std::pair<size_t, size_t>> Blocks(const QString& section) const;
    static void CheckSection(const QString& section);
    static void CheckIdent(const QString& ident);

    QString fileName_;
    std::vector<Line> lines_;
    QString lineBreak_ = QStringLiteral("\n");
    bool truncated_ = false;
};

}  // namespace lum
