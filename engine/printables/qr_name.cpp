#include "engine/printables/qr_name.h"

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

void TQRName::FollowParent()
{
    TWinControl* band = Parent();
    if (!band || IsDestroying())
        return;
    SetCaption(band->Name());
    SetBounds(kNameOffset, kNameOffset, Width(), Height());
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
    canvas.SetFont(&font);
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(0, 0, DisplayText());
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
    for (int i = 0; i < band->ControlCount(); ++i)
        if (auto* name = dynamic_cast<TQRName*>(band->Controls(i)))
            name->FollowParent();
}

}  // namespace lum
