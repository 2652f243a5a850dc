#pragma once

#include <atomic>

namespace myr
{
// The effect parameters, one X (name) each, in the record's order.
// clang-format off
#define MYR_EFFECT_PARAMS(X) \
    X (eqOn) X (eqLowType) X (eqLowFreq) X (eqLowGain) X (eqLowQ) X (eqLowSlope) X (eqLowMidFreq) \
    X (eqLowMidGain) X (eqLowMidQ) X (eqHiMidFreq) X (eqHiMidGain) X (eqHiMidQ) X (eqHighType) \
    X (eqHighFreq) X (eqHighGain) X (eqHighQ) X (eqHighSlope) \
    X (distOn) X (distType) X (distDrive) X (distTone) X (distMix) X (distStereo) X (distOversample) \
    X (distFilterOn) X (distFilterType) X (distFilterFreq) X (distFilterRes) \
    X (delayOn) X (delayTime) X (delayFeedback) X (delayMix) X (delaySync) X (delayDivision) X (bpm) \
    X (chorusOn) X (chorusRate) X (chorusDepth) X (chorusMix) X (flangerOn) X (flangerRate) \
    X (flangerDepth) X (flangerFeedback) X (flangerMix) \
    X (reverbOn) X (reverbSize) X (reverbDecay) X (reverbMix) X (reverbPreDelay) X (reverbLowCut) \
    X (reverbHighCut) X (reverbWidth) X (reverbFreeze)
// clang-format on

// Pointers to the raw values of the effect parameters, filled once by the processor.
struct MasterEffectsParams
{
#define MYR_EFFECT_PARAM_POINTER(name) std::atomic<float>* name = nullptr;
    MYR_EFFECT_PARAMS (MYR_EFFECT_PARAM_POINTER)
#undef MYR_EFFECT_PARAM_POINTER
};

#define MYR_COUNT_EFFECT_PARAM(name) +1
inline constexpr int numEffectParams = 0 MYR_EFFECT_PARAMS (MYR_COUNT_EFFECT_PARAM);
#undef MYR_COUNT_EFFECT_PARAM
} // namespace myr
