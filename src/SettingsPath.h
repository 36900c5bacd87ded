// Where the settings file lives: Vistrel.ini in $XDG_CONFIG_HOME, or in
// ~/.config when that is not set; the home is $HOME, or the user's home in
// the password database when HOME is not set.
#pragma once

#include "System.h"

String SettingsFilePath();
