/*
 * Keeps the process-wide set of function libraries and finds the one that owns a name.
 * Registration fills both a list, used for listing functions, and an index by upper-case name,
 * used for lookup. Nothing here takes a lock, so registering must not overlap with other use on
 * another thread.
 */
#include "engine/expressions/functionregistry.h"

#include "engine/expressions/standardfunctions.h"

#include <QHash>
#include <typeinfo>

namespace ordexa::engine {

namespace {

struct Registry {
    QList<std::shared_ptr<FunctionLibrary>> libraries;
    QHash<QString, std::shared_ptr<FunctionLibrary>> byName; // upper-case name
};

// Created on first use, so it is ready even for calls made during static initialisation.
Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

void registerFunctionLibrary(std::shared_ptr<FunctionLibrary> library) {
    if (!library)
        return;
    Registry& reg = registry();
    const FunctionLibrary& added = *library;
    // One library per class: a second object of the same dynamic type is ignored.
    for (const auto& present : reg.libraries) {
        if (typeid(*present) == typeid(added))
            return;
    }
    reg.libraries.append(library);
    // A name that a standard function or an earlier library already has stays theirs.
    for (const FunctionLibrary::Info& info : library->functions()) {
        const QString key = info.name.toUpper();
        if (!findStandardFunction(key) && !reg.byName.contains(key))
            reg.byName.insert(key, library);
    }
}

QList<FunctionLibrary::Info> registeredFunctions() {
    QList<FunctionLibrary::Info> infos;
    for (const StandardFunction* function : standardFunctions()) {
        infos.append({QString::fromUtf16(function->name), QString::fromUtf16(function->category),
                      QString::fromUtf16(function->help)});
    }
    infos.append(aggregateFunctions());
    for (const auto& library : registry().libraries)
        infos.append(library->functions());
    return infos;
}

// Matches in any case; an unknown name gives a null pointer.
std::shared_ptr<FunctionLibrary> findFunctionLibrary(const QString& name) {
    return registry().byName.value(name.toUpper());
}

} // namespace ordexa::engine
