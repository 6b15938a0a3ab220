#pragma once

#include "builder_state.h"

// The builder's own look at VIRD.INI: the host's /VIRD.INI, then the
// current directory's, then the one beside the program. Only the first
// colour pair of /COLOR has an effect: the logo's starting colours. None is
// read in secure mode (VIRD_SECURE).
void ReadIniDirect(BuilderState& state);
