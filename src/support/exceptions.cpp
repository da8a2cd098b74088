/*
 * Words the message for an error built from its code alone: 103 has a fixed text because strerror
 * would describe an unrelated system error.
 */
#include "support/exceptions.h"

#include <cstring>

namespace ordexa {

namespace {
QString ioErrorText(int errorCode) {
    if (errorCode == EInOutError::FileNotOpen)
        return QStringLiteral("I/O error 103: file not open");
    return QStringLiteral("I/O error %1: %2")
        .arg(errorCode)
        .arg(QString::fromLocal8Bit(std::strerror(errorCode)));
}
} // namespace

EInOutError::EInOutError(int errorCode) : EInOutError(errorCode, ioErrorText(errorCode)) {}

} // namespace ordexa
