// The print command of the main window: the weighing report on the current series.
#include "app/series/print_command.h"
#include "app/windows/glowna.h"
#include "app/windows/program.h"
#include "platform/ui/check_box.h"
#include "platform/ui/toolbar.h"

void Glowna::mnudrukuj_Click() {
    if (m_print == nullptr)
        m_print = std::make_unique<PrintCommand>(
            PrintCommandParts{m_program.state, *Check1, *this, data.Adodc1, *Toolbar1,
                              m_program.pasek, m_program.dataEnvironment, m_program.raport1});
    m_print->mnudrukuj_Click();
}
