#include "viewer_state.h"

ViewerState State;
ViewerSettings Settings;
