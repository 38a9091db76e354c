/*
 * Implements the scripted user: each UI call takes the next answer from its own queue through
 * Take, which throws EScriptedUiError naming the dialog when the queue is empty. Most calls record
 * their arguments before taking the answer, so a test can inspect the request even when the answer
 * then throws; MessageBox records only answers that pass its check. Answers are checked against
 * what the real dialog could return: buttons the box has, an existing file, options the print
 * dialog offers, an enabled menu item. AllAnswersUsed lets a test confirm at the end that no
 * queued answer was left over.
 */
#include "framework/system/scripted_services.h"

#include "framework/system/file_filter.h"

#include <QFileInfo>

namespace lum {

namespace {

template <class T>
T Take(std::deque<T>& queue, const QString& what)
{
    if (queue.empty())
        throw EScriptedUiError(QStringLiteral("Unexpected %1").arg(what));
    // Answers are used first in, first out, and each one is moved out so it is used only once.
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

bool TScriptedUiServices::AllAnswersUsed() const
{
    return messageResults_.empty() && openResults_.empty() && saveResults_.empty() && colors_.empty() &&
        fonts_.empty() && prints_.empty() && popups_.empty() && inputs_.empty() && dialogs_.empty() &&
        qtDialogs_.empty();
}

int TScriptedUiServices::MessageBox(const QString& text, const QString& caption, int flags)
{
    const int result = Take(messageResults_, QStringLiteral("message box \"%1\"").arg(text));
    // The answer must be one of the buttons the flags show, or the result Escape would give.
    if (!MessageButtons(flags).contains(result) && result != MessageEscapeResult(flags))
        throw EScriptedUiError(QStringLiteral("The message box \"%1\" has no answer %2").arg(text).arg(result));
    messages_.push_back({text, caption, flags, result});
    return result;
}

TFileDialogResult TScriptedUiServices::FileDialog(const char* kind, const TFileDialogOptions& options,
                                                  std::deque<TFileDialogResult>& queue)
{
    TFileDialogResult result = Take(queue, QStringLiteral("%1 dialog \"%2\"").arg(QLatin1String(kind), options.title));
    // A cancelled answer drops its file name and reports the dialog's own filter index, clamped.
    if (!result.accepted)
        return {false, {}, ClampFilterIndex(options.filterIndex, options.filter), false};
    // The existence check runs on the name after ApplyDefaultExt, the same name the program
    // receives.
    result.fileName = ApplyDefaultExt(result.fileName, options.defaultExt);
    if (options.mustExist && !QFileInfo(result.fileName).isFile())
        throw EScriptedUiError(QStringLiteral("The %1 dialog only accepts an existing file, not %2")
                                   .arg(QLatin1String(kind), result.fileName));
    // A queued 0 keeps the options' index; any other index is used. Both are clamped to the
    // filter.
    result.filterIndex = result.filterIndex == 0 ? ClampFilterIndex(options.filterIndex, options.filter)
                                                 : ClampFilterIndex(result.filterIndex, options.filter);
    return result;
}

TFileDialogResult TScriptedUiServices::OpenFileDialog(const TFileDialogOptions& options)
{
    openCalls_.push_back(options);
    return FileDialog("open", options, openResults_);
}

TFileDialogResult TScriptedUiServices::SaveFileDialog(const TFileDialogOptions& options)
{
    saveCalls_.push_back(options);
    return FileDialog("save", options, saveResults_);
}

bool TScriptedUiServices::ColorDialog(TColor& color)
{
    const auto answer = Take(colors_, QStringLiteral("colour dialog"));
    // nullopt stands for cancel and leaves the caller's colour as it was.
    if (answer)
        color = *answer;
    return answer.has_value();
}

bool TScriptedUiServices::FontDialog(TFontChoice& font)
{
    const auto answer = Take(fonts_, QStringLiteral("font dialog"));
    if (answer)
        font = *answer;
    return answer.has_value();
}

bool TScriptedUiServices::PrintDialog(TPrintDialogData& data)
{
    // The program's data is recorded before the answer replaces it.
    printCalls_.push_back(data);
    const auto answer = Take(prints_, QStringLiteral("print dialog"));
    if (!answer)
        return false;
    // The dialog only offers what the options allow.
    if (answer->printRange == TPrintRange::Selection && !(data.options & kPrintOptSelection))
        throw EScriptedUiError(QStringLiteral("The print dialog offers no selection"));
    if (answer->printRange == TPrintRange::PageNums && !(data.options & kPrintOptPageNums))
        throw EScriptedUiError(QStringLiteral("The print dialog offers no page range"));
    if (answer->printToFile && !(data.options & kPrintOptPrintToFile))
        throw EScriptedUiError(QStringLiteral("The print dialog offers no print to file"));
    // The queued data replaces everything except options, which stay those the program set,
    // because the user cannot change what the dialog offers.
    const int options = data.options;
    data = *answer;
    data.options = options;
    return true;
}

int TScriptedUiServices::PopupMenu(const QList<TPopupItem>& items, const QPoint& screenPoint)
{
    popupCalls_.push_back({items, screenPoint});
    const int index = Take(popups_, QStringLiteral("popup menu"));
    // -1 means the menu was closed without a choice; any other index must name an existing,
    // enabled item that is not a "-" separator.
    if (index == -1)
        return -1;
    if (index < 0 || index >= items.size() || items[index].caption == QLatin1String("-") || !items[index].enabled)
        throw EScriptedUiError(QStringLiteral("Popup item %1 cannot be chosen").arg(index));
    return index;
}

int TScriptedUiServices::RunDialog(TCustomForm& form)
{
    const TDialogAnswer answer = Take(dialogs_, QStringLiteral("dialog"));
    // The count rises before the answer runs, so it includes a dialog whose answer throws.
    ++dialogsRun_;
    return answer(form);
}

int TScriptedUiServices::RunQtDialog(QDialog& dialog)
{
    const TQtDialogAnswer answer = Take(qtDialogs_, QStringLiteral("Qt dialog"));
    ++qtDialogsRun_;
    return answer(dialog);
}

std::optional<QString> TScriptedUiServices::InputBox(const QString& prompt, const QString& title,
                                                     const QString& defaultText)
{
    inputCalls_.push_back({prompt, title, defaultText});
    return Take(inputs_, QStringLiteral("input box \"%1\"").arg(prompt));
}

QString TScriptedUiServices::CreateGuid()
{
    ++guids_;
    // The counter is written as 12 upper-case hex digits, so the tenth GUID ends in
    // "00000000000A".
    return QStringLiteral("{00000000-0000-0000-0000-%1}").arg(guids_, 12, 16, QLatin1Char('0')).toUpper();
}

}  // namespace lum
