// The lab program: Zorbel over a simulated network, so that every page and command can be
// tried on a machine without a Windows network.
#include "app/admin_app.h"
#include "lab/lab_network.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The network, and the seam's hold on it, last as long as the process: a worker blocked
    // in a call to a machine that never answers may still return into them as the program ends.
    auto* network = new sim::Network;
    BuildLabNetwork(*network);
    new platform::ScopedPlatform(*network);
    CAdminApp app;
    if (!app.InitInstance()) return 1;
    return app.Run();
}
