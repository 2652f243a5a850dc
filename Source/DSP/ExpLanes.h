#pragma once

// The exponentials' lanes live with the other intrinsics in Simd/; this name stays for the code that includes it
// here.
#include "DSP/Simd/ExpLanes.h"
