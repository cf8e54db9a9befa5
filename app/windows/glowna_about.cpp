// The main window's help command: the About window, shown without blocking.
#include "app/windows/glowna.h"

#include "app/windows/program.h"

void Glowna::mnupomoc_Click() {
    m_program.about->Show();
}
