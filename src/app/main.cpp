// The program's entry point: it reads no command line.
#include "app/admin_app.h"
#include "pages/shares/share_manage.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    shares::RegisterOwnShareManage();
    CAdminApp app;
    if (!app.InitInstance()) return 1;
    return app.Run();
}
