// TDropDown: a flat drop-down whose items carry a shown text and a hidden
// value ("text|value"; an item without "|" is its own text and value). With
// Lines on, items starting with "-" are headings: drawn bold in the list and
// never selected. The text part is a borderless line edit; typing in it
// selects the item of that text.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace lum {

class TDropDownList;

class TDropDown : public QWidget {
    Q_OBJECT
public:
    explicit TDropDown(QWidget* parent = nullptr);
    ~TDropDown() override;

    QString GetText() const;
    // Selects the first item whose text part equals v (any case); none: no
    // item is selected and the text part shows v.
    void SetText(const QString& v);
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int i);
    // The value part of the selected item, at most 255 characters; empty
    // when none is selected.
    QString GetValue() const;
    // Selects the first item whose value part equals value (any case).
    void SelectByValue(const QString& value);

    int BorderWidth() const { return borderWidth_; }
    // False (and nothing changes) for 1 or less.
    bool SetBorderWidth(int v);
    int DropDownCount() const { return dropDownCount_; }
    // False (and nothing changes) for a negative count.
    bool SetDropDownCount(int v);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int v);
    const QStringList& Items() const { return items_; }
    void SetItems(const QStringList& items);
    bool Lines() const { return lines_; }
    void SetLines(bool v);

    // The text and value parts of an item.
    static QString ItemText(const QString& item);
    static QString ItemValue(const QString& item);
    bool IsHeading(int index) const;

    // Opens the list below the control.
    void DropDown();
    // The open list, nullptr when closed.
    TDropDownList* DropDownList() const { return list_; }
    // Where the list opens: below the control's bottom-left corner (screen
    // coordinates), with rowUnit the width of "qPf" and widest the widest
    // item text (with an extra "X"), kept inside the screen.
    static QRect DropDownGeometry(const QRect& control, int count, int rowUnit, int widest, int dropDownCount,
                                  const QRect& screen);

    QLineEdit* TextPart() const { return edit_; }
    QRect ButtonRect() const;
    QSize sizeHint() const override { return {100, 17}; }

signals:
    void OnEnter();
    void OnExit();
    void OnChange();
    void OnDropDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TDropDownList;
    void ShowItemText();
    void LayoutTextPart();
    void Beep();

    QLineEdit* edit_;
    QPointer<TDropDownList> list_;
    QStringList items_;
    int itemIndex_ = -1;
    int borderWidth_ = 2;
    int dropDownCount_ = -1;
    int buttonWidth_ = 9;
    bool lines_ = false;
    bool settingText_ = false;
    bool hover_ = false;
};

// The open list: a borderless window on top that closes when it loses the
// activation (selecting its entry) and frees itself when closed.
class TDropDownList : public QListWidget {
    Q_OBJECT
public:
    explicit TDropDownList(TDropDown* owner);
    // Takes the current entry and closes.
    void Accept();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPointer<TDropDown> owner_;
    bool closing_ = false;
};

}  // namespace lum
