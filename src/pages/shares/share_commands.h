// The share commands: stop sharing, the share-management dialog, mapping a network drive.
#pragma once
#include "netapi/machine.h"
#include "seam/platform.h"

#include <string>

class CShareCtrl;

// Asks and deletes the share of the Shares page's selected row on the machine, by the name the
// machine gave it; true when it was deleted.
bool StopSharing(const CShareCtrl& shares, const netapi::Machine& machine);
// Runs the share-management dialog for the machine, then reloads the Shares page.
void ManageShares(HWND window, CShareCtrl& shares, const netapi::Machine& machine);
// The connect-network-drive dialog, preset with the resource when it names a remote path.
void ConnectNetworkDrive(HWND window, NETRESOURCEW& resource);
// ID_MAP_DRIVE: preset with the Shares page's selected "Disk drive" share of the machine,
// plain otherwise.
void MapNetworkDrive(HWND window, const CShareCtrl& shares, const netapi::Machine& machine);
