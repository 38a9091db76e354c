// The system clipboard: plain text and named private formats carrying bytes.
// Formats placed together (text and a private block) travel as one clipboard
// content, so setting one never drops the other.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace lum {

class TClipboard {
public:
    bool HasText() const;
    QString AsText() const;  // empty when the clipboard holds no text
    void SetAsText(const QString& text);

    bool HasFormat(const QString& formatName) const;
    QByteArray GetBytes(const QString& formatName) const;  // empty when absent
    void SetBytes(const QString& formatName, const QByteArray& bytes);

    // Replaces the content with the text and every private format at once.
    void SetContent(const QString& text, const std::map<QString, QByteArray>& formats);
    void Clear();

    // The MIME type a private format travels under.
    static QString MimeTypeOf(const QString& formatName);
};

// The program-wide clipboard object. EInvalidOperation without a GUI
// application (there is no clipboard then).
TClipboard& Clipboard();

}  // namespace lum
