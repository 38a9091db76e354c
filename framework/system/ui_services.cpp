/*
 * Holds what every UI service set shares: the button and escape rules of message boxes, the error
 * display helpers, the single slot that Ui() reads and SetUi() swaps, and the headless answers.
 * Headless dialogs cancel, while screen, keyboard and style facts come from Qt when a
 * QGuiApplication exists and from fixed defaults otherwise. System facts come from QSysInfo and
 * from /proc/meminfo, parsed by ParseMemInfo.
 */
#include "framework/system/ui_services.h"

#include "framework/core/exceptions.h"
#include "framework/format/rounding.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QSysInfo>
#include <QUuid>

#include <cmath>

namespace lum {

QList<int> MessageButtons(int flags)
{
    // The low four bits choose the set: 0x24 masked with 0x0F is 4, so Yes then No; MB_OK and any
    // unknown value give a lone OK.
    switch (flags & kMbButtonsMask) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int MessageEscapeResult(int flags)
{
    const QList<int> buttons = MessageButtons(flags);
    if (buttons.contains(IDCANCEL))
        return IDCANCEL;
    // MB_YESNO has neither Cancel nor a lone OK, so it gives 0 and cannot be escaped.
    if (buttons == QList<int>{IDOK})
        return IDOK;
    return 0;
}

TUiServices::~TUiServices() = default;

// Without a user, a dialog form ends as cancelled.
int TUiServices::RunDialog(TCustomForm&) { return IDCANCEL; }

int TUiServices::RunQtDialog(QDialog&) { return 0; }

void ShowHelpNotInstalled(const QString& caption)
{
    Ui().MessageBox(QStringLiteral("Help is not installed."), caption, MB_OK | MB_ICONINFORMATION);
}

void ShowException(const QString& message) { Ui().MessageBox(message, QString(), MB_OK | MB_ICONERROR); }

void ShowException(const std::exception& error)
{
    // The program's own exceptions show their Message(); others show what() decoded as local 8-bit
    // text.
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        ShowException(own->Message());
    else
        ShowException(QString::fromLocal8Bit(error.what()));
}

void ShowCurrentException()
{
    // Outside a catch there is no current exception, and the bare throw below would terminate the
    // program, so nothing is shown.
    if (!std::current_exception())
        return;
    try {
        // Rethrowing the handled exception lets the catch clauses sort it by type.
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(QStringLiteral("An unknown error occurred"));
    }
}

int TUiServices::DragDistance()
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Style hints need a QGuiApplication; with a plain core application or none, a drag starts
    // after 4 pixels.
    return app ? QGuiApplication::styleHints()->startDragDistance() : 4;
}

int TUiServices::WheelScrollLines()
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app ? QGuiApplication::styleHints()->wheelScrollLines() : 3;
}

namespace {

std::unique_ptr<TUiServices>& Installed()
{
    // A null slot means nothing is installed and Ui() answers headless.
    static std::unique_ptr<TUiServices> services;
    return services;
}

bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

TUiServices& Ui()
{
    // The headless set is built once and used whenever the slot is empty.
    static THeadlessUiServices headless;
    return Installed() ? *Installed() : headless;
}

std::unique_ptr<TUiServices> SetUi(std::unique_ptr<TUiServices> services)
{
    // The old services are taken out before the new ones go in; passing null returns to the
    // headless set.
    std::unique_ptr<TUiServices> previous = std::move(Installed());
    Installed() = std::move(services);
    return previous;
}

QString NewGuidString() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

void ParseMemInfo(const QByteArray& text, uint64_t& totalKB, int& loadPercent)
{
    totalKB = 0;
    loadPercent = 0;
    uint64_t available = 0;
    uint64_t free = 0;
    bool haveAvailable = false;
    for (const QByteArray& line : text.split('\n')) {
        // A line such as "MemTotal: 16384 kB" splits into key, number and unit; lines without a
        // number in second place are skipped.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        bool ok = false;
        const uint64_t value = parts[1].toULongLong(&ok);
        if (!ok)
            continue;
        if (parts[0] == "MemTotal:")
            totalKB = value;
        else if (parts[0] == "MemAvailable:")
            available = value, haveAvailable = true;
        else if (parts[0] == "MemFree:")
            free = value;
    }
    // Without MemTotal both results stay 0, which also avoids dividing by zero.
    if (totalKB == 0)
        return;
    // MemAvailable is preferred over MemFree and capped at the total so the subtraction cannot
    // wrap: total 16000000 with 4000000 available gives 75.
    const uint64_t unused = std::min(haveAvailable ? available : free, totalKB);
    loadPercent = RoundClamped(100.0 * static_cast<double>(totalKB - unused) / totalKB);
}

TSystemInfo ReadSystemInfo()
{
    TSystemInfo info;
    info.platform = QSysInfo::kernelType();
    info.productName = QSysInfo::prettyProductName();
    // Kernel version "6.5.0-14-generic" gives 6, 5 and 0; missing parts capture empty text, which
    // reads as 0.
    const auto m =
        QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?")).match(QSysInfo::kernelVersion());
    if (m.hasMatch()) {
        info.majorVersion = m.captured(1).toInt();
        info.minorVersion = m.captured(2).toInt();
        info.build = m.captured(3).toInt();
    }
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly))
        ParseMemInfo(meminfo.read(64 * 1024), info.totalPhysicalKB, info.memoryLoadPercent);
    return info;
}

// ---- THeadlessUiServices

int THeadlessUiServices::MessageBox(const QString& text, const QString& caption, int flags)
{
    // Nobody can answer: take the way out, or the last (most cautious) button.
    const int escape = MessageEscapeResult(flags);
    // MB_OKCANCEL gives IDCANCEL; MB_YESNO, with no escape, gives IDNO.
    return escape ? escape : MessageButtons(flags).back();
}

void THeadlessUiServices::Beep() {}

TFileDialogResult THeadlessUiServices::OpenFileDialog(const TFileDialogOptions& options)
{
    // In member order: not accepted, no file name, the caller's filter index, not read-only.
    return {false, {}, options.filterIndex, false};
}

TFileDialogResult THeadlessUiServices::SaveFileDialog(const TFileDialogOptions& options)
{
    return {false, {}, options.filterIndex, false};
}

bool THeadlessUiServices::ColorDialog(TColor&) { return false; }
bool THeadlessUiServices::FontDialog(TFontChoice&) { return false; }
bool THeadlessUiServices::PrintDialog(TPrintDialogData&) { return false; }
int THeadlessUiServices::PopupMenu(const QList<TPopupItem>&, const QPoint&) { return -1; }

std::optional<QString> THeadlessUiServices::InputBox(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

QSize THeadlessUiServices::ScreenSize()
{
    // Without a GUI application or a primary screen, 1024 by 768 is assumed.
    if (HaveGui())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->size();
    return {1024, 768};
}

int THeadlessUiServices::PixelsPerInch()
{
    if (HaveGui())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return RoundClamped(screen->logicalDotsPerInch());
    return 96;
}

bool THeadlessUiServices::ShiftDown()
{
    // Asks for the keyboard state at the moment of the call; false without a GUI application.
    return HaveGui() && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool THeadlessUiServices::CtrlDown()
{
    return HaveGui() && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool THeadlessUiServices::AltDown()
{
    return HaveGui() && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

QString THeadlessUiServices::CreateGuid() { return NewGuidString(); }

TSystemInfo THeadlessUiServices::SystemInfo() { return ReadSystemInfo(); }

}  // namespace lum
