#include "Gdi.h"

#include <map>

namespace {
std::map<HDC, TDeviceContext>& Contexts()
{
    static std::map<HDC, TDeviceContext> contexts;
    return contexts;
}
HDC nextDC = 0x2000;
} // namespace

HDC RegisterDC(const TDeviceContext& context)
{
    HDC handle = nextDC++;
    Contexts()[handle] = context;
    return handle;
}

TDeviceContext* DCOf(HDC dc)
{
    auto found = Contexts().find(dc);
    return found == Contexts().end() ? nullptr : &found->second;
}

void UnregisterDC(HDC dc)
{
    Contexts().erase(dc);
}

int LiveDCCount()
{
    return static_cast<int>(Contexts().size());
}
