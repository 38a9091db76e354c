// TSpeedButtonItem: one main-window command as the speed bars know it. The
// main window makes one per command for its speed-bar command catalogue
// (owned by the main window); the speed-bar editor lists them and puts
// buttons on the bars from them.
#pragma once

#include "framework/core/component.h"
#include "framework/core/events.h"

namespace lum {

class TSpeedButtonItem : public TComponent {
    LUM_OBJECT(TSpeedButtonItem, TComponent)
public:
    explicit TSpeedButtonItem(TComponent* owner) : TComponent(owner) {}

    // The command number: the image index of its glyph and the key speed
    // buttons find their command by.
    int Command() const { return command_; }
    void SetCommand(int v) { command_ = v; }
    // The language text id of the menu group the command belongs to.
    int Group() const { return group_; }
    void SetGroup(int v) { group_ = v; }
    // The language text id of its caption.
    int TextId() const { return textId_; }
    void SetTextId(int v) { textId_ = v; }
    // -1 for a separator.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }

    TNotifyEvent OnClick;

private:
    int command_ = 0;
    int group_ = 0;
    int textId_ = 0;
    int imageIndex_ = -1;
};

// Its caption: the language text of its text id without any "&".
QString GetSpeedButtonCaption(const TSpeedButtonItem* item);

}  // namespace lum
