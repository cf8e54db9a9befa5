#include "app/windows/glowna.h"

#include "app/windows/program.h"

void Glowna::Form_Load() {}
