#pragma once

#include <atomic>

namespace ordexa::printing {

// libcups is loaded the first time a printer is asked about, not at every start: with it come
// TLS, Kerberos and Avahi, a score of libraries that a run making a PDF or checking a layout never
// uses. The function of that name in it; throws EPrinter when the library or the function is not
// there.
void* cupsLibraryFunction(const char* name);

template <typename Function> class CupsFunction;

// Calls a CUPS function through the loaded library, looked up at its first call.
template <typename Result, typename... Arguments> class CupsFunction<Result(Arguments...)> {
public:
    explicit constexpr CupsFunction(const char* name) : m_name(name) {}

    Result operator()(Arguments... arguments) const {
        Pointer function = m_function.load(std::memory_order_acquire);
        if (!function) {
            function = reinterpret_cast<Pointer>(cupsLibraryFunction(m_name));
            m_function.store(function, std::memory_order_release);
        }
        return function(arguments...);
    }

private:
    using Pointer = Result (*)(Arguments...);
    const char* m_name;
    mutable std::atomic<Pointer> m_function = nullptr;
};

} // namespace ordexa::printing

// An object named as the CUPS function, declared where the calls are: the calls keep their form,
// and as the name now stands for an object, they no longer reach the function the header declares
// (no look-up by the arguments' types either), so nothing links to libcups.
#define ORDEXA_CUPS_FUNCTION(name) const ::ordexa::printing::CupsFunction<decltype(::name)> name(#name)
