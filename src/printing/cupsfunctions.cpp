/*
 * Loads libcups at run time and finds functions in it by name; every lookup shares one library
 * handle.
 */
#include "printing/cupsfunctions.h"

#include "support/exceptions.h"

#include <QString>
#include <dlfcn.h>

namespace ordexa::printing {

namespace {

struct CupsLibrary {
    void* handle = nullptr;
    QString error;

    CupsLibrary() {
        // The soname the program was built against; kept loaded until the program ends.
        handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            error = QString::fromLocal8Bit(dlerror());
    }
};

} // namespace

void* cupsLibraryFunction(const char* name) {
    // Built at the first call, once even when several threads arrive together. A failed load is
    // kept as well, so later calls throw the same error without trying again.
    static const CupsLibrary library;
    if (!library.handle)
        throw EPrinter(QStringLiteral("The print system (CUPS) cannot be used: %1").arg(library.error));
    void* function = dlsym(library.handle, name);
    if (!function)
        throw EPrinter(QStringLiteral("The print system (CUPS) cannot be used: its library has no %1")
                           .arg(QLatin1String(name)));
    return function;
}

} // namespace ordexa::printing
