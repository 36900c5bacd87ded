#include "SettingsPath.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {
// The user's home as the password database has it, for a session that has
// no HOME; empty when it has none either.
String HomeOfUser()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return String();
    return found->pw_dir;
}
} // namespace

String SettingsFilePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config)
        return String(config) + "/Vistrel.ini";
    const char* homeVariable = std::getenv("HOME");
    const String home = homeVariable && *homeVariable ? String(homeVariable) : HomeOfUser();
    // With no home anywhere the file stays beside the program's start.
    return (home.empty() ? String(".") : home) + "/.config/Vistrel.ini";
}
