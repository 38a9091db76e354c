#include "engine/printables/qr_name.h"

#include "engine/model/design_paint.h"
#include "engine/model/report.h"
#include "framework/controls/win_control.h"
#include "framework/graphics/canvas.h"

namespace lum {

LUM_REGISTER(TQRName)

namespace {

// Where the name sits in the band's top-left corner.
constexpr int kNameOffset = 4;

}  // namespace

TQRName::TQRName(TComponent* owner) : TLabel(owner)
{
    SetBounds(10, 10, Width(), Height());
    Font()->SetName(QStringLiteral("Arial"));
    Font()->SetSize(10);
    Font()->SetColor(clGray);
    SetTransparent(true);
}

int TQRName::Zoom() const
{
    const auto* panel = dynamic_cast<const TQRBasePanel*>(Parent());
    return panel ? panel->Zoom() : 100;
}

void TQRName::FollowParent()
{
    TWinControl* band = Parent();
    if (!band || IsDestroying())
        return;
    SetCaption(band->Name());
    // Its size is the text's at the report's zoom.
    TFont font;
    font.Assign(Font());
    QRZoomFont(font, Zoom());
    TMeasureCanvas canvas(ScreenPixelsPerInch(), ScreenPixelsPerInch());
    canvas.SetFont(&font);
    const QString text = DisplayText();
    SetBounds(kNameOffset, kNameOffset, canvas.TextWidth(text) + 1, canvas.TextHeight(QStringLiteral("Wg")));
    // Behind the band's controls: a control under the name is painted over
    // it and takes the clicks there.
    SendToBack();
}

void TQRName::SetParent(TWinControl* parent)
{
    TLabel::SetParent(parent);
    if (!IsLoading())
        FollowParent();
}

void TQRName::Loaded()
{
    TLabel::Loaded();
    FollowParent();
}

void TQRName::Paint(TCanvas& canvas)
{
    // Painted in a colour that reads on the band; the stored font keeps its own.
    TFont font;
    font.Assign(Font());
    font.SetColor(QRNameColorFor(Parent() ? Parent()->Color() : clWhite));
    QRZoomFont(font, Zoom());
    canvas.SetFont(&font);
    canvas.Brush()->SetStyle(bsClear);
    // Up to the first control it would run into, so the control reads.
    TRect free = ClientRect();
    if (const TWinControl* band = Parent()) {
        free = QRFreeNameRect(*band, BoundsRect(), this);
        free = free.Translated(-Left(), -Top());
    }
    if (free.IsEmpty())
        return;
    canvas.SaveDC();
    canvas.IntersectClipRect(free);
    canvas.TextOut(0, 0, DisplayText());
    canvas.RestoreDC();
}

TColor QRNameColorFor(TColor background)
{
    const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(background));
    int bright = 0;
    for (int shift : {0, 8, 16})
        if (((rgb >> shift) & 0xFF) >= 150)
            ++bright;
    if (bright == 0)
        return clWhite;
    return bright == 1 ? clSilver : clBlack;
}

void QRNamesFollowParent(TWinControl* band)
{
    if (!band)
        return;
    // Following moves a label to the back: the list is taken first.
    std::vector<TWeak<TQRName>> names;
    for (int i = 0; i < band->ControlCount(); ++i)
        if (auto* name = dynamic_cast<TQRName*>(band->Controls(i)))
            names.emplace_back(name);
    for (const TWeak<TQRName>& name : names)
        if (name)
            name->FollowParent();
}

}  // namespace lum
