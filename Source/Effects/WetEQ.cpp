/*
 * Turns the equaliser settings into one biquad cascade per channel and runs it. settingsFrom reads
 * the parameters, and setSettings stores them every block but calls rebuildCoefficients only when
 * a shaping value differs from the last built set. rebuildCoefficients designs up to ten stages in
 * double precision: a low shelf or a high-pass cascade of one to four stages, two peaks, and a
 * high shelf or a low-pass cascade of one to four stages. It then rounds them to float and resets
 * only the states of stages that newly come into use. prepare sets the rate and builds from clear
 * states. process leaves out stages that would pass the signal unchanged and runs the rest.
 */
#include "Effects/WetEQ.h"

#include "DSP/Maths.h"

#include <cmath>

namespace myr
{
namespace
{
using Biquad = std::array<double, 6>; // b0, b1, b2, a0, a1, a2

// Pole-pair Q values of Butterworth filters of order 2, 4, 6 and 8, one row per stage count.
constexpr double butterworthQ[4][4] = { { 0.70711, 0.0, 0.0, 0.0 },
                                        { 0.5412, 1.30656, 0.0, 0.0 },
                                        { 0.51764, 0.70711, 1.93185, 0.0 },
                                        { 0.5098, 0.60134, 0.89998, 2.56292 } };

// A is the square root of the linear gain, s and c are the sine and cosine of the band's angular
// frequency, and Q is the clamped quality.
struct BandShape
{
    double A, s, c, Q;
};

BandShape bandShape (float freq, float q, float gainDb, double sampleRate) noexcept
{
    // Non-finite inputs fall back to 1 kHz, Q 0.707 and 0 dB, and the frequency is kept between 20
    // Hz and 0.45 of the rate.
    double f = std::isfinite (freq) ? freq : 1000.0;
    f = juce::jlimit (20.0, 0.45 * sampleRate, f);
    double Q = std::isfinite (q) ? q : 0.707;
    Q = juce::jlimit (0.05, 40.0, Q);
    const double gain = std::isfinite (gainDb) ? gainDb : 0.0;
    // For example, 6 dB gives g = 10^(6/20) ≈ 1.995 and A ≈ 1.413. At -100 dB or below, g is 0,
    // and the 1e-15 floor keeps A at about 3.2e-8 rather than 0, so the divisions by A in peak
    // stay finite.
    const double g = gain > -100.0 ? maths::expDouble (gain * maths::kLn10Over20) : 0.0;
    const double w = juce::MathConstants<double>::twoPi * juce::jmax (f, 2.0) / sampleRate;
    return { std::sqrt (juce::jmax (g, 1.0e-15)), std::sin (w), std::cos (w), Q };
}

Biquad lowShelf (float freq, float q, float gainDb, double sampleRate) noexcept
{
    const auto [A, s, c, Q] = bandShape (freq, q, gainDb, sampleRate);
    // At 0 dB (A = 1), each numerator coefficient equals its denominator partner: b0 = a0 = 2 +
    // beta, b1 = a1 = -4c and b2 = a2 = 2 - beta. The same holds for highShelf and peak, which is
    // what lets process leave flat bands out.
    const double beta = s * std::sqrt (A) / Q;
    return { A * ((A + 1) - (A - 1) * c + beta), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - beta),
             (A + 1) + (A - 1) * c + beta,       -2 * ((A - 1) + (A + 1) * c),    (A + 1) + (A - 1) * c - beta };
}

Biquad highShelf (float freq, float q, float gainDb, double sampleRate) noexcept
{
    const auto [A, s, c, Q] = bandShape (freq, q, gainDb, sampleRate);
    const double beta = s * std::sqrt (A) / Q;
    return { A * ((A + 1) + (A - 1) * c + beta), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - beta),
             (A + 1) - (A - 1) * c + beta,       2 * ((A - 1) - (A + 1) * c),      (A + 1) - (A - 1) * c - beta };
}

Biquad peak (float freq, float q, float gainDb, double sampleRate) noexcept
{
    const auto [A, s, c, Q] = bandShape (freq, q, gainDb, sampleRate);
    const double alpha = s / (2 * Q);
    return { 1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A };
}

// Appends a Butterworth cascade whose last (highest-Q) stage carries the user's Q.
int appendPassCascade (Biquad* out, bool highPass, int stages, float freq, float userQ, double sampleRate) noexcept
{
    // A stage count outside one to four is clamped, so a slope index out of range still fits the
    // ten stages.
    stages = juce::jlimit (1, 4, stages);
    double f = std::isfinite (freq) ? freq : 1000.0;
    f = juce::jlimit (20.0, 0.45 * sampleRate, f);
    // K is the prewarped tangent of the cutoff. At a cutoff of a quarter of the rate, K = 1.
    const double K = std::tan (juce::MathConstants<double>::pi * f / sampleRate);
    const double Q = std::isfinite (userQ) ? userQ : 0.707;
    // The last stage's Q is scaled by userQ / 0.70711, so the default 0.707 keeps the plain
    // Butterworth values. A Q of 1.414 doubles it, for example 2.56292 becomes 5.126 in the
    // four-stage row. Any Q below 0.05 uses the scale 0.05 / 0.70711.
    const double scale = Q < 0.05 ? 0.07071036 : juce::jmin (Q, 40.0) / 0.70711;

    for (int k = 0; k < stages; ++k)
    {
        double q = butterworthQ[stages - 1][k];
        if (k == stages - 1)
            q *= scale;
        q = juce::jlimit (0.05, 40.0, q);

        if (highPass)
        {
            // The coefficients are normalised so that a0 = 1. With K = 1 and q = 0.70711: w ≈
            // 0.29289, b = (0.29289, -0.58579, 0.29289), a1 = 0 and a2 ≈ 0.17157.
            const double w = 1.0 / (1.0 + K / q + K * K);
            out[k] = { w, -2 * w, w, 1.0, 2 * w * (K * K - 1), w * (1 - K / q + K * K) };
        }
        else
        {
            // The low-pass uses the same form with 1/K in place of K. This equals the usual
            // K²-numerator design and flips the signs of b1 and a1.
            const double Ki = 1.0 / K;
            const double w = 1.0 / (1.0 + Ki / q + Ki * Ki);
            out[k] = { w, 2 * w, w, 1.0, 2 * w * (1 - Ki * Ki), w * (1 - Ki / q + Ki * Ki) };
        }
    }
    return stages;
}

// Every field except enabled is compared. Types and stage counts must match exactly, and the
// floats only approximately, so a value that moves within that tolerance does not rebuild.
bool sameShape (const WetEQ::Settings& a, const WetEQ::Settings& b) noexcept
{
    const auto eq = [] (float x, float y) { return juce::approximatelyEqual (x, y); };
    return a.lowIsHighPass == b.lowIsHighPass && a.highIsLowPass == b.highIsLowPass && a.lowStages == b.lowStages
           && a.highStages == b.highStages && eq (a.lowFreq, b.lowFreq) && eq (a.lowGain, b.lowGain)
           && eq (a.lowQ, b.lowQ) && eq (a.lowMidFreq, b.lowMidFreq) && eq (a.lowMidGain, b.lowMidGain)
           && eq (a.lowMidQ, b.lowMidQ) && eq (a.hiMidFreq, b.hiMidFreq) && eq (a.hiMidGain, b.hiMidGain)
           && eq (a.hiMidQ, b.hiMidQ) && eq (a.highFreq, b.highFreq) && eq (a.highGain, b.highGain)
           && eq (a.highQ, b.highQ);
}

} // namespace

WetEQ::Settings WetEQ::settingsFrom (const MasterEffectsParams& p) noexcept
{
    Settings s;
    // Choice index 1 selects the pass filter, and any other index selects the shelf.
    s.lowIsHighPass = choiceIndex (p.eqLowType) == 1 ? 1 : 0;
    s.lowFreq = loadParam (p.eqLowFreq);
    s.lowGain = loadParam (p.eqLowGain);
    s.lowQ = loadParam (p.eqLowQ);
    // Slope index 0 means one stage. Each stage adds 12 dB per octave.
    s.lowStages = choiceIndex (p.eqLowSlope) + 1;
    s.lowMidFreq = loadParam (p.eqLowMidFreq);
    s.lowMidGain = loadParam (p.eqLowMidGain);
    s.lowMidQ = loadParam (p.eqLowMidQ);
    s.hiMidFreq = loadParam (p.eqHiMidFreq);
    s.hiMidGain = loadParam (p.eqHiMidGain);
    s.hiMidQ = loadParam (p.eqHiMidQ);
    s.highIsLowPass = choiceIndex (p.eqHighType) == 1 ? 1 : 0;
    s.highFreq = loadParam (p.eqHighFreq);
    s.highGain = loadParam (p.eqHighGain);
    s.highQ = loadParam (p.eqHighQ);
    s.highStages = choiceIndex (p.eqHighSlope) + 1;
    s.enabled = switchOn (p.eqOn);
    return s;
}

void WetEQ::setSettings (const Settings& newSettings) noexcept
{
    // The on switch is not part of the shape: toggling it never rebuilds.
    const bool unchanged = built && sameShape (newSettings, builtSettings);
    // The settings are always stored, even without a rebuild, so the enabled switch takes effect
    // at once.
    current = newSettings;
    if (! unchanged)
        rebuildCoefficients();
}

void WetEQ::rebuildCoefficients() noexcept
{
    // Ten stages are enough: at most four per pass cascade plus the two peaks.
    Biquad list[maxStages];
    int count = 0;
    const auto& s = current;

    if (s.lowIsHighPass != 0)
        count += appendPassCascade (list + count, true, s.lowStages, s.lowFreq, s.lowQ, sampleRate);
    else
        list[count++] = lowShelf (s.lowFreq, s.lowQ, s.lowGain, sampleRate);

    list[count++] = peak (s.lowMidFreq, s.lowMidQ, s.lowMidGain, sampleRate);
    list[count++] = peak (s.hiMidFreq, s.hiMidQ, s.hiMidGain, sampleRate);

    if (s.highIsLowPass != 0)
        count += appendPassCascade (list + count, false, s.highStages, s.highFreq, s.highQ, sampleRate);
    else
        list[count++] = highShelf (s.highFreq, s.highQ, s.highGain, sampleRate);

    for (int i = 0; i < count; ++i)
    {
        // A filter coming into use starts clean; filters already in use keep their state.
        if (i >= activeStages)
        {
            statesL[i].reset();
            statesR[i].reset();
        }

        const auto& b = list[i];
        // The design runs in double precision, and the values are rounded to float only here.
        coefficients[i] = BiquadCoefficients::fromArray (
            { (float) b[0], (float) b[1], (float) b[2], (float) b[3], (float) b[4], (float) b[5] });
    }

    // When the count shrinks, the stages past it keep their old states until they come back into
    // use, when the reset above clears them.
    activeStages = count;
    builtSettings = current;
    built = true;
}

void WetEQ::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    const auto clearAll = [this]
    {
        for (int i = 0; i < maxStages; ++i)
        {
            statesL[i].reset();
            statesR[i].reset();
        }
    };
    clearAll();
    // With built false and no active stages, the rebuild designs for the new rate and treats every
    // stage as new.
    built = false;
    activeStages = 0;
    rebuildCoefficients();
    clearAll();
}

void WetEQ::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    if (! current.enabled || numSamples < 1 || buffer.getNumChannels() < 1)
        return;

    const bool stereo = buffer.getNumChannels() >= 2;
    // (Asked for even when no stage runs: the buffer counts as written, as it always has.)
    auto* left = buffer.getWritePointer (0);
    auto* right = stereo ? buffer.getWritePointer (1) : nullptr;

    // A stage whose coefficients pass the signal unchanged and whose states are clear would give out its
    // input bit for bit and stay clear, so it is left out (the flat bands of the default settings).
    int runStage[maxStages];
    int count = 0;
    // A stage is left out only if its coefficients are the identity and every channel it would
    // touch has a clear state. A stage still ringing out from an earlier setting keeps running.
    for (int i = 0; i < activeStages; ++i)
        if (! (coefficients[i].isIdentity() && statesL[i].isClear() && (! stereo || statesR[i].isClear())))
            runStage[count++] = i;
    if (count == 0)
        return;

    // The framework filters this replaces ran in slices of 32 samples and snapped their states after each.
    constexpr int slice = 32;
    // If no stage is left out, the members are filtered directly.
    if (count == activeStages)
    {
        // Every stage runs: in place, without gathering.
        runStereoCascade<maxStages> (coefficients, statesL, stereo ? statesR : nullptr, count, left, right, numSamples,
                                     slice);
        return;
    }

    // The remaining stages are copied in order into contiguous arrays, so the cascade sees them as
    // one chain. Their states are written back afterwards.
    for (int k = 0; k < count; ++k)
    {
        runCoefficients[k] = coefficients[runStage[k]];
        runL[k] = statesL[runStage[k]];
        runR[k] = statesR[runStage[k]];
    }

    runStereoCascade<maxStages> (runCoefficients, runL, stereo ? runR : nullptr, count, left, right, numSamples, slice);

    for (int k = 0; k < count; ++k)
    {
        // In mono the right states were never run, so they are not written back.
        statesL[runStage[k]] = runL[k];
        if (stereo)
            statesR[runStage[k]] = runR[k];
    }
}
} // namespace myr
