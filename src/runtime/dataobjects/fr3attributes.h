#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace ordexa::dataobjects {

// What an object adds to its element in the version-3 form export, in order.
using Fr3Attributes = std::vector<std::pair<QString, QString>>;

class Fr3Exportable {
public:
    virtual ~Fr3Exportable() = default;
    virtual Fr3Attributes fr3Attributes() const = 0;
};

} // namespace ordexa::dataobjects
