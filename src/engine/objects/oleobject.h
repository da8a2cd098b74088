#pragma once

#include "engine/objects/standardobjects.h"

namespace ordexa::engine {

// A document of another Windows program, linked or embedded into a layout made there. Linux has
// no OLE to run that program, so what prints is the picture the object keeps of the document
// (`Picture`, as a picture object keeps its own); without one it prints nothing.
class OleObject : public PictureObject {
public:
    QString className() const override { return QStringLiteral("OLE"); }
};

} // namespace ordexa::engine
