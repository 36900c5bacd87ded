// Program start: the application object, the six windows, the message loop.
#include "About.h"
#include "HelpUnit.h"
#include "PageSetup.h"
#include "SetAreaUnit.h"
#include "ZoomUnit.h"
#include "main.h"
#include "Startup.h"

#include <cstdio>
#include <cstdlib>

// Sets the title and icon, creates the six forms in this order and runs the message loop. An
// Exception that escapes any of these steps is shown with its message, and the function always
// returns 0.
int WinMain(int& argc, char** argv)
{
    try {
        Application->Initialize(argc, argv);
        Application->Title = "Vistrel3";
        Application->Icon = "icons/Vistrel32.bmp";
        Application->CreateForm(MainForm);
        Application->CreateForm(SetupForm);
        Application->CreateForm(AboutForm);
        Application->CreateForm(SetAreaForm);
        Application->CreateForm(ZoomForm);
        Application->CreateForm(HelpForm);
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error.Message);
    } catch (...) {
        // Any other thrown type is turned into an Exception with an empty message, so it is shown
        // the same way as a real one.
        try {
            throw Exception("");
        } catch (const Exception& error) {
            Application->ShowException(error.Message);
        }
    }
    return 0;
}

// Without a display it can draw on the program cannot start: it says so and
// ends with status 1, where every other end is 0.
int main(int argc, char** argv)
{
    PrepareProcess();
    const TDisplayCheck display = PrepareDisplay();
    // Only dcUsable continues; dcNoDisplay gets the cannot-open text, and every other result gets
    // the colour-depth text.
    if (display != dcUsable) {
        const char* name = std::getenv("DISPLAY");
        // An unset or empty DISPLAY prints this note in place of a display name.
        name = name && *name ? name : "(DISPLAY is not set)";
        if (display == dcNoDisplay)
            std::fprintf(stderr,
                         "Vistrel3: cannot open the X display %s. Vistrel needs an X11 desktop "
                         "(Xorg, or XWayland with DISPLAY set).\n",
                         name);
        else
            std::fprintf(stderr,
                         "Vistrel3: cannot draw on the X display %s: its colours are not true colour "
                         "of 15 bits or more. Vistrel needs a 16, 24 or 32-bit desktop.\n",
                         name);
        return 1;
    }
    // The application object is built only after the display check passes, and it lives on main's
    // stack until WinMain returns.
    TApplication application;
    // WinMain's result is ignored; after the check, main returns 0 on every path.
    WinMain(argc, argv);
    return 0;
}
