/*
 * Parses the fuzzer's bytes into an in-memory dataset, then walks it from the first record to the
 * end and turns each field into a string, so reading back is exercised as well as parsing.
 */
#include "data/recordsetreader.h"
#include "support/exceptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ordexa::data::MemoryDataset dataset =
            ordexa::data::readRecordset(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        for (dataset.first(); !dataset.eof(); dataset.next())
            for (int i = 0; i < dataset.fieldCount(); ++i)
                dataset.field(i).asString();
    } catch (const ordexa::Exception&) {
    }
    return 0;
}
