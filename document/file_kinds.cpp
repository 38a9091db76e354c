/*
 * Maps extensions to file kinds through one fixed table and builds the open dialog's filter. The
 * filter's descriptions live in a function-local array that a language change partly overwrites,
 * and the default report extension lives in the program settings.
 */
#include "document/file_kinds.h"

#include "document/program_settings.h"

#include <QStringList>

#include <array>

namespace lum {

namespace {

struct TKindEntry {
    const char* ext;
    TLumFileKind kind;
};

// FileKindExt returns the first entry of a kind; each kind appears once.
constexpr std::array<TKindEntry, 7> kKinds = {{
    {"LMT", fkReportText},
    {"LMR", fkReportBinary},
    {"LMD", fkDataModule},
    {"QRP", fkPreview},
    {"QR", fkQrEditor},
    {"DFM", fkFormFile},
    {"LFD", fkLfd},
}};

// Indices 0 and 1 are replaced by SetFileKindDescriptions; the other three stay as built.
std::array<QString, 5>& Descriptions()
{
    static std::array<QString, 5> texts = {
        QStringLiteral("Lumeno Report"),    QStringLiteral("Lumeno Datamodule"), QStringLiteral("QReport Preview"),
        QStringLiteral("QR Editor Report"), QStringLiteral("Form file"),
    };
    return texts;
}

// {fkReportText, fkReportBinary} gives "*.LMT;*.LMR".
QString Patterns(std::initializer_list<TLumFileKind> kinds)
{
    QStringList patterns;
    for (TLumFileKind k : kinds)
        patterns << QStringLiteral("*.") + FileKindExt(k);
    return patterns.join(QLatin1Char(';'));
}

}  // namespace

TLumFileKind FileKindOfExt(const QString& ext)
{
    // ".lmr" and "lmr" both become "LMR" and give fkReportBinary.
    const QString bare = ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext;
    // Longer texts are no extension of ours; the chosen name's extension is
    // looked at in its first ten characters only.
    const QString key = bare.left(10).toUpper();
    for (const TKindEntry& e : kKinds)
        if (key == QLatin1String(e.ext))
            return e.kind;
    return fkNone;
}

TLumFileKind FileKindOfName(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot must follow the last slash: "a/b.lmd" gives fkDataModule, while "dir.v2/report" and a
    // name without any dot give fkNone.
    if (dot <= slash)
        return fkNone;
    return FileKindOfExt(fileName.mid(dot + 1));
}

QString FileKindExt(TLumFileKind kind)
{
    for (const TKindEntry& e : kKinds)
        if (e.kind == kind)
            return QLatin1String(e.ext);
    return {};
}

QString FileKindDescription(int index)
{
    // An index outside 0..4 gives an empty text.
    if (index < 0 || index >= static_cast<int>(Descriptions().size()))
        return {};
    return Descriptions()[static_cast<size_t>(index)];
}

void SetFileKindDescriptions(const QString& report, const QString& dataModule)
{
    Descriptions()[0] = report;
    Descriptions()[1] = dataModule;
}

QString OpenDialogFilter()
{
    const auto& d = Descriptions();
    // The combined label names only the first four kinds, matching the five patterns beside it;
    // DFM is offered only in its own pair, and LFD in none.
    const QString all =
        d[0] + QStringLiteral(" / ") + d[1] + QStringLiteral(" / ") + d[2] + QStringLiteral(" / ") + d[3];
    const QStringList parts = {
        all,  Patterns({fkReportText, fkReportBinary, fkDataModule, fkPreview, fkQrEditor}),
        d[0], Patterns({fkReportText, fkReportBinary}),
        d[1], Patterns({fkDataModule}),
        d[2], Patterns({fkPreview}),
        d[3], Patterns({fkQrEditor}),
        d[4], Patterns({fkFormFile}),
    };
    // Descriptions and patterns alternate, each pair being a label and its patterns.
    return parts.join(QLatin1Char('|'));
}

QString DefaultReportExt() { return ProgramSettings().defaultReportExt; }

void SetDefaultReportExt(const QString& ext) { ProgramSettings().defaultReportExt = ext; }

}  // namespace lum
