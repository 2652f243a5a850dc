/*
 * Turns the delay parameters into block settings, converting a free or tempo-synced time into
 * samples.
 */
#include "Effects/Delay.h"

#include "Effects/TempoDivisions.h"

namespace myr
{
double DelaySettings::timeSeconds (const MasterEffectsParams& p) noexcept
{
    if (switchOn (p.delaySync))
        return divisionSeconds (loadParam (p.delayDivision), (double) loadParam (p.bpm));
    return loadParam (p.delayTime);
}

DelaySettings DelaySettings::read (const MasterEffectsParams& p, double sampleRate) noexcept
{
    DelaySettings s;
    s.on = switchOn (p.delayOn);
    // Both free and synced times are clamped to 1 ms..1.99 s; 1.99 s at 48 kHz gives 95520
    // samples.
    const double seconds = juce::jlimit (minSeconds, maxSeconds, timeSeconds (p));
    s.delaySamples = (float) (sampleRate * seconds);
    s.feedback = loadParam (p.delayFeedback);
    s.mix = loadParam (p.delayMix);
    return s;
}
} // namespace myr
