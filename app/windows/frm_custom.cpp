/*
 * Creates the two controls by ProgID while the form is constructed, giving the form only to Comm1.
 */
#include "app/windows/frm_custom.h"

#include "app/core/comm_control.h"

frmCustom::frmCustom()
    : Form(QStringLiteral("frmCustom")),
      Comm1(new CommControl(QStringLiteral("Quorvel_2.Comm"), this)),
      CommInfo1(automation::DispatchObject::create(QStringLiteral("Quorvel_2.CommInfo"))) {}

frmCustom::~frmCustom() = default;
