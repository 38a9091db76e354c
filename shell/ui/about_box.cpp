/*
 * Builds the About dialog: a large bold program title above a form of selectable labels for the
 * version, report engine, operating system, physical memory, memory load and run mode, with one
 * default OK button. Each label carries an object name that Field looks up, and Execute runs a
 * stack-built box through the UI services.
 */
#include "shell/ui/about_box.h"

#include "document/translation.h"
#include "engine/model/engine_texts.h"
#include "framework/core/application.h"
#include "framework/system/ui_services.h"
#include "shell/about_facts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lum {

namespace {

// Parenting the label to the dialog at once lets findChild find it before the layout adopts it;
// its text can be selected with the mouse.
QLabel* NewField(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About %1").arg(Application()->Title()));
    // The system facts are read once, for the operating-system and memory rows.
    const TSystemInfo info = Ui().SystemInfo();

    auto* product = NewField(this, "ProductName", Application()->Title());
    QFont big = product->font();
    // The title is 1.6 times the inherited point size, so 9 pt becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    product->setFont(big);
    auto* facts = new QFormLayout;
    facts->addRow(QStringLiteral("Version"),
                  NewField(this, "Version", LngText(33001) + QLatin1Char(' ') + LngText(33002)));
    facts->addRow(QStringLiteral("Report engine"),
                  NewField(this, "Engine",
                           QStringLiteral("%1 %2").arg(QLatin1String(kQREngineName), QLatin1String(kQREngineVersion))));
    facts->addRow(QStringLiteral("Operating system"), NewField(this, "OS", OperatingSystemLine(info)));
    facts->addRow(QStringLiteral("Physical memory"),
                  NewField(this, "PhysMem", PhysicalMemoryText(info.totalPhysicalKB)));
    facts->addRow(QStringLiteral("Memory in use"), NewField(this, "FreeRes", MemoryLoadText(info.memoryLoadPercent)));
    facts->addRow(QStringLiteral("Runs as"), NewField(this, "RunMode", QStringLiteral("StandAlone")));

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(LngText(33264), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addLayout(facts);
    layout->addWidget(buttons);
    // Fixing the size to the finished layout's hint keeps the dialog from being resized.
    setFixedSize(sizeHint());
}

// Returns null when no label has that name; the names include "Version", "OS" and "PhysMem".
QLabel* TAboutBox::Field(const char* name) const { return findChild<QLabel*>(QLatin1String(name)); }

void TAboutBox::Execute(QWidget* parent)
{
    TAboutBox box(parent);
    Ui().RunQtDialog(box);
}

}  // namespace lum
