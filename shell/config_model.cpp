/*
 * Holds a copy of the program settings for the configuration dialog. The constructor takes a
 * snapshot of them. SetCharSet writes the character set through at once. Apply copies the rest
 * back on OK and calls the stay-on-top callback only when AutoHide changed.
 */
#include "shell/config_model.h"

#include "document/program_settings.h"
#include "framework/core/colors.h"
#include "framework/core/type_info.h"

#include <algorithm>

namespace lum {

TConfigModel::TConfigModel(std::function<void(bool)> setStayOnTop) : setStayOnTop_(std::move(setStayOnTop))
{
    const TProgramSettings& p = ProgramSettings();
    autoHide = p.autoHide;
    keepInParent = p.keepInParent;
    showBandNames = p.showBandNames;
    gridOn = p.gridOn;
    setUpPreview = p.run.setUpPreview;
    setupPrint = p.run.setupPrint;
    gridX = p.gridX;
    gridY = p.gridY;
    charSet_ = p.defCharSet;
}

QStringList TConfigModel::CharSets()
{
    QStringList names;
    for (const TIdentMapEntry& e : CharsetIdents())
        names << QLatin1String(e.name);
    return names;
}

bool TConfigModel::SetCharSet(const QString& ident)
{
    int32_t value = 0;
    QString canonical;
    // The value is converted and then named again, so the table's own spelling is stored even when
    // IdentToInt accepted another one. An unknown name returns before charSet_ or the settings
    // change.
    if (!IdentToInt(ident, value, CharsetIdents()) || !IntToIdent(value, canonical, CharsetIdents()))
        return false;
    charSet_ = canonical;
    ProgramSettings().defCharSet = canonical;
    return true;
}

void TConfigModel::Apply()
{
    TProgramSettings& p = ProgramSettings();
    if (autoHide != p.autoHide) {
        p.autoHide = autoHide;
        if (setStayOnTop_)
            setStayOnTop_(autoHide);
    }
    p.keepInParent = keepInParent;
    p.gridOn = gridOn;
    // Out-of-range input is clamped rather than refused, so a negative gridX is stored as 0.
    p.gridX = std::clamp(gridX, 0, kMaxGridSize);
    p.gridY = std::clamp(gridY, 0, kMaxGridSize);
    p.showBandNames = showBandNames;
    p.run.setUpPreview = setUpPreview;
    p.run.setupPrint = setupPrint;
}

}  // namespace lum
