#pragma once
// The hidden window that carries the program's link control Comm1 and a port enumeration control
// nothing uses. It is never shown; touching it loads it.
#include "platform/automation/dispatch_object.h"
#include "platform/ui/form.h"

class CommControl;

class frmCustom : public ui::Form {
    Q_OBJECT
public:
    // Creates both controls by ProgID; fails with error 429 when the link control cannot be
    // created. The port enumeration control stays empty when it cannot be created.
    frmCustom();
    ~frmCustom() override;

    CommControl* Comm1;
    automation::DispatchObject CommInfo1;
};
