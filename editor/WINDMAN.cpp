#include "WINDMAN.h"
