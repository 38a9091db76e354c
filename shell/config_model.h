// What the configuration dialog edits, without its widgets: the designer's
// and the runs' options, the grid and the character set of new reports. The
// dialog shows the values as they are when it opens; the character set is
// stored as soon as it is chosen, the rest only by OK.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace lum {

class TConfigModel {
public:
    static constexpr int kHelpContext = 1029;

    // The values of ProgramSettings() now. setStayOnTop switches the main
    // window when OK changes AutoHide (may be empty).
    explicit TConfigModel(std::function<void(bool)> setStayOnTop = {});

    bool autoHide;
    bool keepInParent;
    bool showBandNames;
    bool gridOn;
    bool setUpPreview;
    bool setupPrint;
    int gridX;
    int gridY;

    // Every character-set identifier the framework knows, in its order.
    static QStringList CharSets();
    const QString& CharSet() const { return charSet_; }
    // Stores DefCharSet at once, also when the dialog is cancelled later; an
    // identifier the framework does not know changes nothing (false).
    bool SetCharSet(const QString& ident);

    // OK: AutoHide first, with the main window switched when it changed,
    // then the other values (the grid clamped to what the store accepts).
    void Apply();

private:
    std::function<void(bool)> setStayOnTop_;
    QString charSet_;
};

}  // namespace lum
