// The preview of the viewer's screen in the colours being edited, and the
// arrow-key colour selection.
#pragma once

// Recomputes the five role attributes from the pairs.
void ComputeRoleAttrs();
void SampleScreen();
// role: 1 Text … 5 Highlight. Enter keeps the change, Esc restores all.
void SelectColor(int role);
