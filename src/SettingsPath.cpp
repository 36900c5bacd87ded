#include "SettingsPath.h"

#include <cstdlib>

String SettingsFilePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    String folder;
    if (config && *config) {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = String(home && *home ? home : ".") + "/.config";
    }
    return folder + "/Vistrel.ini";
}
