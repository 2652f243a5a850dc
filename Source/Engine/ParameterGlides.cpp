#include "Engine/ParameterGlides.h"

#include "DSP/Maths.h"
#include "DSP/VoiceBlockSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace myr
{
namespace
{
using Shape = ParameterGlides::Shape;

// The parameters that glide; everything else keeps its value the moment the host sets it.
constexpr ParameterGlides::Glider glideTable[] = {
    { "masterVolume", Shape::gain, true },
    // The voice: its mixer, FM, ring, filter and the sustain levels it holds a note at.
    { "mixOsc1", Shape::linear },
    { "mixOsc2", Shape::linear },
    { "mixSub", Shape::linear },
    { "mixNoise", Shape::linear },
    { "ringModMix", Shape::linear },
    { "fmAmount", Shape::linear },
    { "filterCutoff", Shape::logarithmic, true },
    { "filterResonance", Shape::linear },
    { "envSustain", Shape::linear },
    { "filterEnvSustain", Shape::linear },
    // The master chain: EQ, distortion, the delay's and the modulation effects' amounts, the reverb's mix,
    // width and filters.
    { "eqLowFreq", Shape::logarithmic },
    { "eqLowGain", Shape::linear },
    { "eqLowQ", Shape::linear },
    { "eqLowMidFreq", Shape::logarithmic },
    { "eqLowMidGain", Shape::linear },
    { "eqLowMidQ", Shape::linear },
    { "eqHiMidFreq", Shape::logarithmic },
    { "eqHiMidGain", Shape::linear },
    { "eqHiMidQ", Shape::linear },
    { "eqHighFreq", Shape::logarithmic },
    { "eqHighGain", Shape::linear },
    { "eqHighQ", Shape::linear },
    { "distDrive", Shape::linear },
    { "distTone", Shape::linear },
    { "distMix", Shape::linear },
    { "distFilterFreq", Shape::logarithmic },
    { "distFilterRes", Shape::linear },
    { "delayFeedback", Shape::linear },
    { "delayMix", Shape::linear },
    { "chorusDepth", Shape::linear },
    { "chorusMix", Shape::linear },
    { "flangerDepth", Shape::linear },
    { "flangerFeedback", Shape::linear },
    { "flangerMix", Shape::linear },
    { "reverbMix", Shape::linear },
    { "reverbWidth", Shape::linear },
    { "reverbLowCut", Shape::logarithmic },
    { "reverbHighCut", Shape::logarithmic },
};

static_assert (std::size (glideTable) <= ParameterGlides::maxFollowers);

constexpr double kLn2 = 0.6931471805599453;

// log2 of a positive finite x by a fixed sequence of double operations, so that a glide is the same on every
// machine: x = m 2^e with m in [1, 2), and log2 m = 2 atanh (s) / ln 2 with s = (m - 1) / (m + 1), |s| <= 1/3,
// by its series to s^21 (the next term is below 1e-12).
double log2Of (double x) noexcept
{
    int e = 0;
    const double m = std::frexp (x, &e) * 2.0;
    const double s = (m - 1.0) / (m + 1.0), s2 = s * s;
    double sum = 0.0;
    for (int k = 21; k >= 1; k -= 2)
        sum = sum * s2 + 1.0 / k;
    return (double) (e - 1) + 2.0 * s * sum / kLn2;
}

// The share of the way made after `elapsed` of `length` samples: an S-curve, which leaves and arrives with no
// jump in slope.
double wayMade (int elapsed, int length) noexcept
{
    const double u = (double) elapsed / (double) length;
    return u * u * (3.0 - 2.0 * u);
}

double measureOf (Shape shape, float value) noexcept
{
    switch (shape)
    {
    case Shape::logarithmic:
        return log2Of (value);
    case Shape::gain:
        return masterGain (value);
    case Shape::linear:
        break;
    }
    return value;
}

bool sameBits (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace

std::span<const ParameterGlides::Glider> ParameterGlides::gliders() noexcept
{
    return glideTable;
}

const ParameterGlides::Glider* ParameterGlides::findGlider (const char* id) noexcept
{
    for (const auto& g : glideTable)
        if (std::strcmp (g.id, id) == 0)
            return &g;
    return nullptr;
}

std::atomic<float>* ParameterGlides::attach (const char* id, std::atomic<float>* hostValue) noexcept
{
    const auto* glider = findGlider (id);
    if (glider == nullptr || hostValue == nullptr || numFollowers == maxFollowers)
        return hostValue;
    const auto i = (size_t) numFollowers++;
    auto& f = followers[i];
    f.host = hosts[i] = hostValue;
    f.shape = glider->shape;
    f.perSample = glider->perSample;
    f.target = heard[i] = hostValue->load();
    f.value.store (f.target);
    return &f.value;
}

void ParameterGlides::prepare (double sampleRate) noexcept
{
    glideSamples = std::max (1, (int) std::lround (glideSeconds * sampleRate));
    jumpToTargets();
}

void ParameterGlides::jumpToTargets() noexcept
{
    for (int i = 0; i < numFollowers; ++i)
    {
        auto& f = followers[(size_t) i];
        f.target = heard[(size_t) i] = f.host->load();
        f.value.store (f.target);
        f.moving = false;
        f.samplesMoving = false;
    }
    numMoving = 0;
}

bool ParameterGlides::beginBlock() noexcept
{
    for (size_t i = 0; i < (size_t) numFollowers; ++i)
    {
        const float target = hosts[i]->load();
        if (! sameBits (target, heard[i]))
        {
            heard[i] = target;
            startGlide (followers[i], target);
        }
    }
    return numMoving > 0;
}

void ParameterGlides::startGlide (Follower& f, float target) noexcept
{
    // A value that cannot be measured on the way (not finite, or not positive on a frequency's scale) is taken
    // at once, as without glides.
    const bool measurable = std::isfinite (target) && std::isfinite (f.target)
                            && (f.shape != Shape::logarithmic || (target > 0.0f && f.target > 0.0f));
    const double here = f.moving ? positionAt (f, f.elapsed) : measureOf (f.shape, f.target);
    f.target = target;
    numMoving -= f.moving ? 1 : 0;
    if (! measurable)
    {
        f.value.store (target);
        f.moving = false;
        return;
    }
    ++numMoving;
    f.from = here;
    f.to = measureOf (f.shape, target);
    f.elapsed = 0;
    f.moving = true;
    // The master volume's knob is read at its new place at once: the way there is in the gains.
    if (f.shape == Shape::gain)
        f.value.store (target);
}

double ParameterGlides::positionAt (const Follower& f, int elapsed) const noexcept
{
    return f.from + (f.to - f.from) * wayMade (elapsed, glideSamples);
}

float ParameterGlides::valueOf (const Follower& f, double position) noexcept
{
    return f.shape == Shape::logarithmic ? (float) maths::expDouble (position * kLn2) : (float) position;
}

void ParameterGlides::advance (int numSamples) noexcept
{
    numSamples = std::min (numSamples, stepSamples);
    for (int i = 0; i < numFollowers; ++i)
    {
        auto& f = followers[(size_t) i];
        f.samplesMoving = f.moving && f.perSample;
        if (! f.moving)
            continue;
        // Where the way ends, the value is the host's own (for the gain, the knob's own gain), bit for bit.
        const float arrived = f.shape == Shape::gain ? (float) f.to : f.target;
        if (f.samplesMoving)
            for (int j = 0; j < numSamples; ++j)
            {
                const int e = f.elapsed + j + 1;
                f.samples[(size_t) j] = e >= glideSamples ? arrived : valueOf (f, positionAt (f, e));
            }

        const int end = std::min (f.elapsed + numSamples, glideSamples);
        if (f.shape != Shape::gain)
            f.value.store (end >= glideSamples ? f.target : valueOf (f, positionAt (f, end)));
        f.elapsed = end;
        f.moving = end < glideSamples;
        numMoving -= f.moving ? 0 : 1;
    }
}

const float* ParameterGlides::perSampleValues (const std::atomic<float>* follower) const noexcept
{
    for (int i = 0; i < numFollowers; ++i)
    {
        const auto& f = followers[(size_t) i];
        if (&f.value == follower)
            return f.samplesMoving ? f.samples.data() : nullptr;
    }
    return nullptr;
}
} // namespace myr
