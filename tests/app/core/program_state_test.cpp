/*
 * Checks the window title built from a balance number and the values that a newly made
 * ProgramState holds before a test or a loader has changed it.
 */
#include "app/core/program_state.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramState, TheApplicationTitleCarriesTheBalanceNumber) {
    EXPECT_EQ(ApplicationTitle(QStringLiteral("1")), u"Teralis Pondero [1]");
    EXPECT_EQ(ApplicationTitle(QStringLiteral("7")), u"Teralis Pondero [7]");
}

TEST(ProgramState, StartsWithTheDesignedValues) {
    const ProgramState state;
    EXPECT_EQ(state.Wartosci.UBound(), 0);
    EXPECT_EQ(state.CzasStartu, 0.0);
    EXPECT_EQ(state.CyklZakres.items(), (std::array<std::int32_t, 2>{0, 0}));
    // The flags are joined with ||, so a single one that starts as true fails the check, without
    // telling which.
    EXPECT_FALSE(state.Kontynuuj || state.NowyCykl || state.WykresOtwarty || state.RaportOtwarty ||
                 state.TransmisjaCiagla || state.BazaSkompaktowana || state.PomiarCieczy ||
                 state.FastExportEnabled || state.PomiarShowNote || state.PomiarShowSave);
    EXPECT_EQ(state.LicznikKompaktowan, 0);
    EXPECT_EQ(state.Komunikaty.size(), 51u);
}

} // namespace
