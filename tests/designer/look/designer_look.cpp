// The designer's widgets and grab handles as a user sees them: the component
// bar (wide and narrow), buttons, a drop-down, a value edit with its up-down,
// and a report on a design form whose labels can be selected (Shift adds)
// and resized by their handles.
#include "designer/register_designer.h"
#include "designer/sel_list.h"
#include "designer/ui/drop_down.h"
#include "designer/ui/lum_button.h"
#include "designer/ui/val_edit.h"
#include "designer/ui/vcl_bar.h"
#include "document/report_form.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/qr_name.h"
#include "engine/printables/text_controls.h"
#include "framework/controls/win_control.h"
#include "framework/core/application.h"
#include "shell/ui/desktop_start_up.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lum {
namespace {

// Just enough of a designer to select and resize with the handles.
class TLookDesigner : public TDesignHook {
public:
    // Takes every mouse message, so the form's controls never act on clicks themselves; other
    // messages return false and go on as usual.
    bool IsDesignMsg(TControl* control, TMessage& m) override
    {
        if (!IsMouseMessage(m.Msg))
            return false;
        // Positions are taken in root client coordinates, so handles on any band are compared in
        // one frame.
        TWinControl* root = control->Root();
        const TPoint p = root->ScreenToClient(m.ScreenPos);
        if (m.Msg == WM_LBUTTONDOWN) {
            // A press on a handle that accepts starts a resize; any other press selects the
            // clicked control.
            if (TGrabHandle* h = selection.HandleAt(p, root); h && h->BeginResize(p, root)) {
                resizing = h;
            } else {
                // Without Shift the selection is replaced; with Shift the control is added to it.
                if (!m.Shift.Contains(ssShift))
                    selection.Clear();
                selection.Add(control);
                selection.Show();
            }
        } else if (m.Msg == WM_MOUSEMOVE && resizing) {
            resizing->MoveResize(p);
        } else if (m.Msg == WM_LBUTTONUP && resizing) {
            // Release ends the resize and drops the handle, so later moves do nothing.
            resizing->EndResize();
            resizing = nullptr;
        }
        return true;
    }
    // The overlay and the cursor both come from the selection, so handles are drawn and hovered
    // where the selection puts them.
    void PaintOverlay(TCanvas& canvas, TWinControl* root) override { selection.PaintOverlay(canvas, root); }
    TCursor CursorAt(TWinControl* root, TPoint p) override { return selection.CursorAt(p, root); }

    TLumSelList selection;
    // Set by a press on a handle and cleared on release; null means no resize is in progress.
    TGrabHandle* resizing = nullptr;
};

// Lays widgets left to right with no margins; the trailing stretch keeps them at their own size on
// the left.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return row;
}

}  // namespace
}  // namespace lum

int main(int argc, char** argv)
{
    using namespace lum;
    QApplication app(argc, argv);
    StartUpDesktop();
    RegisterDesigner();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Designer widgets"));
    auto* layout = new QVBoxLayout(&window);

    auto* bar = new QTabWidget(&window);
    bar->setObjectName(QStringLiteral("bar"));
    // The wide bar shows its first page at full width, 64 high.
    BuildComponentBar(bar);
    bar->setFixedHeight(64);
    layout->addWidget(bar);
    auto* narrow = new QTabWidget(&window);
    BuildComponentBar(narrow);
    // The narrow copy opens its second page in a box only 190 wide.
    narrow->setCurrentIndex(1);
    narrow->setFixedSize(190, 64);
    // A page with a gap and a separator between its groups, scrolled once.
    auto* grouped = new TLumVCLBar;
    grouped->setFixedSize(260, 28);
    // Each button's image is the palette image of the component class it names.
    for (const char* name : {"TQRBand", "TQRChildBand"})
        grouped->AddButton(QLatin1String(name))->SetImageIndex(GetLumComponentInfo(QLatin1String(name)).imageIndex);
    grouped->AddGap();
    grouped->AddSeparator();
    grouped->AddGap();
    for (const char* name : {"TQRLabel", "TQRDBText", "TQRExpr", "TQRSysData", "TQRMemo"})
        grouped->AddButton(QLatin1String(name))->SetImageIndex(GetLumComponentInfo(QLatin1String(name)).imageIndex);
    grouped->ScrollRight();
    layout->addWidget(Row(&window, {narrow, grouped}));

    auto* colour = new TLumButton;
    colour->setFixedSize(60, 40);
    colour->SetText(QStringLiteral("Colour"));
    // The colour button shows its pen colour, red, as well as its text, drawn raised since flat is
    // off.
    colour->SetShowColor(true);
    colour->SetPenColor(clRed);
    colour->SetFlat(false);
    auto* image = new TLumButton;
    image->setFixedSize(28, 28);
    image->SetImages(&LumPaletteImages());
    image->SetImageIndex(GetLumComponentInfo(QStringLiteral("TQRLabel")).imageIndex);
    image->setObjectName(QStringLiteral("imageButton"));
    auto* dropDown = new TDropDown;
    dropDown->setObjectName(QStringLiteral("dropDown"));
    dropDown->setFixedSize(140, 19);
    dropDown->SetLines(true);
    // Items are given in the drop-down's text form, in two groups each opened by a '-' entry;
    // index 1 selects the first entry after the Sans heading.
    dropDown->SetItems({QStringLiteral("-Sans"), QStringLiteral("Arial|arial"), QStringLiteral("Verdana|verdana"),
                        QStringLiteral("-Serif"), QStringLiteral("Times New Roman|times"),
                        QStringLiteral("Georgia|georgia")});
    dropDown->SetItemIndex(1);
    // One box holds the edit and its up-down, so both sit together in the row.
    auto* valueBox = new QWidget;
    valueBox->setFixedSize(130, 24);
    auto* value = new TLumValEdit(valueBox);
    value->setObjectName(QStringLiteral("value"));
    value->setGeometry(0, 0, 90, 22);
    value->SetMinValue(1);
    value->SetMaxValue(10);
    value->SetValue(25);
    // The up-down is a child of the same box and is handed to the edit.
    value->SetUpDown(new TLumUpDown(valueBox));
    layout->addWidget(Row(&window, {colour, image, dropDown, valueBox}));
    layout->addWidget(new QLabel(QStringLiteral("Click labels on the report (Shift adds); drag a handle to resize.")));
    window.resize(640, 260);
    window.move(0, 0);
    window.show();

    // A report on a design form: a title band with its name label and two labels.
    auto* form = new TLumReportForm(Application());
    form->SetName(QStringLiteral("frmLook"));
    form->SetCaption(QStringLiteral("Report under design"));
    // The form is placed 300 down, below the 260-high widget window at the top left, so the two do
    // not overlap.
    form->SetBounds(0, 300, 640, 360);
    auto* report = new TQReport(form);
    report->SetName(QStringLiteral("QReport1"));
    // The form owns every component, while parents set where each is drawn: the report on the
    // form, bands on the report, labels on bands.
    report->SetParent(form);
    // Labels are owned by the form but parented to a band, so left and top are taken within that
    // band.
    auto add = [&](TQRCustomBand* band, const QString& name, int left, int top) {
        auto* label = new TQRLabel(form);
        label->SetName(name);
        label->SetParent(band);
        label->SetCaption(name);
        label->SetLeft(left);
        label->SetTop(top);
        return label;
    };
    auto* title = new TQRBand(form);
    title->SetName(QStringLiteral("TitleBand"));
    title->SetParent(report);
    title->SetBandType(rbTitle);
    title->SetColor(static_cast<TColor>(0x800000));
    auto* titleName = new TQRName(form);
    titleName->SetParent(title);
    auto* detail = new TQRBand(form);
    detail->SetName(QStringLiteral("DetailBand"));
    detail->SetParent(report);
    detail->SetBandType(rbDetail);
    detail->SetColor(static_cast<TColor>(0xA0FFFF));
    auto* detailName = new TQRName(form);
    detailName->SetParent(detail);
    add(title, QStringLiteral("Heading"), 120, 14);
    add(detail, QStringLiteral("Customer"), 40, 24);
    TQRLabel* city = add(detail, QStringLiteral("City"), 220, 24);
    // Only City carries kLockMove in its Tag; the other labels keep theirs unset.
    city->SetTag(kLockMove);

    // The designer lives on main's stack, so it is detached from the form before main returns and
    // no pointer to it is left behind.
    TLookDesigner designer;
    form->SetDesigning(true);
    form->SetDesigner(&designer);
    form->ShowForm();
    const int rc = app.exec();
    form->SetDesigner(nullptr);
    return rc;
}
