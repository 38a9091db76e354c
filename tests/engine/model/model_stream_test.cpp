// Reports saved through the component streams and read back.
#include "engine/expr/environment.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"
#include "tests/engine/model/model_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::ModelTest;

// Keeps the original report in form_ and each read-back copy in a separate form, so the two can be
// compared side by side and links in the copy can be checked to point at the copy's own bands.
class ModelStreamTest : public ModelTest {
protected:
    // A report with every band kind, links and frames.
    void BuildFullReport()
    {
        // Units are switched to inches first, so the margin and column space below are taken as
        // inches: 0.75 in becomes 190.5 native and 0.125 in becomes 31.75, as the read-back checks
        // expect.
        report_->SetUnits(TQRUnit::Inches);
        TQRPage* page = report_->Page();
        // Orientation is set before the paper size, and the read-back expects a landscape Letter
        // page 2794 native wide, which is 279.4 mm.
        page->SetOrientation(poLandscape);
        page->SetPaperSize(TQRPaperSize::Letter);
        page->SetLeftMargin(0.75);
        page->SetColumnSpace(0.125);
        page->SetColumns(2);
        page->SetRuler(false);
        report_->SetReportTitle(QStringLiteral("Sales"));
        report_->Description()->Add(QStringLiteral("Monthly sales"));
        report_->SetOptions({Compression});
        report_->SetZoom(80);
        report_->Frame()->SetDrawTop(true);
        report_->Frame()->SetWidth(3);
        report_->Frame()->SetColor(clNavy);

        // One plain band of each listed type; GroupFooter1 is later made the group's footer and
        // Title1 is linked to Detail1.
        const std::pair<const char*, TQRBandType> kinds[] = {
            {"Title1", rbTitle},           {"PageHeader1", rbPageHeader}, {"ColumnHeader1", rbColumnHeader},
            {"Detail1", rbDetail},         {"PageFooter1", rbPageFooter}, {"Summary1", rbSummary},
            {"Overlay1", rbOverlay},       {"GroupFooter1", rbGroupFooter}};
        for (auto [name, kind] : kinds)
            AddBand(QString::fromLatin1(name), kind);
        auto* detail = static_cast<TQRBand*>(form_->FindComponent(QStringLiteral("Detail1")));
        // At 0.3 in the detail is 76.2 native high, the value the read-back checks.
        detail->Size()->SetHeight(0.3);
        detail->Frame()->SetDrawLeft(true);
        detail->Frame()->SetDrawBottom(true);
        detail->Frame()->SetStyle(psDash);
        detail->SetForceNewPage(true);
        auto* title = static_cast<TQRBand*>(form_->FindComponent(QStringLiteral("Title1")));
        // The link points at a band in the same form, so reading it back must bind it to the
        // copy's Detail1, not the original.
        title->SetLinkBand(detail);
        title->SetAlignToBottom(true);

        // TQRGroup and the other derived band types skip SetBandType in AddBand, so each keeps the
        // kind its own class gives it.
        auto* group = AddBand<TQRGroup>(QStringLiteral("Group1"));
        group->SetExpression(QStringLiteral("Customers.Region"));
        group->SetFooterBand(static_cast<TQRBand*>(form_->FindComponent(QStringLiteral("GroupFooter1"))));
        group->SetReprintOnNewPage(true);
        auto* child = AddBand<TQRChildBand>(QStringLiteral("Child1"));
        child->SetParentBand(detail);
        // At 0.55 in the child band is 139.7 native high.
        child->Size()->SetHeight(0.55);

        auto* sub = AddBand<TQRSubDetail>(QStringLiteral("Sub1"));
        // With a header turned on, the read-back expects the subdetail's HeaderBand to exist and
        // to be of type rbGroupHeader.
        sub->Bands()->SetHasHeader(true);
        sub->Bands()->SetHasFooter(true);
        sub->SetPrintBefore(true);
        auto* loop = AddBand<TQRLoopBand>(QStringLiteral("Loop1"));
        loop->SetPrintCount(5);
        loop->SetMaster(sub);
        auto* strings = AddBand<TQRStringsBand>(QStringLiteral("Lines1"));
        strings->Items()->SetCommaText(QStringLiteral("one,two"));
        // Both the loop band and the group take Sub1 as master, so the read-back can check that
        // each link survives.
        group->SetMaster(sub);
    }

    // Each call replaces copy_ with a fresh ownerless form, which drops the previous copy, and
    // fills it from either the binary or the text stream.
    TForm* ReadBack(const QByteArray& bytes, bool binary)
    {
        copy_.Reset(new TForm(nullptr));
        if (binary)
            ComponentFromBinary(bytes, copy_.Get());
        else
            ComponentFromText(bytes, copy_.Get());
        return copy_.Get();
    }

    TOwned<TForm> copy_;
};

// The text stream is taken once; each format's copy must write back exactly that text, which
// proves that nothing is lost or reordered in either direction.
TEST_F(ModelStreamTest, AFullReportReadsBackEqualFromTextAndBinary)
{
    BuildFullReport();
    const QByteArray text = ComponentToText(form_.Get());
    for (bool binary : {false, true}) {
        TForm* copy = ReadBack(binary ? ComponentToBinary(form_.Get()) : text, binary);
        EXPECT_EQ(QString::fromUtf8(ComponentToText(copy)), QString::fromUtf8(text)) << (binary ? "binary" : "text");

        // Every lookup below searches the copy, so a pointer equal to another copy component shows
        // that the link was rebound after loading.
        auto* report = dynamic_cast<TQReport*>(copy->FindComponent(QStringLiteral("Report1")));
        ASSERT_NE(report, nullptr);
        TQRPage* page = report->Page();
        EXPECT_EQ(report->Units(), TQRUnit::Inches);
        EXPECT_EQ(page->PaperSize(), TQRPaperSize::Letter);
        EXPECT_EQ(page->Orientation(), poLandscape);
        EXPECT_DOUBLE_EQ(page->Native(TQRPage::kWidth), 2794);
        EXPECT_DOUBLE_EQ(page->Native(TQRPage::kLeftMargin), 190.5);
        EXPECT_DOUBLE_EQ(page->Native(TQRPage::kColumnSpace), 31.75);
        EXPECT_EQ(page->Columns(), 2);
        EXPECT_FALSE(page->Ruler());
        EXPECT_EQ(report->Zoom(), 80);
        EXPECT_EQ(report->Options(), TQROptions{Compression});
        EXPECT_EQ(report->Description()->Text().trimmed(), QStringLiteral("Monthly sales"));
        EXPECT_TRUE(report->Frame()->DrawTop());
        EXPECT_EQ(report->Frame()->Width(), 3);
        EXPECT_EQ(report->Frame()->Color(), clNavy);

        auto* detail = dynamic_cast<TQRBand*>(copy->FindComponent(QStringLiteral("Detail1")));
        ASSERT_NE(detail, nullptr);
        EXPECT_DOUBLE_EQ(detail->Size()->NativeLength(), 76.2);
        EXPECT_EQ(detail->Frame()->Style(), psDash);
        EXPECT_TRUE(detail->Frame()->DrawLeft());
        EXPECT_TRUE(detail->ForceNewPage());
        auto* title = dynamic_cast<TQRBand*>(copy->FindComponent(QStringLiteral("Title1")));
        EXPECT_EQ(title->LinkBand(), detail);
        EXPECT_TRUE(title->AlignToBottom());
        auto* child = dynamic_cast<TQRChildBand*>(copy->FindComponent(QStringLiteral("Child1")));
        EXPECT_EQ(child->ParentBand(), detail);
        EXPECT_EQ(detail->ChildBand(), child);
        EXPECT_DOUBLE_EQ(child->Size()->NativeLength(), 139.7);
        auto* sub = dynamic_cast<TQRSubDetail*>(copy->FindComponent(QStringLiteral("Sub1")));
        ASSERT_NE(sub->HeaderBand(), nullptr);
        EXPECT_EQ(sub->HeaderBand()->BandType(), rbGroupHeader);
        EXPECT_TRUE(sub->PrintBefore());
        auto* group = dynamic_cast<TQRGroup*>(copy->FindComponent(QStringLiteral("Group1")));
        EXPECT_EQ(group->Master(), sub);
        EXPECT_EQ(group->Expression(), QStringLiteral("Customers.Region"));
        auto* loop = dynamic_cast<TQRLoopBand*>(copy->FindComponent(QStringLiteral("Loop1")));
        EXPECT_EQ(loop->Master(), sub);
        EXPECT_EQ(loop->PrintCount(), 5);
        auto* strings = dynamic_cast<TQRStringsBand*>(copy->FindComponent(QStringLiteral("Lines1")));
        EXPECT_EQ(strings->Items()->CommaText(), QStringLiteral("one,two"));
        // After loading, the report's function list holds an entry under the loop band's
        // upper-case name.
        EXPECT_NE(report->Functions()->IndexOf(QStringLiteral("LOOP1")), -1);

        // Same order and the same pixel layout as the original.
        QStringList order;
        // Band order in the copy must equal the original's, and every band must have the same
        // pixel rectangle.
        for (TQRCustomBand* b : report->BandList())
            order << b->Name();
        EXPECT_EQ(order.join(QLatin1Char(' ')), Order());
        for (TQRCustomBand* b : report_->BandList()) {
            auto* other = dynamic_cast<TQRCustomBand*>(copy->FindComponent(b->Name()));
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->BoundsRect(), b->BoundsRect()) << b->Name().toStdString();
        }
    }
}

// Values are stored as lists of native tenths of a millimetre, so the metric default margins of 10
// mm appear as 100.0 and A5 as 1480 by 2100.
TEST_F(ModelStreamTest, ValuesAreWrittenAsNativeListsInFieldOrder)
{
    report_->Page()->SetPaperSize(TQRPaperSize::A5);
    TQRBand* band = AddBand(QStringLiteral("Detail1"));
    band->Size()->SetNativeLength(123.5);
    // simplified() collapses line breaks and runs of blanks, so the match does not depend on how
    // the text stream wraps lines.
    const QString text = QString::fromUtf8(ComponentToText(form_.Get())).simplified();
    // Page: BottomMargin, Length, TopMargin, Width, LeftMargin, RightMargin, ColumnSpace.
    EXPECT_TRUE(text.contains(QStringLiteral("Page.Values = ( 100.0 2100.0 100.0 1480.0 100.0 100.0 0.0)")))
        << text.toStdString();
    // The band's length 123.5 comes first; 1280.0 equals the A5 width of 1480 less both 100
    // margins.
    EXPECT_TRUE(text.contains(QStringLiteral("Size.Values = ( 123.5 1280.0)"))) << text.toStdString();
}

// Reads a hand-written text stream whose links form cycles; loading must refuse the closing links
// and still lay out all seven bands.
TEST_F(ModelStreamTest, ACraftedReportWithLinkCyclesLoadsAndLaysOut)
{
    const QByteArray text = test::ReadFileBytes(test::FixturePath(QStringLiteral("model/link_cycles.txt")));
    ASSERT_FALSE(text.isEmpty());
    TForm* copy = ReadBack(text, false);
    auto* report = dynamic_cast<TQReport*>(copy->FindComponent(QStringLiteral("Report1")));
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->BandList().size(), 7u);
    auto band = [&](const char* name) { return dynamic_cast<TQRCustomBand*>(copy->FindComponent(QLatin1String(name))); };
    // Of each cycle the stream asks for, the link that would close it is refused.
    EXPECT_EQ(band("A")->LinkBand(), band("B"));
    EXPECT_EQ(band("B")->LinkBand(), nullptr);
    auto* c1 = dynamic_cast<TQRChildBand*>(band("C1"));
    auto* c2 = dynamic_cast<TQRChildBand*>(band("C2"));
    // Only one of the two mutual parent links has to be dropped; the test accepts either.
    EXPECT_TRUE(c1->ParentBand() == nullptr || c2->ParentBand() == nullptr);
    auto* s1 = dynamic_cast<TQRSubDetail*>(band("S1"));
    auto* s2 = dynamic_cast<TQRSubDetail*>(band("S2"));
    EXPECT_TRUE(s1->Master() != s2 || s2->Master() != s1);
    // Pixel heights of a file without Size values are taken.
    EXPECT_EQ(band("A")->Height(), 30);
    EXPECT_EQ(band("C1")->Height(), 20);
    // Laid out top to bottom without gaps.
    int top = report->BandList().front()->Top();
    for (TQRCustomBand* b : report->BandList()) {
        EXPECT_EQ(b->Top(), top) << b->Name().toStdString();
        top += b->Height();
    }
}

}  // namespace
}  // namespace lum
