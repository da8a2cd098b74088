/*
 * Runs the fuzzer's bytes through the KVC text conversion twice, with the oem flag off and then
 * on. An ordexa::Exception is an accepted end.
 */
#include "render/kvcconversion.h"
#include "support/exceptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool oem : {false, true}) {
        try {
            ordexa::render::convertKvcText(text, oem);
        } catch (const ordexa::Exception&) {
        }
    }
    return 0;
}
