// TQRName: the label a band carries on the design surface with the band's
// name. Report files hold it, so it streams like any label, but it is no
// printable: the generator never prints it and no export sees it. It lies
// behind the band's controls and grows with the report's zoom.
#pragma once

#include "framework/controls/label.h"

namespace lum {

class TQRName : public TLabel {
    LUM_OBJECT(TQRName, TLabel)
public:
    explicit TQRName(TComponent* owner);

    // Takes its place in the band's corner and the band's name. Called when
    // parented, loaded and when the band is renamed, never while painting,
    // so what a save writes does not depend on a window.
    void FollowParent();

    void SetParent(TWinControl* parent) override;
    void Loaded() override;
    // Written at the band's zoom, up to the first control in its way.
    void Paint(TCanvas& canvas) override;

private:
    int Zoom() const;
};

// The colour the name is written in on a band of background colour:
// by how many of red, green and blue are 150 or more, 0 white, 1 silver,
// 2 or 3 black. System colours are resolved first.
TColor QRNameColorFor(TColor background);

// Every TQRName among the band's children follows the band again.
void QRNamesFollowParent(TWinControl* band);

}  // namespace lum
