/*
 * Builds the input fixture's scene and drives it. SetUp saves the shared designer settings and
 * fixes them: keep-in-parent on, grid off, grid 10. It then shows a design form with a detail band
 * and two design-mode labels, and TearDown frees it all and restores the saved settings. The mouse
 * helpers send press, move and release to the widget that shows the report, at points that At
 * computes from a control's area on that surface. Keys go to the form host, and Selected reads the
 * selection list back as names.
 */
#include "design_input_fixture.h"

#include "framework/controls/scroll_box.h"
#include "framework/core/application.h"

#include <QApplication>
#include <QTest>

namespace lum::test {

TComponent* TInputMainForm::DropPaletteComponent(TComponent* owner, TWinControl* parent, int x, int y)
{
    // Every call is recorded, even one with nothing armed, so tests can check the owner, parent
    // and point the designer asked for.
    drops.emplace_back(owner, parent, x, y);
    const TMetaClass* meta = insertClass;
    // Disarmed before anything else happens, so a second drop inserts nothing unless a test arms
    // the palette again.
    insertClass = nullptr;
    if (!meta)
        return nullptr;
    auto* control = dynamic_cast<TControl*>(meta->Create(owner));
    // A class whose instance is not a TControl gives null, as an unarmed palette does.
    if (!control)
        return nullptr;
    // As the main window does: the class's own size at the point.
    control->SetParent(parent);
    // Only the position comes from the drop: a label dropped at (310, 12) keeps the width and
    // height its constructor gave it.
    control->SetBounds(x, y, control->Width(), control->Height());
    return control;
}

void DesignInputTest::SetUp()
{
    DesignerTest::SetUp();
    TDesignSettings& s = DesignSettings();
    // The settings outlive this test, so their current values are kept for TearDown to put back.
    keepInParent_ = s.KeepInParent();
    gridOn_ = s.GridOn();
    gridX_ = s.GridX();
    gridY_ = s.GridY();
    s.SetKeepInParent(true);
    s.SetGridOn(false);
    s.SetGridX(10);
    s.SetGridY(10);
    // A fixed 1280x1024 screen at 96 pixels per inch keeps pixel positions and the unit
    // conversions in hints the same on every run.
    Ui().SetScreen({1280, 1024}, 96);

    main_ = new TInputMainForm;
    main_->AddListener(&listener_);
    design_ = new TfrmLumDesign(Application());
    design_->SetName(QStringLiteral("frmDesign"));
    // AddLabel places labels under form_ and on band_, so pointing these at the design form and
    // its detail band puts Label's labels there.
    form_ = design_;
    report_ = design_->Report();
    detail_ = new TQRBand(design_);
    detail_->SetName(QStringLiteral("Detail"));
    detail_->SetParent(report_);
    detail_->SetBandType(rbDetail);
    band_ = detail_;
    a_ = Label(QStringLiteral("First"), 40, 10, 100, 20);
    b_ = Label(QStringLiteral("Second"), 200, 10, 80, 20);
    design_->SetBounds(0, 0, 1000, 800);
    host_ = TFormHost::For(design_);
    design_->Show();
    design_->SetActive(true);
    // Events are processed so the show and the activation settle; the notes are cleared
    // afterwards, so tests see only notes caused by their own input.
    QApplication::processEvents();
    listener_.notes.clear();
}

void DesignInputTest::TearDown()
{
    if (design_)
        design_->Free();
    // The listener is removed before the main window is shut down and deleted.
    main_->RemoveListener(&listener_);
    main_->Shutdown();
    delete main_;
    // Deferred events run before the settings go back and the base fixture frees the application.
    QApplication::processEvents();
    TDesignSettings& s = DesignSettings();
    s.SetKeepInParent(keepInParent_);
    s.SetGridOn(gridOn_);
    s.SetGridX(gridX_);
    s.SetGridY(gridY_);
    DesignerTest::TearDown();
}

TQRLabel* DesignInputTest::Label(const QString& name, int left, int top, int width, int height)
{
    TQRLabel* label = AddLabel(name, left, top, width, height);
    // AddLabel leaves the label out of design mode; the designer takes mouse input only on
    // designing controls.
    label->SetDesigning(true);
    return label;
}

QWidget* DesignInputTest::Surface() const
{
    // The report owner's scroll-box view receives input when it exists; otherwise the host widget
    // itself does.
    TScrollBoxView* view = host_->ViewOf(design_->ReportOwner());
    return view ? static_cast<QWidget*>(view->Surface()) : static_cast<QWidget*>(host_);
}

QPoint DesignInputTest::At(const TControl* control, int x, int y) const
{
    auto* surface = static_cast<TControlSurface*>(Surface());
    // A control whose area on the surface starts at (50, 30) gives (60, 35) for x 10, y 5.
    return host_->AreaOf(control, surface).topLeft() + QPoint(x, y);
}

void DesignInputTest::Press(QPoint p, Qt::KeyboardModifiers mods, Qt::MouseButton button)
{
    QTest::mousePress(Surface(), button, mods, p);
}

void DesignInputTest::MoveTo(QPoint p, Qt::KeyboardModifiers mods)
{
    // Built by hand so that the held-buttons state shows the left button exactly while the
    // designer has a press, which lets it treat the moves as a drag.
    QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(Surface()->mapToGlobal(p)), Qt::NoButton,
                  Designer().Pressed() ? Qt::LeftButton : Qt::NoButton, mods);
    QApplication::sendEvent(Surface(), &e);
}

void DesignInputTest::Release(QPoint p, Qt::KeyboardModifiers mods, Qt::MouseButton button)
{
    QTest::mouseRelease(Surface(), button, mods, p);
}

void DesignInputTest::Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods)
{
    Press(from, mods);
    QPoint p = from;
    // Each axis steps by at most 2 and stops on its target: from (0,0) to (5,1) the moves go to
    // (2,1), (4,1) and (5,1). A zero-length drag sends no move.
    while (p != to) {
        p.rx() += std::clamp(to.x() - p.x(), -2, 2);
        p.ry() += std::clamp(to.y() - p.y(), -2, 2);
        MoveTo(p, mods);
    }
    Release(to, mods);
}

void DesignInputTest::Key(Qt::Key key, Qt::KeyboardModifiers mods) { QTest::keyClick(host_, key, mods); }

std::vector<QString> DesignInputTest::Selected() const
{
    std::vector<QString> names;
    const TLumSelList& list = design_->SelList();
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.Controls(i) ? list.Controls(i)->Name() : QStringLiteral("(gone)"));
    return names;
}

}  // namespace lum::test
