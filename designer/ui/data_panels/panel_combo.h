// The combo boxes of the data panels: editable, and they tell when the user
// enters them (focus or opening the list) and leaves them, so their lists
// can be loaded on first use and a typed text settled on leaving.
#pragma once

#include <QComboBox>

#include <functional>

namespace lum {

class TLumPanelCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TLumPanelCombo(const QString& name, QWidget* parent = nullptr);

    std::function<void()> onEnter;
    std::function<void()> onLeave;

    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Enter();
    bool entered_ = false;
};

}  // namespace lum
