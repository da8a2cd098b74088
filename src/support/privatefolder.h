#pragma once

#include <QString>

namespace ordexa {

// /tmp/<prefix>-<uid>: made for this user only (0700) and used only when it is a real folder of
// this user's, so no other user can plant files in it. Empty when that cannot be had.
QString privateTempFolder(const QString& prefix);

} // namespace ordexa
