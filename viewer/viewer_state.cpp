/*
 * Defines the shared State and Settings records and role colouring.
 */
#include "viewer_state.h"

#include "platform/console.h"

ViewerState State;
ViewerSettings Settings;

void SetRoleColors(ColorRole role) { ConsoleColor(Settings.Colors[role].Fore, Settings.Colors[role].Back); }
