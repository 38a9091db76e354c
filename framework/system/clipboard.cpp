/*
 * Implements TClipboard on top of Qt's clipboard. Every call fetches the application's QClipboard
 * through a guard that throws EInvalidOperation when no QGuiApplication is running. Private
 * formats are stored as MIME data under a type derived from the format name, so a read and a write
 * of the same name meet under the same type. Each write builds a fresh QMimeData that replaces the
 * whole content, so SetContent is the only way to keep text and private formats together.
 */
#include "framework/system/clipboard.h"

#include "framework/core/exceptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lum {

namespace {

QClipboard* System()
{
    // A core-only application has no clipboard; qobject_cast yields null then, so the call throws
    // instead of reaching QGuiApplication::clipboard().
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation(QStringLiteral("The clipboard needs a GUI application"));
    return QGuiApplication::clipboard();
}

}  // namespace

QString TClipboard::MimeTypeOf(const QString& formatName)
{
    // A stable, valid MIME subtype from any name: letters and digits kept,
    // everything else joined as single "-".
    QString sub;
    // Separators are only added after a kept character, so leading ones vanish. Example: "Rich
    // Text 2" becomes "rich-text-2", giving "application/x-qrlumeno-rich-text-2". Non-ASCII
    // letters count as separators.
    for (QChar c : formatName.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            sub += c;
        else if (!sub.isEmpty() && !sub.endsWith(u'-'))
            sub += u'-';
    }
    // "Data!" first gives "data-", and the chop leaves "data". A name with no ASCII letters or
    // digits, such as "!!", falls back to "...-format".
    while (sub.endsWith(u'-'))
        sub.chop(1);
    return QStringLiteral("application/x-qrlumeno-") + (sub.isEmpty() ? QStringLiteral("format") : sub);
}

bool TClipboard::HasText() const
{
    const QMimeData* data = System()->mimeData();
    return data && data->hasText();
}

QString TClipboard::AsText() const
{
    const QMimeData* data = System()->mimeData();
    return data && data->hasText() ? data->text() : QString();
}

void TClipboard::SetAsText(const QString& text) { SetContent(text, {}); }

bool TClipboard::HasFormat(const QString& formatName) const
{
    const QMimeData* data = System()->mimeData();
    return data && data->hasFormat(MimeTypeOf(formatName));
}

QByteArray TClipboard::GetBytes(const QString& formatName) const
{
    const QMimeData* data = System()->mimeData();
    return data ? data->data(MimeTypeOf(formatName)) : QByteArray();
}

void TClipboard::SetBytes(const QString& formatName, const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(MimeTypeOf(formatName), bytes);
    System()->setMimeData(data);  // the clipboard owns it
}

void TClipboard::SetContent(const QString& text, const std::map<QString, QByteArray>& formats)
{
    auto* data = new QMimeData;
    // Text is set when it is non-empty or when there are no formats, so SetAsText("") still places
    // an empty text.
    if (!text.isEmpty() || formats.empty())
        data->setText(text);
    for (const auto& [name, bytes] : formats)
        data->setData(MimeTypeOf(name), bytes);
    System()->setMimeData(data);
}

void TClipboard::Clear() { System()->clear(); }

TClipboard& Clipboard()
{
    static TClipboard clipboard;
    return clipboard;
}

}  // namespace lum
