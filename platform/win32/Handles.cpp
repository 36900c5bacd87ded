/*
 * Keeps region and device-context objects in one map keyed by handle. NewHandle stores an object
 * under the next counter value, ObjectOf finds it and checks its kind, FreeHandle erases it, and
 * LiveHandleCount walks the whole map to count one kind.
 */
#include "Handles.h"

#include <map>

namespace {
std::map<uintptr_t, TGdiObject>& Table()
{
    static std::map<uintptr_t, TGdiObject> table;
    return table;
}
// Handles count upward from this start, one per NewHandle call.
uintptr_t nextHandle = 0x1000;
} // namespace

uintptr_t NewHandle(TGdiObject object)
{
    const uintptr_t handle = nextHandle++;
    Table().emplace(handle, std::move(object));
    return handle;
}

template <typename T>
T* ObjectOf(uintptr_t handle)
{
    auto found = Table().find(handle);
    return found == Table().end() ? nullptr : std::get_if<T>(&found->second);
}

bool FreeHandle(uintptr_t handle)
{
    return Table().erase(handle) > 0;
}

template <typename T>
int LiveHandleCount()
{
    int count = 0;
    for (const auto& [handle, object] : Table())
        count += std::holds_alternative<T>(object) ? 1 : 0;
    return count;
}

// The templates are defined only in this file, so these instantiations supply the region and
// device-context versions that other files link against.
template QRegion* ObjectOf<QRegion>(uintptr_t);
template TDeviceContext* ObjectOf<TDeviceContext>(uintptr_t);
template int LiveHandleCount<QRegion>();
template int LiveHandleCount<TDeviceContext>();

int LiveRegionCount()
{
    return LiveHandleCount<QRegion>();
}

int LiveDCCount()
{
    return LiveHandleCount<TDeviceContext>();
}
