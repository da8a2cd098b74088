#include "engine/expressions/script.h"

#include <QString>
#include <cstddef>
#include <cstdint>

using namespace ordexa::engine;

// Parsing any text ends in a script or an EScriptError. Scripts are not run: a loop may
// legitimately take its ten million rounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        Script::parse(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EScriptError&) {
    }
    return 0;
}
