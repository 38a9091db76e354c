// The clipboard access and TceCustomEdit's copy, cut and paste.
#include "codeedit/edit_clipboard.h"

#include "codeedit/ce_errors.h"
#include "codeedit/custom_edit.h"
#include "codeedit/edit_internal.h"
#include "framework/system/clipboard.h"

namespace lum {

using namespace ce;

// The format name under which CopyToClipboard stores the encoded block beside the plain text;
// PasteFromClipboard reads this format first when it is present.
const QString kceBlockFormat = QStringLiteral("ceEdit Control Block Type");

namespace {

// Forwards every call to the program-wide Clipboard() of framework/system, so it keeps no state of
// its own.
class TceSystemClipboard : public IceClipboard {
public:
    bool HasText() const override { return Clipboard().HasText(); }
    QString AsText() const override { return Clipboard().AsText(); }
    bool HasFormat(const QString& name) const override { return Clipboard().HasFormat(name); }
    QByteArray GetBytes(const QString& name) const override { return Clipboard().GetBytes(name); }
    void SetContent(const QString& text, const std::map<QString, QByteArray>& formats) override
    {
        Clipboard().SetContent(text, formats);
    }
};

}  // namespace

std::shared_ptr<IceClipboard> SystemClipboardAccess()
{
    // Built on the first call and then shared by every editor that uses the system clipboard.
    static const std::shared_ptr<IceClipboard> system = std::make_shared<TceSystemClipboard>();
    return system;
}

QByteArray TceMemoryClipboard::GetBytes(const QString& name) const
{
    const auto it = formats_.find(name);
    // A missing format gives an empty array, which DecodeClipboardBlock rejects for lacking its
    // mode byte.
    return it == formats_.end() ? QByteArray() : it->second;
}

void TceMemoryClipboard::SetContent(const QString& text, const std::map<QString, QByteArray>& formats)
{
    // Content with formats but empty text reports no text, while empty text with no formats still
    // counts as text: SetContent("", {}) gives HasText true, and SetContent("", {block}) gives
    // false.
    hasText_ = !text.isEmpty() || formats.empty();
    text_ = text;
    formats_ = formats;
}

QByteArray EncodeClipboardBlock(TSelectionMode mode, const QString& text)
{
    QByteArray block;
    // The mode enum value goes in as one byte: smColumn with "ab" encodes as the bytes 1, 'a',
    // 'b', 0.
    block.append(static_cast<char>(mode));
    block.append(text.toUtf8());
    block.append('\0');
    return block;
}

bool DecodeClipboardBlock(const QByteArray& block, int& mode, QString& text)
{
    if (block.isEmpty())
        return false;
    // Read as unsigned so a byte above 127 becomes 128 to 255 rather than a negative number.
    mode = static_cast<unsigned char>(block[0]);
    QByteArray bytes = block.mid(1);
    // The text ends at the first zero byte; a block without one keeps every byte after the mode,
    // so {1,'a','b',0} decodes to mode 1 and "ab".
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    text = QString::fromUtf8(bytes);
    return true;
}

void TceCustomEdit::SetClipboard(std::shared_ptr<IceClipboard> clipboard)
{
    // A null argument restores the system clipboard, so clipboard_ is not left null by this call.
    clipboard_ = clipboard ? std::move(clipboard) : SystemClipboardAccess();
}

bool TceCustomEdit::CanPaste() const
{
    try {
        return clipboard_->HasText() || clipboard_->HasFormat(kceBlockFormat);
    } catch (const Exception&) {
        return false;  // no clipboard at all
    }
}

void TceCustomEdit::CopyToClipboard()
{
    // With no selection the clipboard keeps whatever it held.
    if (!SelAvail())
        return;
    const QString text = SelText();
    try {
        // One SetContent call writes both the plain text other programs read and the block that
        // keeps the selection mode.
        clipboard_->SetContent(text, {{kceBlockFormat, EncodeClipboardBlock(selectionMode_, text)}});
    } catch (const Exception&) {
        throw EceEditError(QStringLiteral("Clipboard copy operation failed"));
    }
}

void TceCustomEdit::CutToClipboard()
{
    if (!SelAvail())
        return;
    // The copy runs before anything is deleted, so a failed copy throws and leaves the text as it
    // was.
    CopyToClipboard();
    TEditScope scope(*this, *lines_);
    // The deletion is recorded here, and undo stays locked while SetSelText runs; it is unlocked
    // on both the normal and the exception path, so every LockUndo is matched by an UnlockUndo.
    RecordChange(crDelete, InStream(blockBegin_), InStream(blockEnd_), SelText(), selectionMode_);
    LockUndo();
    try {
        SetSelText(QString());
    } catch (...) {
        UnlockUndo();
        throw;
    }
    UnlockUndo();
}

void TceCustomEdit::PasteFromClipboard()
{
    // -1 means no block, and a text-only paste therefore ends up as smNormal below.
    int blockMode = -1;
    QString text;
    try {
        // When both are present, the block wins over the plain text.
        if (clipboard_->HasFormat(kceBlockFormat)) {
            if (!DecodeClipboardBlock(clipboard_->GetBytes(kceBlockFormat), blockMode, text))
                throw EceEditError(QStringLiteral("Clipboard paste operation failed."));
        } else if (clipboard_->HasText()) {
            text = clipboard_->AsText();
        } else {
            return;
        }
    } catch (const EceEditError&) {
        // The decode failure above passes through unchanged; any other framework Exception is
        // wrapped into the same message.
        throw;
    } catch (const Exception&) {
        throw EceEditError(QStringLiteral("Clipboard paste operation failed."));
    }
    // A block of a mode the editor does not know is plain text.
    const bool isBlock = blockMode >= smNormal && blockMode <= smLine;
    // Block mode 2 pastes as smLine; a text-only paste (-1) or a byte such as 7 pastes as
    // smNormal.
    const TSelectionMode mode = isBlock ? static_cast<TSelectionMode>(blockMode) : smNormal;

    TEditScope scope(*this, *lines_);
    DeleteSelectionRecorded(crSelectionReplaced);
    // Where the selection went (its start; column 1 of its first line in
    // smLine; the left column on its end line in smColumn), else the caret.
    const TPoint start = caret_;
    // The line count is taken before the insertion and passed with start to RecordInsertion.
    const int linesBefore = LineCount();
    SetSelTextPrimitive(mode, text);
    RecordInsertion(crPaste, start, mode, linesBefore);
    if (mode == smColumn)
        SetCaretAndSelection({start.X, caret_.Y + 1});
    EnsureCursorPosVisible();
}

}  // namespace lum
