// The main window's way into the options window: its menu item and toolbar button, and the
// start-up when the link does not open.
#include "app/windows/glowna.h"

#include "app/acquisition/error_handling.h"
#include "app/windows/program.h"

void Glowna::mnuopcje_Click() {
    endsSilentlyOnError([&] { PokazOpcje(); });
}

void Glowna::PokazOpcje() {
    m_program.opcje->showModal();
}
