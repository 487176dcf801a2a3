#pragma once

#include "character/acs/acs_file.h"

// Merlin's 16 x 16 tray icon (hat and face), as the two packed DIBs the file stores.
acs::TrayIcon merlinTrayIcon();
