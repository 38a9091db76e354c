/*
 * Builds the Yes / No / Cancel question in code: a label, three buttons and a TLanguage whose
 * OnInit translates the captions and lays the form out again. SetQuestion notes whether the
 * default text is shown, so that a language change translates the default question but keeps a
 * caller's own text. Ask builds a dialog, runs it modally through the dialog service and turns the
 * modal result into IDYES, IDNO or IDCANCEL. AskSaveDataModule asks only about a changed module,
 * saves on Yes, and then keeps any module that a form still links.
 */
#include "document/save_question.h"

#include "document/builtin_texts.h"
#include "document/data_module.h"
#include "document/translation.h"
#include "framework/controls/button.h"
#include "framework/controls/label.h"
#include "framework/core/application.h"
#include "framework/system/ui_services.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TfrmYNC)

namespace {

constexpr int kTextQuestionCaption = 33284;
constexpr int kTextSaveChanges = 33028;
constexpr int kTextYes = 33280;
constexpr int kTextNo = 33282;
constexpr int kTextModuleChanged = 33392;

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
// The button row: 3 * 75 + 2 * 8 = 241. The text area is never narrower than this, so the row
// always fits between the margins.
constexpr int kMinTextWidth = 3 * kButtonWidth + 2 * kButtonGap;

}  // namespace

TfrmYNC::TfrmYNC(TComponent* owner) : TForm(owner)
{
    SetName(QStringLiteral("frmYNC"));
    SetBorderStyle(bsDialog);

    text_ = new TLabel(this);
    text_->SetName(QStringLiteral("lbText"));
    text_->SetParent(this);
    text_->SetAutoSize(true);

    yes_ = NewButton(this, this, "btnYes", mrYes);
    yes_->SetDefault(true);
    no_ = NewButton(this, this, "btnNo", mrNo);
    cancel_ = NewButton(this, this, "btnCancel", mrCancel);
    cancel_->SetCancel(true);

    language_ = new TLanguage(this);
    language_->SetName(QStringLiteral("Language1"));
    language_->OnInit = TNotifyEvent(this, &TfrmYNC::LanguageInit);
    // Called here because a form built in code is never loaded, so Loaded would not run Init. This
    // sets the captions and sizes the form before its first showing.
    language_->Init();
    SetActiveControl(yes_);
}

void TfrmYNC::LanguageInit(TObject*)
{
    SetCaption(LngText(kTextQuestionCaption));
    // Only the default question follows the language; a text given to SetQuestion stays as it was.
    if (defaultText_)
        text_->SetCaption(LngText(kTextSaveChanges));
    LngCaption(yes_, kTextYes);
    LngCaption(no_, kTextNo);
    LngCaption(cancel_, kTextCancel);
    Arrange();
}

void TfrmYNC::SetQuestion(const QString& text)
{
    defaultText_ = text.isEmpty();
    text_->SetCaption(defaultText_ ? LngText(kTextSaveChanges) : text);
    Arrange();
}

void TfrmYNC::Arrange()
{
    // The text on top, the three buttons centred below it; the form takes
    // the size of both and sits in the middle of the screen.
    const TPoint extent = text_->TextExtent();
    // A text 300 wide gives a client width of 324, and the buttons start at (324 - 241) / 2 = 41.
    // A text 100 wide gives 265, and the buttons start at 12, the margin.
    const int width = std::max(extent.X, kMinTextWidth) + 2 * kMargin;
    text_->SetBounds(kMargin, kMargin, extent.X, extent.Y);
    const int buttonsTop = kMargin + extent.Y + kMargin + 4;
    int left = (width - kMinTextWidth) / 2;
    for (TButton* button : {yes_, no_, cancel_}) {
        button->SetBounds(left, buttonsTop, kButtonWidth, kButtonHeight);
        left += kButtonWidth + kButtonGap;
    }
    SetClientWidth(width);
    SetClientHeight(buttonsTop + kButtonHeight + kMargin);
    const QSize screen = Ui().ScreenSize();
    // Clamped at 0, so a form larger than the screen starts at its top-left corner instead of off
    // screen.
    SetLeft(std::max(0, (screen.width() - Width()) / 2));
    SetTop(std::max(0, (screen.height() - Height()) / 2));
}

int TfrmYNC::Ask(const QString& text)
{
    // Owned by nobody; TOwned destroys it when Ask returns.
    TOwned<TfrmYNC> dialog(new TfrmYNC(nullptr));
    dialog->SetQuestion(text);
    switch (Ui().RunDialog(*dialog)) {
    case mrYes: return IDYES;
    case mrNo: return IDNO;
    // Any other modal result, such as closing the window, counts as Cancel.
    default: return IDCANCEL;
    }
}

int TfrmYNC::AskSaveDataModule(TLumDataModule* module, const TModuleLinked& linked)
{
    if (!module)
        return IDCANCEL;
    int result = IDYES;
    // An unchanged module is not asked about; result stays IDYES.
    if (HasChangedMark(module)) {
        QString text = LngFormat(kTextModuleChanged, {Variant(module->Name())});
        // Only the first "|" of the translated template becomes a line break.
        if (const qsizetype bar = text.indexOf(u'|'); bar >= 0)
            text.replace(bar, 1, u'\n');
        switch (Ask(text)) {
        // A save that returns false keeps the module, just as one that throws does.
        case IDYES: try { result = SaveDataModule(module) ? IDYES : IDCANCEL;
            } catch (...) {
                // Not saved: the module stays, and the user hears why.
                ShowCurrentException();
                result = IDCANCEL;
            }
            break;
        case IDNO: result = IDYES; break;
        default: result = IDCANCEL; break;
        }
    }
    // Even after a successful save or a No, a module that something still links is kept; a given
    // linked check replaces ModuleLinkedByOpenForm.
    if (result == IDYES && (linked ? linked(module) : ModuleLinkedByOpenForm(module)))
        result = IDCANCEL;
    return result;
}

bool ModuleLinkedByOpenForm(const TLumDataModule* module)
{
    if (!module)
        return false;
    // One level deep: only links owned directly by the application's components count, and data
    // modules linking each other are skipped.
    for (const TComponent* owner : Application()->ComponentList()) {
        if (dynamic_cast<const TLumDataModule*>(owner))
            continue;
        for (const TComponent* c : owner->ComponentList())
            if (const auto* link = dynamic_cast<const TLumDataModuleLink*>(c); link && link->DataModule() == module)
                return true;
    }
    return false;
}

}  // namespace lum
