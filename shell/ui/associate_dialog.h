// TfrmAssociate: the program's document kinds to associate with it on the
// desktop, one check box each.
#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;

namespace lum {

class TfrmAssociate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAssociate(QWidget* parent = nullptr);

    // Shows the dialog modally; true when closed with OK.
    static bool Execute(QWidget* parent = nullptr);

    // Associates each checked kind (data module, text report, binary
    // report), tells what the user should know, and closes.
    void OkClick();
    QCheckBox* Box(int row) const { return boxes_[static_cast<size_t>(row)]; }

private:
    std::vector<QCheckBox*> boxes_;
};

}  // namespace lum
