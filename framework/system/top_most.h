// Windows that stay on top step back while the program shows a window that
// must come first (the preview over a splash form or a floating tool bar):
// NormalizeTopMosts lowers every top-level window that stays on top, and
// RestoreTopMosts puts them back. Calls nest: only the outermost pair acts,
// and the restore raises again exactly the windows it lowered that still
// exist, never one that was not on top before.
#pragma once

namespace lum {

void NormalizeTopMosts();
void RestoreTopMosts();
// How deep the calls nest now; 0 when nothing is lowered.
int TopMostLevel();

// Lowered for a scope, restored however it is left.
class TTopMostsLowered {
public:
    TTopMostsLowered() { NormalizeTopMosts(); }
    ~TTopMostsLowered() { RestoreTopMosts(); }
    TTopMostsLowered(const TTopMostsLowered&) = delete;
    TTopMostsLowered& operator=(const TTopMostsLowered&) = delete;
};

}  // namespace lum
