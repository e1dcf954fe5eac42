#pragma once
// The number boxes' checks are shared by every dialog; they live with the other widget helpers.
#include "ui/numberinput.h"
