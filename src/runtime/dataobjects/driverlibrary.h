#pragma once

namespace ordexa::dataobjects {

// A function of the client library a Qt SQL driver runs on, found in that library as the driver
// loaded it; null while the library is not in the process. The program does not link the client
// libraries itself: they and what they pull in (TLS, LDAP, Kerberos) would be loaded and
// relocated at every start of every program, for the few calls made on a connection that exists.
// Asked for only with a handle the driver gave, so the library is there; the driver keeps it.
void* driverLibraryFunction(const char* library, const char* name);

// The client libraries of the SQLite and PostgreSQL drivers, by the names they are loaded under.
inline constexpr const char* kSqliteLibrary = "libsqlite3.so.0";
inline constexpr const char* kPostgresLibrary = "libpq.so.5";

template <typename Function> Function* driverLibraryFunction(const char* library, const char* name) {
    return reinterpret_cast<Function*>(driverLibraryFunction(library, name));
}

} // namespace ordexa::dataobjects
