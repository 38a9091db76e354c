/*
 * Runs UI work and shows the message of an escaping engine or standard exception in an error box;
 * other thrown types still propagate.
 */
#include "engine/ui/qr_ui_errors.h"

#include "framework/core/exceptions.h"
#include "framework/system/ui_services.h"

namespace lum {

void GuardQRUi(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Exception& e) {
        Ui().MessageBox(e.Message(), QString(), MB_OK | MB_ICONERROR);
    } catch (const std::exception& e) {
        Ui().MessageBox(QString::fromLocal8Bit(e.what()), QString(), MB_OK | MB_ICONERROR);
    }
}

}  // namespace lum
