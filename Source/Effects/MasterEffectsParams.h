#pragma once

#include <atomic>

namespace myr
{
// Pointers to the raw values of the effect parameters, filled once by the processor.
struct MasterEffectsParams
{
    std::atomic<float>* eqOn = nullptr;
    std::atomic<float>* eqLowType = nullptr;
    std::atomic<float>* eqLowFreq = nullptr;
    std::atomic<float>* eqLowGain = nullptr;
    std::atomic<float>* eqLowQ = nullptr;
    std::atomic<float>* eqLowSlope = nullptr;
    std::atomic<float>* eqLowMidFreq = nullptr;
    std::atomic<float>* eqLowMidGain = nullptr;
    std::atomic<float>* eqLowMidQ = nullptr;
    std::atomic<float>* eqHiMidFreq = nullptr;
    std::atomic<float>* eqHiMidGain = nullptr;
    std::atomic<float>* eqHiMidQ = nullptr;
    std::atomic<float>* eqHighType = nullptr;
    std::atomic<float>* eqHighFreq = nullptr;
    std::atomic<float>* eqHighGain = nullptr;
    std::atomic<float>* eqHighQ = nullptr;
    std::atomic<float>* eqHighSlope = nullptr;

    std::atomic<float>* distOn = nullptr;
    std::atomic<float>* distType = nullptr;
    std::atomic<float>* distDrive = nullptr;
    std::atomic<float>* distTone = nullptr;
    std::atomic<float>* distMix = nullptr;
    std::atomic<float>* distStereo = nullptr;
    std::atomic<float>* distOversample = nullptr;
    std::atomic<float>* distFilterOn = nullptr;
    std::atomic<float>* distFilterType = nullptr;
    std::atomic<float>* distFilterFreq = nullptr;
    std::atomic<float>* distFilterRes = nullptr;

    std::atomic<float>* delayOn = nullptr;
    std::atomic<float>* delayTime = nullptr;
    std::atomic<float>* delayFeedback = nullptr;
    std::atomic<float>* delayMix = nullptr;
    std::atomic<float>* delaySync = nullptr;
    std::atomic<float>* delayDivision = nullptr;
    std::atomic<float>* bpm = nullptr;

    std::atomic<float>* chorusOn = nullptr;
    std::atomic<float>* chorusRate = nullptr;
    std::atomic<float>* chorusDepth = nullptr;
    std::atomic<float>* chorusMix = nullptr;
    std::atomic<float>* flangerOn = nullptr;
    std::atomic<float>* flangerRate = nullptr;
    std::atomic<float>* flangerDepth = nullptr;
    std::atomic<float>* flangerFeedback = nullptr;
    std::atomic<float>* flangerMix = nullptr;

    std::atomic<float>* reverbOn = nullptr;
    std::atomic<float>* reverbSize = nullptr;
    std::atomic<float>* reverbDecay = nullptr;
    std::atomic<float>* reverbMix = nullptr;
    std::atomic<float>* reverbPreDelay = nullptr;
    std::atomic<float>* reverbLowCut = nullptr;
    std::atomic<float>* reverbHighCut = nullptr;
    std::atomic<float>* reverbWidth = nullptr;
    std::atomic<float>* reverbFreeze = nullptr;
};
} // namespace myr
