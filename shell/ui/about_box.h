// TAboutBox: the program, its version and language, the report engine, the
// operating system, the memory and how the program runs.
#pragma once

#include <QDialog>

class QLabel;

namespace lum {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Shows the box modally.
    static void Execute(QWidget* parent = nullptr);

    QLabel* Field(const char* name) const;
};

}  // namespace lum
