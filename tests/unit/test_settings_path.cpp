// Where the settings file lives, by what the environment names.
#include "SettingsPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

// Sets or unsets an environment variable for one test, putting it back after.
class ScopedVariable {
public:
    // The earlier value, if any, is kept before the change; a null value unsets the variable.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            saved_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts the earlier value back, or unsets the variable if it had none before.
    ~ScopedVariable()
    {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    // An optional, so that an unset variable and one set to the empty string are told apart on
    // restore.
    std::optional<String> saved_;
};

// Home folder from the password database for the effective user, or empty if there is no entry.
String PasswordHome()
{
    const passwd* entry = getpwuid(geteuid());
    return entry ? entry->pw_dir : "";
}

// A non-empty XDG_CONFIG_HOME holds the file directly. Otherwise a non-empty HOME is used with
// .config. Unset and empty count alike and fall back to the password database.
TEST(SettingsPathTest, FollowsConfigHomeThenHomeThenThePasswordDatabase)
{
    ASSERT_FALSE(PasswordHome().empty());
    struct Case {
        const char* configHome;
        const char* home;
        String expected;
    };
    const Case cases[] = {
        {"/some/where", "/home/user", "/some/where/Vistrel.ini"},
        {"/some/where", nullptr, "/some/where/Vistrel.ini"},
        {nullptr, "/home/user", "/home/user/.config/Vistrel.ini"},
        {"", "/home/user", "/home/user/.config/Vistrel.ini"},
        {nullptr, nullptr, PasswordHome() + "/.config/Vistrel.ini"},
        {"", "", PasswordHome() + "/.config/Vistrel.ini"},
    };
    for (const Case& test : cases) {
        // Both variables are scoped inside the loop, so each round starts from the values the
        // process had.
        ScopedVariable configHome("XDG_CONFIG_HOME", test.configHome);
        ScopedVariable home("HOME", test.home);
        EXPECT_EQ(SettingsFilePath(), test.expected)
            << "XDG_CONFIG_HOME=" << (test.configHome ? test.configHome : "(unset)")
            << " HOME=" << (test.home ? test.home : "(unset)");
    }
}

} // namespace
