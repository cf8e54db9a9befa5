#pragma once
// The whole program in this process, started in a folder of its own with its link to the
// simulated balance, which runs as its own process over loopback TCP or a pseudo-terminal.
#include "app/core/comm_control.h"
#include "platform/db/recordset.h"
#include "tests/app/windows/started_program.h"
#include "tests/support/controls_registration.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

namespace test {

class RunningProgramTest : public ::testing::Test, protected StartedProgram {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(prepareProgramProcess()); }
};

} // namespace test
