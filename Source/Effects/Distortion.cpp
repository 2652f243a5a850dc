#include "Effects/Distortion.h"

namespace myr
{
DistortionShaper DistortionShaper::make (int typeIndex, float drive) noexcept
{
    DistortionShaper s;
    s.type = juce::isPositiveAndNotGreaterThan (typeIndex, (int) ShaperType::bitcrush) ? (ShaperType) typeIndex
                                                                                       : ShaperType::soft;
    s.d = drive / 10.0f;
    s.k = 100.0f * s.d;
    switch (s.type)
    {
    case ShaperType::hard:
        s.gain = 1.0f + 9.0f * s.d;
        s.lower = 0.9f * s.d - 1.0f;
        s.upper = 1.0f - 0.9f * s.d;
        break;
    case ShaperType::overdrive:
        s.gain = 1.0f + 25.0f * s.d;
        break;
    case ShaperType::fold:
        s.gain = 1.0f + 12.0f * s.d;
        break;
    case ShaperType::tube:
        s.gain = 1.0f + 10.0f * s.d;
        break;
    case ShaperType::bitcrush:
        s.levels = std::exp2 (16.0f - 13.0f * s.d);
        break;
    case ShaperType::soft:
    default:
        break;
    }
    return s;
}

DistortionSettings DistortionSettings::read (const MasterEffectsParams& p, double sampleRate) noexcept
{
    using Type = juce::dsp::StateVariableTPTFilterType;
    DistortionSettings s;
    s.on = switchOn (p.distOn);
    s.filterOn = switchOn (p.distFilterOn);
    const int filterType = choiceIndex (p.distFilterType);
    s.filterType = filterType == 1 ? Type::bandpass : filterType == 2 ? Type::highpass : Type::lowpass;
    // Kept below Nyquist too, so a low sample rate cannot make the filter unstable.
    s.filterCutoff =
        juce::jlimit (20.0f, juce::jmin (20000.0f, (float) (0.49 * sampleRate)), loadParam (p.distFilterFreq));
    s.filterQ = loadParam (p.distFilterRes) * 9.5f / 10.0f + 0.5f;
    s.bandPassGain = filterType == 1 ? 1.0f / s.filterQ : 1.0f;

    const float toneCutoff = 400.0f + loadParam (p.distTone) / 10.0f * 11600.0f;
    s.tone = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (sampleRate, toneCutoff);

    s.drive = loadParam (p.distDrive);
    s.mix = loadParam (p.distMix);
    s.type = choiceIndex (p.distType);
    s.stereo = switchOn (p.distStereo);
    s.oversample = switchOn (p.distOversample);
    return s;
}

void DistortionSettings::applyFilterSettings (juce::dsp::StateVariableTPTFilter<float>& filter) const noexcept
{
    filter.setType (filterType);
    filter.setCutoffFrequency (filterCutoff);
    filter.setResonance (filterQ);
}
} // namespace myr
