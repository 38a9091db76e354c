/*
 * Registers the painted peer for the code editor class once, through a static initialised by a
 * lambda.
 */
#include "codeedit/ui/code_edit_windows.h"

#include "codeedit/custom_edit.h"
#include "framework/controls/ui/painted_peer.h"

namespace lum {

void InstallCodeEditWindows()
{
    static const bool done = [] {
        RegisterPeerClass(TceCustomEdit::StaticClass(), &TPaintedPeer::Make);
        return true;
    }();
    (void)done;
}

}  // namespace lum
