// The share commands: stop sharing, the share-management dialog, mapping a network drive.
#pragma once
#include "platform/seam/platform.h"

#include <string>

// Asks and deletes the share of the Shares page's selected row; true when it was deleted.
bool StopSharing();
// Runs the share-management dialog for the machine, then reloads the Shares page.
void ManageShares(HWND window, const std::string& machine);
// The connect-network-drive dialog, preset with the resource when it names a remote path.
void ConnectNetworkDrive(HWND window, NETRESOURCEA& resource);
// Command 32809: preset with the selected "Disk drive" share, plain otherwise.
void MapNetworkDrive(HWND window);
