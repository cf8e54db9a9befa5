#include "app/windows/frm_custom.h"

#include "app/core/comm_control.h"
#include "platform/core/runtime_error.h"

namespace {

// Nothing uses the port enumeration control, so a library that cannot create it yet does not
// stop the program.
automation::DispatchObject createCommInfo() {
    try {
        return automation::DispatchObject::create(QStringLiteral("Quorvel_2.CommInfo"));
    } catch (const rt::RuntimeError&) {
        return {};
    }
}

} // namespace

frmCustom::frmCustom()
    : Form(QStringLiteral("frmCustom")),
      Comm1(new CommControl(QStringLiteral("Quorvel_2.Comm"), this)), CommInfo1(createCommInfo()) {}

frmCustom::~frmCustom() = default;
