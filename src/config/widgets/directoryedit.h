#pragma once

#include "config/widgets/buttonedit.h"

namespace ordexa {

// A folder field: its button opens a folder chooser that starts at the folder typed.
class DirectoryEdit : public ButtonEdit {
    Q_OBJECT
    Q_CLASSINFO("ControlClass", "TDIRECTORYEDIT")

public:
    explicit DirectoryEdit(QWidget* parent = nullptr);
};

} // namespace ordexa
