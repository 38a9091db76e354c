// TReportSetup: what the report setup dialog edits, without its widgets: a
// report's paper, orientation, unit, margins, columns, font, character set,
// frame, first-header and last-footer options and label flag, held as the
// dialog shows them (lengths as texts in the shown unit). One instance made
// at start-up holds the defaults for new reports ("DefReport"); others are
// made per report and applied back on OK.
#pragma once

#include "engine/model/units.h"
#include "framework/core/colors.h"

#include <QString>
#include <QStringList>

namespace lum {

class TQReport;
class TSettingsStore;

class TReportSetup {
public:
    static constexpr int kHelpContext = 1032;
    static constexpr int kCaptionStartUp = 33430;
    static constexpr int kCaptionReport = 33124;
    static constexpr int kCustomPaper = 27;
    // The length texts, in the order the unit change converts them.
    enum TLength { lnWidth, lnLength, lnTop, lnBottom, lnLeft, lnRight, lnSpace, kLengthCount };
    static bool IsHorizontal(TLength field) { return field == lnWidth || field >= lnLeft; }

    // startUp: the defaults for new reports (needs initialisation until its
    // first show).
    explicit TReportSetup(bool startUp = false);

    // The lists the dialog offers.
    static QStringList PaperNames();    // the 28 display texts, engine order
    static QStringList Orientations();  // sorted
    static QStringList UnitNames();     // "MM", "Inches", "Pixels", "Characters", "Native"
    static QStringList FontSizes();
    // The printer's font families (the screen's without a printer), sorted.
    static QStringList FontNames();
    static QStringList CharSets();

    bool IsStartUp() const { return startUp_; }
    bool NeedsInitialisation() const { return needsInit_; }
    TQReport* Report() const { return report_; }
    QString Caption() const;
    bool CancelVisible() const { return !startUp_; }

    int paperIndex = 9;  // A4
    QString orientation = QStringLiteral("Portrait");
    QString lengths[kLengthCount];
    int columns = 1;
    QString fontName = QStringLiteral("Arial");
    QString fontSize = QStringLiteral("10");
    bool frameTop = false;
    bool frameBottom = false;
    bool frameLeft = false;
    bool frameRight = false;
    TColor frameColor = clBlack;
    int frameWidth = 1;
    bool firstHeader = true;
    bool lastFooter = true;
    bool labelReport = false;

    int UnitIndex() const { return unitIndex_; }
    // Selects a unit without converting (loading, initialisation).
    void SelectUnit(int index);
    // The user chose another unit: the seven lengths are converted from the
    // shown unit and reformatted.
    void ChangeUnit(int index);

    const QString& CharSet() const { return charSet_; }
    // Stores at once: DefCharSet for the start-up instance, the report's
    // font for a report's instance. An unknown identifier changes nothing.
    bool SetCharSet(const QString& ident);

    // Stores report and loads the values from it.
    void SetReport(TQReport* report);
    void LoadFromReport(TQReport* report);
    // Writes the values into report (new reports, the wizard, OK).
    void ApplyToReport(TQReport* report);
    // Why OK may not apply the values (the field named), empty when it may.
    QString Refusal() const;

    // "DefReport" of store (the program's store when null).
    void LoadDefaults(TSettingsStore* store = nullptr);
    void SaveDefaults(TSettingsStore* store = nullptr) const;
    // "MM", the defaults, the start-up caption; until the first show.
    void Initialise();
    // The dialog is shown: the start-up instance initialises a last time.
    void Shown();
    bool WasShown() const { return shown_; }

    // The numeric edits' rule: digits, backspace and the decimal separator.
    static bool NumericKeyAccepted(QChar key);
    // "##0.00" for a non-empty text; raises the conversion error for a text
    // that is not a number.
    static QString Reformat(const QString& text);

private:
    double FromText(const QString& text) const;
    double ToNative(TLength field, int unit, double value) const;
    double FromNative(TLength field, int unit, double value) const;

    bool startUp_;
    bool needsInit_;
    bool shown_ = false;
    TQReport* report_ = nullptr;
    int unitIndex_ = 0;
    QString charSet_;
};

// The start-up instance while the program has one (else nullptr).
TReportSetup* StartUpReportSetup();
void SetStartUpReportSetup(TReportSetup* setup);

}  // namespace lum
