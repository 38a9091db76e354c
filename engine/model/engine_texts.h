// The texts the engine's windows show (the preview), numbered in the
// program's text numbering so that a language file translates them with
// the rest. The document layer answers them through its translation and
// tells of a change of language; unset, they are the built-in English ones.
#pragma once

#include <QString>

#include <functional>
#include <span>

namespace lum {

// The report engine's own name and version, as the about box shows them.
inline constexpr char kQREngineName[] = "QReport Lumeno report engine";
inline constexpr char kQREngineVersion[] = "5.0";

// The preview window: a command's caption is text n, its hint text n + 1.
inline constexpr int kTextPreviewTitle = 33900;
inline constexpr int kTextZoomFit = 33901;
inline constexpr int kTextZoom100 = 33903;
inline constexpr int kTextZoomToWidth = 33905;
inline constexpr int kTextFirstPage = 33907;
inline constexpr int kTextPreviousPage = 33909;
inline constexpr int kTextNextPage = 33911;
inline constexpr int kTextLastPage = 33913;
inline constexpr int kTextPrintSetup = 33915;
inline constexpr int kTextPrint = 33917;
inline constexpr int kTextSaveReport = 33919;
inline constexpr int kTextLoadReport = 33921;
inline constexpr int kTextPreviewClose = 33923;
inline constexpr int kTextPage = 33924;    // "Page"
inline constexpr int kTextPageOf = 33925;  // "of"
inline constexpr int kTextSaveReportTitle = 33926;
inline constexpr int kTextLoadReportTitle = 33927;
inline constexpr int kTextFileDoesNotExist = 33928;
inline constexpr int kTextSavedTo = 33929;  // "Saved to", then the file

// One numbered text of a table sorted by number, and the text of a number
// in such a table (empty when it has none).
struct TNumberedText {
    int id;
    const char16_t* text;
};
QString FindNumberedText(std::span<const TNumberedText> table, int id);

// The built-in English text of an engine number; empty for another number.
QString QRBuiltinText(int id);
// The text in force of an engine number.
QString QRText(int id);

// Where the texts come from: null for the built-in ones.
using TQRTextLookup = std::function<QString(int id)>;
TQRTextLookup& QRTextLookup();

// Windows that show engine texts put them again on a change; the number
// removes the listener.
int AddQRTextsListener(std::function<void()> listener);
void RemoveQRTextsListener(int number);
void QRTextsChanged();

}  // namespace lum
