// How the editor reaches the clipboard: the plain text and the editor's own
// block, which carries the selection mode with the text so that a column or
// line selection pastes as one. The system clipboard by default; tests and
// the fuzz target give an editor one in memory.
#pragma once

#include "codeedit/edit_types.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

namespace lum {

// The name of the editor's clipboard format.
extern const QString kceBlockFormat;

class IceClipboard {
public:
    virtual ~IceClipboard() = default;
    virtual bool HasText() const = 0;
    virtual QString AsText() const = 0;
    virtual bool HasFormat(const QString& name) const = 0;
    virtual QByteArray GetBytes(const QString& name) const = 0;
    // Replaces the whole content: the text and every named format at once.
    virtual void SetContent(const QString& text, const std::map<QString, QByteArray>& formats) = 0;
};

// The program-wide clipboard of framework/system.
std::shared_ptr<IceClipboard> SystemClipboardAccess();

class TceMemoryClipboard : public IceClipboard {
public:
    bool HasText() const override { return hasText_; }
    QString AsText() const override { return text_; }
    bool HasFormat(const QString& name) const override { return formats_.count(name) > 0; }
    QByteArray GetBytes(const QString& name) const override;
    void SetContent(const QString& text, const std::map<QString, QByteArray>& formats) override;
    // Text from another program: no block.
    void SetAsText(const QString& text) { SetContent(text, {}); }

private:
    bool hasText_ = false;
    QString text_;
    std::map<QString, QByteArray> formats_;
};

// The block: the mode byte (0 smNormal, 1 smColumn, 2 smLine), the text as
// UTF-8, a zero byte.
QByteArray EncodeClipboardBlock(TSelectionMode mode, const QString& text);
// False for a block without its mode byte. mode is the byte as found.
bool DecodeClipboardBlock(const QByteArray& block, int& mode, QString& text);

}  // namespace lum
