// The preview of the viewer's screen in the colours being edited, and the
// arrow-key colour selection.
#pragma once

#include "viewer_settings.h"

// Recomputes the five role attributes from the pairs.
void ComputeRoleAttrs();
void SampleScreen();
// Enter keeps the change, Esc restores all.
void SelectColor(ColorRole role);
