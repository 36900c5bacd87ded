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
        try {
            throw Exception("");
        } catch (const Exception& error) {
            Application->ShowException(error.Message);
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (!PrepareDisplay()) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "Vistrel3: cannot open the X display %s. Vistrel needs an X11 desktop "
                     "(Xorg, or XWayland with DISPLAY set).\n",
                     display && *display ? display : "(DISPLAY is not set)");
        return 0;
    }
    TApplication application;
    WinMain(argc, argv);
    return 0;
}
