#include "Effects/Distortion.h"

#include "DSP/Maths.h"
#include "DSP/Simd/FloatLanesMoves.h"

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
        s.levels = maths::exp2 (16.0f - 13.0f * s.d);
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

void DistortionSettings::applyFilterSettings (FilterSection& filter) const noexcept
{
    filter.setType (filterType);
    filter.setCutoffFrequency (filterCutoff);
    filter.setResonance (filterQ);
}

#if MYR_EXP_LANES_SSE2 && MYR_VECTOR_LANES
namespace
{
// Four samples at once, each exactly as DistortionShaper::operator() shapes it (the shapers without an
// exponential; shapePoints has the others). clampLanes is juce::jlimit's comparisons, so a NaN passes through.
template <ShaperType type>
inline FloatLanes shapeLanes (const DistortionShaper& s, FloatLanes u) noexcept
{
    constexpr float pi = juce::MathConstants<float>::pi;
    FloatLanes y;
    if constexpr (type == ShaperType::hard)
    {
        // jmin (jmax (gain * u, lower), upper) / upper
        const FloatLanes lo = splatLanes (s.lower), hi = splatLanes (s.upper);
        const FloatLanes t = splatLanes (s.gain) * u;
        const FloatLanes atLeastLower = selectLanes (t < lo, lo, t);
        y = selectLanes (hi < atLeastLower, hi, atLeastLower) / hi;
    }
    else if constexpr (type == ShaperType::fold || type == ShaperType::bitcrush)
    {
        // A remainder and a rounding: lane by lane.
        alignas (16) float v[kLanes];
        storeAlignedLanes (v, u);
        for (auto& f : v)
            f = s (f);
        return loadAlignedLanes (v);
    }
    else
    {
        // Soft: (k + pi) * u / (k * |u| + pi)
        y = splatLanes (s.k + pi) * u / (splatLanes (s.k) * absLanes (u) + splatLanes (pi));
    }
    return clampLanes (y, -1.0f, 1.0f);
}

// The tanh shapers' factors for t = gain * u: Overdrive's for t >= 0 and below, Tube's, and Tube's level below.
struct TanhShape
{
    float positive, negative, negativeLevel;
};

template <ShaperType type>
constexpr TanhShape tanhShape() noexcept
{
    if constexpr (type == ShaperType::overdrive)
        return { 1.3f, 0.75f, 1.0f };
    else
        return { 0.9f, 1.1f, 0.92f };
}

// Shapes numPoints points in place (whole groups of four). The exponential shapers run in three passes (the
// exponential's arguments, the exponentials, the rest), so that each loop keeps its constants in registers.
template <ShaperType type>
void shapePoints (const DistortionShaper& s, float* points, int numPoints) noexcept
{
    if constexpr (type == ShaperType::overdrive || type == ShaperType::tube)
    {
        constexpr auto shape = tanhShape<type>();
        const FloatLanes gain = splatLanes (s.gain), zero {}, two = splatLanes (2.0f);
        alignas (16) float e[2 * maxDistortionChunk];
        // fastTanh (x) = 1 - 2 / (exp (2 x) + 1), x the scaled t.
        for (int i = 0; i < numPoints; i += kLanes)
        {
            const FloatLanes t = gain * loadAlignedLanes (points + i);
            const FloatLanes x =
                selectLanes (t >= zero, splatLanes (shape.positive) * t, splatLanes (shape.negative) * t);
            storeAlignedLanes (e + i, two * x);
        }
        expInPlace (e, numPoints);
        const FloatLanes one = splatLanes (1.0f);
        for (int i = 0; i < numPoints; i += kLanes)
        {
            const FloatLanes t = gain * loadAlignedLanes (points + i);
            const FloatLanes th = one - two / (loadAlignedLanes (e + i) + one);
            FloatLanes y = th;
            if constexpr (type == ShaperType::tube)
                y = selectLanes (t >= zero, th, splatLanes (shape.negativeLevel) * th);
            storeAlignedLanes (points + i, clampLanes (y, -1.0f, 1.0f));
        }
    }
    else
    {
        for (int i = 0; i < numPoints; i += kLanes)
            storeAlignedLanes (points + i, shapeLanes<type> (s, loadAlignedLanes (points + i)));
    }
}

// The shaped samples of a chunk: v holds the pre-filtered inputs (aligned, with the previous chunk's last input
// at v[-1] and whole groups of four).
template <ShaperType type>
void shapeChunk (const DistortionShaper& shaper, bool oversample, const float* v, float* out, int numSamples) noexcept
{
    const int numPoints = (numSamples + 3) / 4 * 4;
    const FloatLanes half = splatLanes (0.5f);
    if (! oversample)
    {
        std::copy (v, v + numPoints, out);
        shapePoints<type> (shaper, out, numPoints);
        return;
    }

    // The cheap oversampling: also shape the midpoint to the previous input, then average.
    alignas (16) float midpoints[maxDistortionChunk];
    for (int i = 0; i < numPoints; i += kLanes)
        storeAlignedLanes (midpoints + i, half * (loadAlignedLanes (v + i) + loadLanes (v + i - 1)));
    std::copy (v, v + numPoints, out);
    shapePoints<type> (shaper, midpoints, numPoints);
    shapePoints<type> (shaper, out, numPoints);
    for (int i = 0; i < numPoints; i += kLanes)
        storeAlignedLanes (out + i, half * (loadAlignedLanes (midpoints + i) + loadAlignedLanes (out + i)));
}

// Both channels' pre-filters side by side in one register, each lane with FilterSection::processSample's arithmetic
// (and the band-pass gain after it): the two feedback loops overlap instead of running one after the other.
void preFilterBoth (FilterSection& left, FilterSection& right, float gain, const float* xLeft, const float* xRight,
                    float* vLeft, float* vRight, int numSamples) noexcept
{
    using Type = FilterSection::Type;
    const FloatPair g = FloatPair::of (left.getG(), right.getG()), h = FloatPair::of (left.getH(), right.getH());
    const FloatPair gR2 = g + FloatPair::of (left.getR2(), right.getR2()), outGain = FloatPair::both (gain);
    FloatPair s1 = FloatPair::of (left.getS1(), right.getS1()), s2 = FloatPair::of (left.getS2(), right.getS2());
    const Type type = left.getType();
    jassert (type == right.getType());
    for (int i = 0; i < numSamples; ++i)
    {
        const FloatPair x = FloatPair::of (xLeft[i], xRight[i]);
        const FloatPair hp = h * (x - s1 * gR2 - s2);
        const FloatPair bp = hp * g + s1;
        s1 = hp * g + bp;
        const FloatPair lp = bp * g + s2;
        s2 = bp * g + lp;
        const FloatPair y = outGain * (type == Type::bandpass ? bp : type == Type::highpass ? hp : lp);
        vLeft[i] = y.left();
        vRight[i] = y.right();
    }
    left.setState (s1.left(), s2.left());
    right.setState (s1.right(), s2.right());
}
} // namespace

void runDistortion (DistortionChannel (&channels)[2], float* left, float* right, int numSamples) noexcept
{
    jassert (numSamples <= maxDistortionChunk);
    const auto& settings = channels[0].settings;
    float* data[] = { left, right };
    const int numChannels = right != nullptr ? 2 : 1;

    // The shaper has no state of its own: first the pre-filters run over the chunk, then the shaper four samples
    // at a time, then the tone filters (both channels in one register) and the mix.
    // Each channel's pre-filtered input from index 4 on (aligned), the last one of the chunk before at index 3, and
    // zeros after the end up to a whole group of four (their shaped values are never used).
    alignas (16) float v[2][maxDistortionChunk + 8] {};
    for (int c = 0; c < numChannels; ++c)
        v[c][3] = channels[c].lastInput;
    if (settings.filterOn && numChannels == 2)
        preFilterBoth (channels[0].preFilter, channels[1].preFilter, settings.bandPassGain, left, right, v[0] + 4,
                       v[1] + 4, numSamples);
    else
        for (int c = 0; c < numChannels; ++c)
        {
            if (settings.filterOn)
            {
                // A local copy keeps the filter's states in registers instead of storing them after every sample
                // (the writes to v could otherwise alias them).
                auto filter = channels[c].preFilter;
                for (int i = 0; i < numSamples; ++i)
                    v[c][4 + i] = settings.bandPassGain * filter.processSample (data[c][i]);
                channels[c].preFilter = filter;
            }
            else
                std::copy (data[c], data[c] + numSamples, v[c] + 4);
        }

    alignas (16) float shaped[2][maxDistortionChunk];
    for (int c = 0; c < numChannels; ++c)
    {
        channels[c].lastInput = v[c][3 + numSamples];
        const auto& shaper = channels[c].shaper;
        // One loop per shaper, in the order of ShaperType (make() gives only these six).
        using ChunkShaper = void (*) (const DistortionShaper&, bool, const float*, float*, int) noexcept;
        constexpr ChunkShaper chunkShapers[] = { shapeChunk<ShaperType::soft>,      shapeChunk<ShaperType::hard>,
                                                 shapeChunk<ShaperType::overdrive>, shapeChunk<ShaperType::fold>,
                                                 shapeChunk<ShaperType::tube>,      shapeChunk<ShaperType::bitcrush> };
        chunkShapers[(int) shaper.type](shaper, settings.oversample, v[c] + 4, shaped[c], numSamples);
    }

    const float mix = settings.mix, dryGain = 1.0f - mix;
    const auto& c = channels[0].toneCoefficients;
    if (numChannels == 1)
    {
        for (int i = 0; i < numSamples; ++i)
            left[i] = left[i] * dryGain + channels[0].tone.process (c, shaped[0][i]) * mix;
        return;
    }

    const FloatPair b0 = FloatPair::both (c.b0), b1 = FloatPair::both (c.b1), b2 = FloatPair::both (c.b2),
                    a1 = FloatPair::both (c.a1), a2 = FloatPair::both (c.a2);
    const FloatPair wet = FloatPair::both (mix), dry = FloatPair::both (dryGain);
    auto& toneL = channels[0].tone;
    auto& toneR = channels[1].tone;
    FloatPair s1 = FloatPair::of (toneL.s1, toneR.s1), s2 = FloatPair::of (toneL.s2, toneR.s2);
    for (int i = 0; i < numSamples; ++i)
    {
        // BiquadState::process, then x * (1 - mix) + t * mix.
        const FloatPair x = FloatPair::of (shaped[0][i], shaped[1][i]);
        const FloatPair t = (b0 * x) + s1;
        s1 = (b1 * x) - (a1 * t) + s2;
        s2 = (b2 * x) - (a2 * t);
        const FloatPair out = FloatPair::of (left[i], right[i]) * dry + t * wet;
        left[i] = out.left();
        right[i] = out.right();
    }
    toneL = { s1.left(), s2.left() };
    toneR = { s1.right(), s2.right() };
}
#else
void runDistortion (DistortionChannel (&channels)[2], float* left, float* right, int numSamples) noexcept
{
    if (right == nullptr)
    {
        for (int i = 0; i < numSamples; ++i)
            left[i] = channels[0].process (left[i]);
        return;
    }
    // Both channels in one loop, so that the two tone filters' feedback loops overlap.
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = channels[0].process (left[i]);
        right[i] = channels[1].process (right[i]);
    }
}
#endif
} // namespace myr
