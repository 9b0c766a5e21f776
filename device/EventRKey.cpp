#include "device/EventRKey.h"
