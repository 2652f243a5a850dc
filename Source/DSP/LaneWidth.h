#pragma once

// The lanes' width lives with the other lane types in Simd/; this name stays for the code that includes it here.
#include "DSP/Simd/LaneWidth.h"
