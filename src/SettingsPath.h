// Where the settings file lives: Vistrel.ini in $XDG_CONFIG_HOME, or in
// ~/.config when that is not set.
#pragma once

#include "System.h"

String SettingsFilePath();
