#include "engine/model/layoutfile.h"
#include "engine/model/report.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace ordexa;

// Layout files: reading must end in a layout or an ELayoutError, and what was read must write.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    engine::Report report;
    try {
        engine::layoutfile::read(report, bytes, QStringLiteral("fuzz.kvf"));
        engine::layoutfile::write(report);
    } catch (const Exception&) {
    }
    return 0;
}
