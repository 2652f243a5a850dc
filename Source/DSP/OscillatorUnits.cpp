// The unit loop is branch-free only if the compiler may evaluate both sides of a select; that does not
// change any result, it only drops the assumption that floating-point operations trap.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC optimize("no-trapping-math")
#endif

#include "DSP/OscillatorUnits.h"

namespace myr
{
void renderUnits (int shape, OscillatorUnits& units, int first, int count, float frequency, const float* incrementPerHz,
                  float* out) noexcept
{
    switch (shape)
    {
    case kShapeSaw:
        renderUnits<kShapeSaw> (units, first, count, frequency, incrementPerHz, out);
        break;
    case kShapeSquare:
        renderUnits<kShapeSquare> (units, first, count, frequency, incrementPerHz, out);
        break;
    case kShapeTriangle:
        renderUnits<kShapeTriangle> (units, first, count, frequency, incrementPerHz, out);
        break;
    default:
        renderUnits<kShapeSine> (units, first, count, frequency, incrementPerHz, out);
        break;
    }
}
} // namespace myr
