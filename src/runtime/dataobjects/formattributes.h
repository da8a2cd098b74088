#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace ordexa::dataobjects {

// What an object adds to its element in the form export, in order.
using FormAttributes = std::vector<std::pair<QString, QString>>;

class FormExportable {
public:
    virtual ~FormExportable() = default;
    virtual FormAttributes formAttributes() const = 0;
};

} // namespace ordexa::dataobjects
