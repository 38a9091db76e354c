/*
 * Registers the text and choice peer families once, however often it is called.
 */
#include "framework/controls/ui/standard_peers.h"

namespace lum {

void RegisterStandardPeers()
{
    static const bool done = [] {
        RegisterTextPeers();
        RegisterChoicePeers();
        return true;
    }();
    (void)done;
}

}  // namespace lum
