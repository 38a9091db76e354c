/*
 * Builds the alignment palette: twelve buttons with Tags 1..12, placed on a six-by-two grid by
 * ButtonPlace, each showing a picture drawn by DrawAlignImage into one shared image list. A click
 * hands Tag - 1 to the active design form's AlignSelection, and any exception from it is shown
 * rather than passed on. Caption and hints are set by ApplyTexts whenever the language
 * notification fires. While it lives, the palette is the one Instance() returns, and each showing
 * moves it to the main window's top-right corner.
 */
#include "designer/ui/align_palette.h"

#include "designer/design_form.h"
#include "designer/lum_form.h"
#include "designer/ui/lum_button.h"
#include "document/translation.h"
#include "framework/controls/menus.h"
#include "framework/system/ui_services.h"

#include <QKeyEvent>
#include <QPainter>

namespace lum {

namespace {

// Set by the latest palette constructed; the destructor clears it only when the palette going is
// still the one recorded.
TFrmAlign* gInstance = nullptr;

constexpr int kImageSize = 20;

// The window's own hints, by Tag; a language's texts replace them.
const char* const kBuiltInHints[] = {
    "Align left edges",           "Align horizontal centers",
    "Center horizontaly in band", "Space equally horizontal",
    "Align right edges",          "Align tops",
    "Align vertical centers",     "Center vertically in band",
    "Space equally, vertical",    "Align bottoms",
    "Send control to back",       "Bring controls to front",
};

// Where the button of a Tag sits: Tags 1-5 and 11 on the top row, 6-10 and
// 12 below.
QPoint ButtonPlace(int tag)
{
    // Six columns of 28 pixels fill the 168 by 56 client area; for example, Tag 3 sits at (56, 0),
    // Tag 8 at (56, 28), Tag 11 at (140, 0) and Tag 12 at (140, 28).
    if (tag <= 5)
        return {(tag - 1) * kAlignButtonSize, 0};
    if (tag <= 10)
        return {(tag - 6) * kAlignButtonSize, kAlignButtonSize};
    return {5 * kAlignButtonSize, tag == 11 ? 0 : kAlignButtonSize};
}

// The palette's own pictures: a guide line in red and the controls it
// lines up in navy, one per operation (op = Tag - 1).
QImage DrawAlignImage(int op)
{
    // The transparent fill lets the button face show around the drawn shapes.
    QImage image(kImageSize, kImageSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QColor guide(192, 0, 0);
    const QColor box(0, 0, 128);
    const QColor back(160, 160, 160);
    const auto bar = [&](int x, int y, int w, int h) { p.fillRect(x, y, w, h, box); };
    const auto line = [&](int x1, int y1, int x2, int y2) {
        p.setPen(guide);
        p.drawLine(x1, y1, x2, y2);
    };
    // All shapes fit the 20-pixel square. Ops 2 and 7 first draw a grey frame around the centred
    // box, and in ops 10 and 11 the drawing order decides which of the two overlapping squares is
    // in front.
    switch (op) {
    case 0: bar(3, 4, 12, 4), bar(3, 12, 8, 4), line(2, 1, 2, 18); break;
    case 1: bar(4, 4, 12, 4), bar(6, 12, 8, 4), line(10, 1, 10, 18); break;
    case 2:
        p.setPen(back), p.drawRect(1, 3, 17, 13);
        bar(6, 7, 8, 5), line(10, 1, 10, 18);
        break;
    case 3: bar(1, 7, 4, 6), bar(8, 7, 4, 6), bar(15, 7, 4, 6), line(1, 16, 18, 16); break;
    case 4: bar(5, 4, 12, 4), bar(9, 12, 8, 4), line(17, 1, 17, 18); break;
    case 5: bar(4, 3, 4, 12), bar(12, 3, 4, 8), line(1, 2, 18, 2); break;
    case 6: bar(4, 4, 4, 12), bar(12, 6, 4, 8), line(1, 10, 18, 10); break;
    case 7:
        p.setPen(back), p.drawRect(3, 1, 13, 17);
        bar(7, 6, 5, 8), line(1, 10, 18, 10);
        break;
    case 8: bar(7, 1, 6, 4), bar(7, 8, 6, 4), bar(7, 15, 6, 4), line(16, 1, 16, 18); break;
    case 9: bar(4, 5, 4, 12), bar(12, 9, 4, 8), line(1, 17, 18, 17); break;
    case 10:
        p.fillRect(2, 2, 10, 10, box);
        p.setPen(Qt::black), p.setBrush(Qt::white), p.drawRect(7, 7, 10, 10);
        break;
    case 11:
        p.setPen(Qt::black), p.setBrush(Qt::white), p.drawRect(2, 2, 10, 10);
        p.fillRect(7, 7, 11, 11, box);
        break;
    default: break;
    }
    return image;
}

}  // namespace

TFrmAlign::TFrmAlign(QWidget* parent)
    // A dialog border: a title and a close button, nothing to size it by.
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                  Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      images_(new TImageList(nullptr))
{
    setObjectName(QStringLiteral("FrmAlign"));
    setFixedSize(kAlignClientWidth, kAlignClientHeight);
    setModal(false);
    images_->SetSize(kImageSize, kImageSize);
    // Each button carries its Tag as a dynamic property, which ButtonOfTag, ApplyTexts and SBClick
    // read back.
    for (int tag = 1; tag <= 12; ++tag) {
        auto* button = new TLumButton(this);
        button->setObjectName(QStringLiteral("SB%1").arg(tag));
        button->setProperty("Tag", tag);
        button->setGeometry(QRect(ButtonPlace(tag), QSize(kAlignButtonSize, kAlignButtonSize)));
        button->SetImages(images_.Get());
        button->SetImageIndex(images_->Add(DrawAlignImage(tag - 1)));
        // The lambda passes the button itself, so SBClick can check that it belongs to this
        // palette.
        connect(button, &TLumButton::Clicked, this, [this, button] { SBClick(button); });
        buttons_.push_back(button);
    }
    languageNotify_ = AddLanguageNotify([this] { ApplyTexts(); });
    gInstance = this;
}

TFrmAlign::~TFrmAlign()
{
    RemoveLanguageNotify(languageNotify_);
    // A newer palette may have taken the instance slot, so it is cleared only when it still points
    // here.
    if (gInstance == this)
        gInstance = nullptr;
}

TFrmAlign* TFrmAlign::Instance() { return gInstance; }

TLumButton* TFrmAlign::ButtonOfTag(int tag) const
{
    for (TLumButton* button : buttons_)
        if (button->property("Tag").toInt() == tag)
            return button;
    return nullptr;
}

void TFrmAlign::ApplyTexts()
{
    // The texts are the window's own until a language is chosen, and
    // where the language's line is empty.
    const bool builtIn = CurrentLanguage().isEmpty();
    // Before a language is chosen, LngText is not consulted; once one is chosen, an empty
    // translation also falls back to the built-in text.
    const auto text = [builtIn](int id, const QString& own) {
        const QString translated = builtIn ? QString() : LngText(id);
        return translated.isEmpty() ? own : translated;
    };
    setWindowTitle(text(kTextAlignCaption, QStringLiteral("Align")));
    for (TLumButton* button : buttons_) {
        const int tag = button->property("Tag").toInt();
        // Hint ids follow the caption id; for example, Tag 4 gives id kTextAlignCaption + 4 and,
        // failing that, kBuiltInHints[3].
        if (tag >= 1 && tag <= 12)
            button->setToolTip(text(kTextAlignCaption + tag, QLatin1String(kBuiltInHints[tag - 1])));
    }
}

void TFrmAlign::SBClick(QObject* sender)
{
    auto* button = qobject_cast<TLumButton*>(sender);
    // A sender that is not one of this palette's buttons is ignored.
    if (!button || button->parentWidget() != this)
        return;
    TCustomLumForm* main = LumMainForm();
    TCustomLumDesignForm* form = main ? main->ActiveDesignForm() : nullptr;
    // Without a main window or an active design form, the click does nothing.
    if (!form)
        return;
    const int tag = button->property("Tag").toInt();
    if (tag < 1 || tag > 12) {
        Ui().ShowMessage(QStringLiteral("Unknown messsage") + QString::number(tag));
        return;
    }
    try {
        form->AlignSelection(tag - 1);
    } catch (...) {
        ShowCurrentException();
    }
}

void TFrmAlign::FormShow()
{
    // The right edges line up, 20 pixels below the main window's top; for example, Left 100 and
    // Width 800 with a 168-wide palette give x = 732.
    if (TCustomLumForm* main = LumMainForm())
        move(main->Left() + main->Width() - width(), main->Top() + 20);
}

void TFrmAlign::ShowPalette()
{
    // raise() brings an already visible palette back to the front.
    show();
    raise();
}

void TFrmAlign::showEvent(QShowEvent* event)
{
    // The palette is positioned before the base show runs, so every showing places it afresh.
    FormShow();
    QDialog::showEvent(event);
}

void TFrmAlign::keyPressEvent(QKeyEvent* event)
{
    // F1 is consumed here with a message and does not reach the dialog's default handling.
    if (event->key() == Qt::Key_F1) {
        Ui().MessageBox(QStringLiteral("Help is not installed."), windowTitle(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace lum
