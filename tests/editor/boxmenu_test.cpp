#include "BOXMENU.h"
