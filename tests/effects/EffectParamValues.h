#pragma once

#include "Effects/MasterEffectsParams.h"

#include <atomic>

namespace myr::testing
{
// Every effect parameter with its default value, in record order.
// clang-format off
#define MYR_EFFECT_PARAMETERS(X)                                                                                       \
    X (eqOn, 1) X (eqLowType, 0) X (eqLowFreq, 120) X (eqLowGain, 0) X (eqLowQ, 0.707f) X (eqLowSlope, 1)              \
    X (eqLowMidFreq, 400) X (eqLowMidGain, 0) X (eqLowMidQ, 0.9f) X (eqHiMidFreq, 2500) X (eqHiMidGain, 0)             \
    X (eqHiMidQ, 0.9f) X (eqHighType, 0) X (eqHighFreq, 8000) X (eqHighGain, 0) X (eqHighQ, 0.707f)                    \
    X (eqHighSlope, 1)                                                                                                 \
    X (distOn, 1) X (distType, 0) X (distDrive, 0) X (distTone, 7) X (distMix, 0) X (distStereo, 0)                    \
    X (distOversample, 0) X (distFilterOn, 0) X (distFilterType, 0) X (distFilterFreq, 2000) X (distFilterRes, 0)      \
    X (delayOn, 1) X (delayTime, 0.3f) X (delayFeedback, 0.25f) X (delayMix, 0) X (delaySync, 0)                       \
    X (delayDivision, 2)                                                                                               \
    X (bpm, 120)                                                                                                       \
    X (chorusOn, 1) X (chorusRate, 1) X (chorusDepth, 0.3f) X (chorusMix, 0)                                           \
    X (flangerOn, 1) X (flangerRate, 0.25f) X (flangerDepth, 0.5f) X (flangerFeedback, 0.4f) X (flangerMix, 0)         \
    X (reverbOn, 1) X (reverbSize, 5) X (reverbDecay, 1.72f) X (reverbMix, 0) X (reverbPreDelay, 0)                    \
    X (reverbLowCut, 20) X (reverbHighCut, 20000) X (reverbWidth, 1) X (reverbFreeze, 0)
// clang-format on

// Owns one value per field of MasterEffectsParams, standing in for the processor's parameters.
struct EffectParamValues
{
#define MYR_DECLARE_VALUE(name, value) std::atomic<float> name { (float) (value) };
    MYR_EFFECT_PARAMETERS (MYR_DECLARE_VALUE)
#undef MYR_DECLARE_VALUE

    MasterEffectsParams record;

    EffectParamValues()
    {
#define MYR_POINT_AT(name, value) record.name = &name;
        MYR_EFFECT_PARAMETERS (MYR_POINT_AT)
#undef MYR_POINT_AT
    }

    EffectParamValues (const EffectParamValues&) = delete;
    EffectParamValues& operator= (const EffectParamValues&) = delete;

    void setAllSwitches (bool on)
    {
        for (auto* s : { &eqOn, &distOn, &delayOn, &chorusOn, &flangerOn, &reverbOn })
            s->store (on ? 1.0f : 0.0f);
    }
};
} // namespace myr::testing
