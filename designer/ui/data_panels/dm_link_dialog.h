// The data-module link dialog of a report form: the modules the report links
// (left) and the loaded modules it does not link (right); "<" links the
// selected modules, ">" removes the selected links.
#pragma once

#include "framework/core/component.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace lum {

class TfrmDmLink : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDmLink(TComponent* reportForm, QWidget* parent = nullptr);

    // Shows the dialog modally for the report form.
    static void Execute(TComponent* reportForm, QWidget* parent = nullptr);

    QListWidget* FormList() const { return lbForm_; }
    QListWidget* AppList() const { return lbApp_; }
    QPushButton* LinkButton() const { return link_; }
    QPushButton* UnlinkButton() const { return unlink_; }

    void Refill();
    // "<": a link owned by the report form for each module selected in lbApp.
    void LinkSelected();
    // ">": frees each link selected in lbForm.
    void UnlinkSelected();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateButtons();
    void Arrange();

    TWeak<TComponent> form_;
    QListWidget* lbForm_;
    QListWidget* lbApp_;
    QPushButton* link_;
    QPushButton* unlink_;
    QWidget* buttonColumn_;
    QWidget* okBar_;
};

}  // namespace lum
