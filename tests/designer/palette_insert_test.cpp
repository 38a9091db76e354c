// Inserting from the component bar with the mouse: every class of every
// palette page arrives where the band was clicked with its class's size and
// shows on the report; a band takes its laid-out place at once.
#include "design_input_fixture.h"

#include "designer/palette_registry.h"
#include "designer/register_designer.h"
#include "engine/printables/printable.h"

#include <QApplication>
#include <QImage>

namespace lum::test {
namespace {

class PaletteInsertTest : public DesignInputTest {
protected:
    void SetUp() override
    {
        DesignInputTest::SetUp();
        // Registers the designer's classes so that the palette pages and class lookups below can
        // find them.
        RegisterDesigner();
    }

    // Arms the class and clicks the control at (x, y); the new component.
    TComponent* InsertAt(const TMetaClass* meta, int x, int y, const TControl* on = nullptr)
    {
        // With no control given, the click goes to the detail band.
        on = on ? on : detail_;
        // Takes a snapshot of the components so the new one can be told apart afterwards.
        const std::vector<TComponent*> before = design_->ComponentList();
        main_->insertClass = meta;
        Press(At(on, x, y));
        Release(At(on, x, y));
        // Lets the queued events from the click run, so the insert has happened before the list is
        // searched.
        QApplication::processEvents();
        // Returns the first component not in the snapshot, or null when the click made nothing.
        for (TComponent* c : design_->ComponentList())
            if (std::find(before.begin(), before.end(), c) == before.end())
                return c;
        return nullptr;
    }
};

TEST_F(PaletteInsertTest, EveryPrintableArrivesWithItsClassSizeAndShows)
{
    detail_->SetHeight(200);
    int printables = 0;
    for (int page = 0; page < LumComponentPageCount(); ++page) {
        for (int i = 0; i < LumComponentCount(page); ++i) {
            const QString className = LumComponentClassName(page, i);
            const TMetaClass* meta = FindLumComponentClass(className);
            ASSERT_NE(meta, nullptr) << className.toStdString();
            // Only printable controls are checked here; other palette classes are skipped.
            if (!meta->InheritsFrom(TQRPrintable::StaticClass()))
                continue;
            SCOPED_TRACE(className.toStdString());
            ++printables;
            // The report as painted before the insert, kept to compare against.
            const QImage empty = Surface()->grab().toImage();
            TComponent* made = InsertAt(meta, 300, 12);
            auto* control = dynamic_cast<TQRPrintable*>(made);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->Parent(), detail_);
            EXPECT_EQ(control->Left(), 300);
            EXPECT_EQ(control->Top(), 12);
            EXPECT_GT(control->Width(), 0) << "a control of no width can be neither seen nor clicked";
            EXPECT_GT(control->Height(), 0);
            // It paints something of its own where it stands (handles aside).
            design_->HideHandles();
            QApplication::processEvents();
            const QImage shown = Surface()->grab().toImage();
            const QRect area = host_->AreaOf(control, static_cast<TControlSurface*>(Surface()));
            int changed = 0;
            // Counts pixels inside the control's area that differ from the empty report; at least
            // one must differ.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    changed += shown.pixel(x, y) != empty.pixel(x, y);
            EXPECT_GT(changed, 0) << "nothing of it shows on the report";
            // Frees the control and clears the selection so the next class starts from the same
            // empty report.
            control->Free();
            design_->SelList().Clear();
        }
    }
    // At least ten printable classes must have been found and checked.
    EXPECT_GE(printables, 10) << "the Controls page at least";
}

TEST_F(PaletteInsertTest, ABandTakesItsLaidOutPlaceAtOnce)
{
    struct Case {
        const char* className;
        bool onTheBand;  // else on the report below the bands
    } cases[] = {{"TQRBand", false}, {"TQRChildBand", false}, {"TQRGroup", true}, {"TQRSubDetail", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // Group and sub-detail are clicked on the detail band at (300, 12); plain and child bands
        // are clicked on the report at (300, 600), below the bands.
        TComponent* made = c.onTheBand ? InsertAt(FindLumComponentClass(QLatin1String(c.className)), 300, 12)
                                       : InsertAt(FindLumComponentClass(QLatin1String(c.className)), 300, 600, report_);
        auto* band = dynamic_cast<TQRCustomBand*>(made);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->Parent(), report_) << "a band belongs to the report";
        EXPECT_EQ(band->ParentReport(), report_);
        const TRect placed = band->BoundsRect();
        EXPECT_EQ(band->Left(), detail_->Left()) << "at the left margin like the other bands, not where clicked";
        report_->LayoutBands();
        // Running the layout again must not move the band, so it was already laid out when it was
        // inserted.
        EXPECT_EQ(band->BoundsRect(), placed) << "where the report's layout puts it";
        band->Free();
    }
}

}  // namespace
}  // namespace lum::test
