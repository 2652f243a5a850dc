#pragma once

#include "DSP/ExpLanes.h"
#include "DSP/FloatLanes.h"
#include "DSP/VoiceFilter.h"

namespace myr
{
#if MYR_EXP_LANES_SSE2
// saturate, lane by lane, with the same exponential.
forcedinline FloatLanes saturateLanes (FloatLanes x) noexcept
{
    using exp_lanes_detail::expDoublePair;
    const __m128 v = (__m128) x;
    const __m128d one = _mm_set1_pd (1.0);
    const auto half = [one] (__m128d d)
    {
        const __m128d e = expDoublePair (_mm_add_pd (d, d));
        return _mm_cvtpd_ps (_mm_div_pd (_mm_sub_pd (e, one), _mm_add_pd (e, one)));
    };
    const FloatLanes t =
        (FloatLanes) _mm_movelh_ps (half (_mm_cvtps_pd (v)), half (_mm_cvtps_pd (_mm_movehl_ps (v, v))));
    // Tiny inputs return themselves, large ones the limit (also keeps the exponential in its range).
    const FloatLanes magnitude = (FloatLanes) ((IntLanes) x & 0x7fffffff);
    const FloatLanes limit = (FloatLanes) (((IntLanes) x & (int) 0x80000000) | (IntLanes) broadcastLanes (1.0f));
    FloatLanes y = selectLanes (magnitude > broadcastLanes (20.0f), limit, t);
    // A float is below 1e-8 in double precision exactly when it is at most 1e-8f (the float just under it).
    return selectLanes (magnitude <= broadcastLanes (1.0e-8f), x, y);
}
#else
forcedinline FloatLanes saturateLanes (FloatLanes x) noexcept
{
    for (int k = 0; k < kLanes; ++k)
        x[k] = saturate (x[k]);
    return x;
}
#endif
} // namespace myr
