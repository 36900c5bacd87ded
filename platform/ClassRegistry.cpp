// The classes a form resource may name. Each new control class adds itself here.
#include "Buttons.h"
#include "CSpin.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FormResource.h"
#include "PrintDialogs.h"
#include "WebBrowser.h"
#include "Shape.h"
#include "StdCtrls.h"

namespace {
// Registers a factory under the given name that creates a T owned by the component passed in.
template <typename T>
void Register(const char* name)
{
    RegisterComponentClass(name, [](TComponent* owner) -> TComponent* { return new T(owner); });
}
} // namespace

// Called from the TApplication constructor. Each name must match the class name exactly as a form
// resource writes it, or that resource cannot be loaded.
void RegisterStandardClasses()
{
    Register<TPanel>("TPanel");
    Register<TImage>("TImage");
    Register<TLabel>("TLabel");
    Register<TListBox>("TListBox");
    Register<TEdit>("TEdit");
    Register<TCheckBox>("TCheckBox");
    Register<TGroupBox>("TGroupBox");
    Register<TCSpinEdit>("TCSpinEdit");
    Register<TBitBtn>("TBitBtn");
    Register<TBevel>("TBevel");
    Register<TSpeedButton>("TSpeedButton");
    Register<TShape>("TShape");
    Register<TTimer>("TTimer");
    Register<TSaveDialog>("TSaveDialog");
    Register<TPrintDialog>("TPrintDialog");
    Register<TPrinterSetupDialog>("TPrinterSetupDialog");
    Register<TCppWebBrowser>("TCppWebBrowser");
}
