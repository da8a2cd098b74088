#include "runtime/dataobjects/driverlibrary.h"

#include <dlfcn.h>

namespace ordexa::dataobjects {

void* driverLibraryFunction(const char* library, const char* name) {
    // Never loads a library: one the driver did not load cannot belong to its handle.
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* function = dlsym(handle, name);
    // Only the reference just taken goes; the driver's own keeps the library and the function.
    dlclose(handle);
    return function;
}

} // namespace ordexa::dataobjects
