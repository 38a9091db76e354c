// Running qrlumeno-render as its own process, and reading what it wrote: the
// text the pages of a saved report carry.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lum::e2e {

struct TToolRun {
    int exitCode = -1;
    bool crashed = false;
    QString stdOut;
    QString stdErr;
};

// The tool with arguments, in the C locale (so numbers and dates print the
// same everywhere), with the per-user folders of the test program.
TToolRun RunTool(const QStringList& arguments, const QString& workingDir = QString());
// The same for the program qrlumeno, with no display and no platform named.
TToolRun RunProgram(const QStringList& arguments, const QString& workingDir = QString());

QString SamplePath(const QString& name);
// The sample reports that list rows (file names, sorted): every sample but
// those that lay out a page.
QStringList ListSampleReports();
QString SampleDatabase();
QString ExpectedPath(const QString& name);
// Set LUM_E2E_UPDATE=1 to write the expected files from what the tool makes.
bool UpdatingExpected();
// Expects actual to equal the expected file of that name byte for byte;
// with LUM_E2E_UPDATE=1 writes actual as that file first.
void ExpectMatchesExpectedFile(const QByteArray& actual, const QString& expectedName);

// "page 1" and then the text of each text record in drawing order, one line
// each, for every page of a saved report; ends with "pages N".
QString SavedReportText(const QString& fileName);
// The strings of the text records of one page's metafile bytes.
QStringList MetafileTexts(const QByteArray& emf);

// As SavedReportText, with the drawing records among the texts, in drawing
// order: "[line x1,y1 x2,y2]", "[rectangle l,t,r,b]", "[ellipse l,t,r,b]",
// "[bitmap l,t,r,b picture WxH]", "[clip l,t,r,b]" and fills that are not
// white, "[fill l,t,r,b #RRGGBB]" (device pixels of the stored page).
QString SavedReportSummary(const QString& fileName);

// The rows of CSV text (quoted or bare cells, doubled quotes, line breaks
// inside quotes, CRLF or LF row ends).
QList<QStringList> CsvRows(const QString& text);

}  // namespace lum::e2e
