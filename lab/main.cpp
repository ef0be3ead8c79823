// The lab program: Zorbel over a simulated network, so that every page and command can be
// tried on a machine without a Windows network.
#include "app/admin_app.h"
#include "lab/lab_network.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    sim::Network network;
    BuildLabNetwork(network);
    platform::ScopedPlatform seam(network);
    CAdminApp app;
    if (!app.InitInstance()) return 1;
    return app.Run();
}
