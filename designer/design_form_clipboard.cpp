// The design form's clipboard operations: copy writes each selected control
// of the first one's parent as a text block; paste checks every block of
// the text before it reads any, chooses the parent by the first block's
// class, and reads the blocks with the tolerant reader.
#include "designer/design_form_clipboard.h"

#include "designer/design_form.h"
#include "designer/lum_form.h"
#include "document/lum_reader.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/printable.h"
#include "framework/controls/form.h"
#include "framework/core/cp1252.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/component_writer.h"
#include "framework/streams/form_convert.h"
#include "framework/streams/text_form.h"
#include "framework/system/clipboard.h"
#include "framework/system/ui_services.h"

#include <QGuiApplication>
#include <QRegularExpression>

namespace lum {

namespace {

// At most this many of the parts a paste left out are listed.
constexpr qsizetype kMaxShownPasteSkips = 20;

bool HasClipboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Why a text cannot be pasted at all, or nothing when every block can.
enum class TPasteCheck { Fine, Refused, Unknown };

// Walks a block and what it holds: every class must be registered, and no
// report or form may come along (a second report on a form, or a form
// inside a form, is nothing a design form can hold).
TPasteCheck CheckBlock(const TStreamObject& block, QString& unknownClass)
{
    const TMetaClass* meta = GetClass(block.className);
    if (!meta) {
        unknownClass = block.className;
        return TPasteCheck::Unknown;
    }
    if (meta->InheritsFrom(TCustomQReport::StaticClass()) || meta->InheritsFrom(TCustomForm::StaticClass()))
        return TPasteCheck::Refused;
    for (const TStreamObject& child : block.children)
        if (const TPasteCheck check = CheckBlock(child, unknownClass); check != TPasteCheck::Fine)
            return check;
    return TPasteCheck::Fine;
}

bool IsBandClass(const TMetaClass* meta) { return meta->InheritsFrom(TQRCustomBand::StaticClass()); }

}  // namespace

QString PasteClassName(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    const qsizetype end = text.indexOf(lineEnd);
    const QStringList words = (end < 0 ? text : text.left(end)).split(blanks, Qt::SkipEmptyParts);
    // "object" alone names no class to paste.
    if (words.size() < 2 || words[0].compare(QLatin1String("object"), Qt::CaseInsensitive) != 0)
        return {};
    return words.size() >= 3 ? words[2] : words[1];
}

bool CanPaste()
{
    if (!HasClipboard())
        return false;
    try {
        return !PasteClassName(Clipboard().AsText()).isEmpty();
    } catch (...) {
        return false;
    }
}

void TCustomLumDesignForm::CopyToClipboard()
{
    if (!LumMainForm())
        return;
    selList_.Refresh();
    TControl* first = selList_.Count() > 0 ? selList_.Controls(0) : nullptr;
    if (first && HasClipboard()) {
        // Only controls that share the first one's parent: the blocks paste
        // onto one parent again.
        const TWinControl* parent = first->Parent();
        TMemoryStream text;
        for (int i = 0; i < selList_.Count(); ++i) {
            TControl* control = selList_.Controls(i);
            if (!control || control->Parent() != parent)
                continue;
            TMemoryStream binary;
            TComponentWriter writer;
            writer.WriteComponent(binary, control, this);
            WriteBinaryListEnd(binary);
            binary.Seek(0, TSeekOrigin::soBeginning);
            ObjectBinaryToText(binary, text);
        }
        Clipboard().SetAsText(QString::fromLatin1(text.Bytes()));
    }
    UpdateEditMenu();
}

void TCustomLumDesignForm::PasteFromClipboard()
{
    if (!HasClipboard())
        return;
    QString text;
    try {
        text = Clipboard().AsText();
    } catch (const Exception&) {
        return;
    }
    const QString className = PasteClassName(text);
    if (className.isEmpty())
        return;

    // The text is input from anywhere: every block is read and checked
    // before any component is made, so a bad block pastes nothing.
    std::vector<TStreamObject> blocks;
    try {
        if (text.size() > kMaxPasteText)
            throw EReadError(QStringLiteral("The clipboard text is too large to paste (%1 MB; at most %2 MB)")
                                 .arg(text.size() / (1024 * 1024))
                                 .arg(kMaxPasteText / (1024 * 1024)));
        TMemoryStream input(EncodeCp1252(text));
        while (input.Position() < input.Size())
            blocks.push_back(ReadTextForm(input));
    } catch (const Exception& error) {
        Ui().ShowMessage(error.Message());
        return;
    }
    QString unknownClass;
    for (const TStreamObject& block : blocks) {
        const TPasteCheck check = CheckBlock(block, unknownClass);
        if (check == TPasteCheck::Refused)
            return;
        if (check == TPasteCheck::Unknown) {
            Ui().ShowMessage(QStringLiteral("Class %1 not found").arg(unknownClass));
            return;
        }
    }

    const TMetaClass* meta = GetClass(className);
    if (!meta)
        meta = GetClass(blocks.front().className);
    if (!meta)
        return;
    // The parent: bands go on the report; printables on the selected band,
    // the first selected control's parent, or the report; other components
    // (data sets) on the form.
    selList_.Refresh();
    TControl* firstSelected = selList_.Count() > 0 ? selList_.Controls(0) : nullptr;
    TWinControl* parent = this;
    if (IsBandClass(meta)) {
        parent = Report();
    } else if (meta->InheritsFrom(TQRPrintable::StaticClass())) {
        if (!firstSelected || dynamic_cast<TCustomQReport*>(firstSelected))
            parent = Report();
        else if (auto* band = dynamic_cast<TQRCustomBand*>(firstSelected))
            parent = band;
        else
            parent = firstSelected->Parent();
    }
    if (!parent)
        return;
    // A band is at home on the report only.
    for (const TStreamObject& block : blocks)
        if (IsBandClass(GetClass(block.className)) && parent != Report()) {
            Ui().ShowMessage(QStringLiteral("Bands paste onto the report only"));
            return;
        }

    selList_.Clear();
    bool pasted = false;
    TLumReader reader;
    try {
        TMemoryStream binary;
        for (const TStreamObject& block : blocks)
            WriteBinaryForm(binary, block);
        WriteBinaryListEnd(binary);
        binary.Seek(0, TSeekOrigin::soBeginning);
        const std::vector<TComponent*> read = reader.ReadComponents(binary, this, parent);
        for (TComponent* component : read) {
            pasted = true;
            if (component->Name().isEmpty())
                component->SetName(UniqueComponentName(this, component));
            if (auto* control = dynamic_cast<TControl*>(component)) {
                SetDesigning(control);
                selList_.Add(control);
            }
        }
        HookDesignEvents();
    } catch (const Exception& error) {
        Ui().ShowMessage(error.Message());
    }
    RefreshHandles();
    AddMissingDataSources();
    if (pasted)
        Modified();
    if (TCustomLumForm* main = LumMainForm())
        main->UpdatePropertyPanel();
    // What the tolerant reader left out, told once as after loading.
    const QStringList left = reader.Skipped() + reader.KeptUnread();
    if (!left.isEmpty()) {
        QString message = QStringLiteral("Parts of the pasted text could not be read and were left out:");
        for (qsizetype i = 0; i < left.size() && i < kMaxShownPasteSkips; ++i)
            message += QLatin1Char('\n') + left[i];
        if (left.size() > kMaxShownPasteSkips)
            message += QStringLiteral("\n... and %1 more").arg(left.size() - kMaxShownPasteSkips);
        Ui().ShowMessage(message);
    }
}

}  // namespace lum
