/*
 * Reads the chorus and flanger parameters once per block into LFO phase increments and depths in
 * seconds for the modulated delays.
 */
#include "Effects/ChorusFlanger.h"

namespace myr
{
ModulationSettings ModulationSettings::read (const MasterEffectsParams& p, double sampleRate) noexcept
{
    const auto sr = (float) sampleRate;
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    ModulationSettings s;
    s.chorusOn = switchOn (p.chorusOn);
    // Hz become radians per sample: 1 Hz at 48 kHz gives about 0.000131.
    s.chorusIncrement = loadParam (p.chorusRate) * twoPi / sr;
    s.chorusDepthSeconds = loadParam (p.chorusDepth) * 0.005f;
    s.chorusMix = loadParam (p.chorusMix);
    s.flangerOn = switchOn (p.flangerOn);
    s.flangerIncrement = loadParam (p.flangerRate) * twoPi / sr;
    s.flangerDepthSeconds = loadParam (p.flangerDepth) * 0.003f;
    s.flangerFeedback = loadParam (p.flangerFeedback);
    s.flangerMix = loadParam (p.flangerMix);
    return s;
}
} // namespace myr
