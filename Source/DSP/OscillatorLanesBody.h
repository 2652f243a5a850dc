// The oscillator lanes' work, for one width of lanes: included inside a namespace that has defined the lane types
// and operations (FloatLanes.h's, or eight-wide ones) with the noise seeds' SeedGroup, kSeedsPerGroup, multiplyLow64
// and seedBits, so that both widths share one text. No include guard: each width includes it once in its own namespace.

namespace
{
constexpr int kUnits = OscillatorUnits::kCount;

// Every unit of the four voices, lane k holding voice k's copy.
struct UnitLanes
{
    FloatLanes phase[kUnits];
    FloatLanes increment[kUnits];
    FloatLanes triangle[kUnits];
    IntLanes wrapped[kUnits];
};

// The shapes, polyBlep and the unit step, as one voice's units run them.
#include "DSP/OscillatorKernels.h"
// The filter's cutoff, as a voice's own stages work it out.
#include "DSP/FilterCutoffKernel.h"
// The noise colours, as a voice's own generator shapes them.
#include "DSP/NoiseKernels.h"
// The mixer, as a voice's own sample loop mixes.
#include "DSP/MixerKernel.h"

// A run's frequencies (or increments), sample j at rows[j * step]: step 0 where one row holds for the whole run.
struct FrequencyRows
{
    const FloatLanes* rows = nullptr;
    int step = 1;

    FloatLanes operator[] (int j) const noexcept { return rows[j * step]; }
    FrequencyRows from (int j) const noexcept { return { rows + j * step, step }; }
};

// One unit of the four voices in registers through a run, stepped as renderUnits steps it.
struct UnitCursor
{
    FloatLanes phase, triangle, dt, perHz;
    IntLanes wrapped;

    UnitCursor (const UnitLanes& units, int unit, float incrementPerHz) noexcept
        : phase (units.phase[unit]),
          triangle (units.triangle[unit]),
          dt (units.increment[unit]),
          perHz (broadcastLanes (incrementPerHz)),
          wrapped (units.wrapped[unit])
    {
    }

    void store (UnitLanes& units, int unit) const noexcept
    {
        units.phase[unit] = phase;
        units.triangle[unit] = triangle;
        units.increment[unit] = dt;
        units.wrapped[unit] = wrapped;
    }

    // A set lane sends the phase to 0 before the sample (sync).
    void reset (IntLanes mask) noexcept { phase = selectLanes (mask, broadcastLanes (0.0f), phase); }

    // This sample at `frequency`; the phase moves on (it wraps only at the top).
    template <int Shape>
    forcedinline FloatLanes step (FloatLanes frequency) noexcept
    {
        dt = frequency * perHz;
        return unitStep<Shape> (phase, dt, triangle, wrapped);
    }
};

// One unit over a run, its sample added to sum[j] (units in order, so each sample's sum adds them as
// renderUnits does). The first unit also gives its sample and wrap of every sample (for FM and sync).
template <int Shape, bool first, bool withReset>
void renderUnitRun (UnitLanes& units, int unit, FrequencyRows frequency, float incrementPerHz, FloatLanes* sum,
                    FloatLanes* firstOut, IntLanes* wrappedOut, const IntLanes* reset, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;
    UnitCursor u (units, unit, incrementPerHz);
    for (int j = 0; j < numSamples; ++j)
    {
        if constexpr (withReset)
            u.reset (reset[j]);
        const FloatLanes out = u.step<Shape> (frequency[j]);
        sum[j] = sum[j] + out;
        if constexpr (first)
        {
            firstOut[j] = out;
            wrappedOut[j] = u.wrapped;
        }
    }
    u.store (units, unit);
}

// Two units side by side over a run (unison): two chains overlap, and each sample's sum is loaded and stored
// once for both, still adding them in unit order.
template <int Shape, bool withReset>
void renderUnitPairRun (UnitLanes& units, int unit, FrequencyRows frequency, const float* incrementPerHz,
                        FloatLanes* sum, const IntLanes* reset, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;
    UnitCursor a (units, unit, incrementPerHz[0]), b (units, unit + 1, incrementPerHz[1]);
    for (int j = 0; j < numSamples; ++j)
    {
        if constexpr (withReset)
        {
            a.reset (reset[j]);
            b.reset (reset[j]);
        }
        const FloatLanes outA = a.step<Shape> (frequency[j]);
        const FloatLanes outB = b.step<Shape> (frequency[j]);
        sum[j] = sum[j] + outA + outB;
    }
    a.store (units, unit);
    b.store (units, unit + 1);
}

// An oscillator's units [first, first + count) over a run; sum[j] must start at 0. firstOut and wrappedOut
// are written when given (oscillator 1); reset is applied when given (oscillator 2 under sync).
template <int Shape>
void renderOscillatorRun (UnitLanes& units, int first, int count, FrequencyRows frequency, const float* incrementPerHz,
                          FloatLanes* sum, FloatLanes* firstOut, IntLanes* wrappedOut, const IntLanes* reset,
                          int numSamples) noexcept
{
    int k = 0;
    if (firstOut != nullptr)
    {
        renderUnitRun<Shape, true, false> (units, first, frequency, incrementPerHz[0], sum, firstOut, wrappedOut,
                                           nullptr, numSamples);
        k = 1;
    }
    for (; k + 1 < count; k += 2)
    {
        if (reset != nullptr)
            renderUnitPairRun<Shape, true> (units, first + k, frequency, incrementPerHz + k, sum, reset, numSamples);
        else
            renderUnitPairRun<Shape, false> (units, first + k, frequency, incrementPerHz + k, sum, reset, numSamples);
    }
    if (k < count)
    {
        if (reset != nullptr)
            renderUnitRun<Shape, false, true> (units, first + k, frequency, incrementPerHz[k], sum, nullptr, nullptr,
                                               reset, numSamples);
        else
            renderUnitRun<Shape, false, false> (units, first + k, frequency, incrementPerHz[k], sum, nullptr, nullptr,
                                                nullptr, numSamples);
    }
}

// A unit nobody hears over a run: only its phase moves (a triangle's samples are its state, so it never comes here).
struct UnheardUnit
{
    int unit;
    FrequencyRows frequency;
    float incrementPerHz;
    const IntLanes* reset; // sync, when given
};

template <bool withReset>
forcedinline void stepUnheard (UnitCursor& u, const UnheardUnit& source, int j) noexcept
{
    if constexpr (withReset)
        u.reset (source.reset[j]);
    u.dt = source.frequency[j] * u.perHz;
    stepPhase (u.phase, u.dt, u.wrapped);
}

// Two units' phases over a run side by side: each phase is a chain from sample to sample, and two chains in one loop
// take the time of one.
template <bool resetA, bool resetB>
void advanceUnitPair (UnitLanes& units, const UnheardUnit& a, const UnheardUnit& b, int numSamples) noexcept
{
    UnitCursor ua (units, a.unit, a.incrementPerHz), ub (units, b.unit, b.incrementPerHz);
    for (int j = 0; j < numSamples; ++j)
    {
        stepUnheard<resetA> (ua, a, j);
        stepUnheard<resetB> (ub, b, j);
    }
    ua.store (units, a.unit);
    ub.store (units, b.unit);
}

template <bool withReset>
void advanceUnit (UnitLanes& units, const UnheardUnit& a, int numSamples) noexcept
{
    UnitCursor u (units, a.unit, a.incrementPerHz);
    for (int j = 0; j < numSamples; ++j)
        stepUnheard<withReset> (u, a, j);
    u.store (units, a.unit);
}

// The phases of the units nobody hears (oscillator 2's and the sub's, in any order: they do not meet) over a run,
// two at a time.
void advanceUnheardUnits (UnitLanes& units, const UnheardUnit* list, int count, int numSamples) noexcept
{
    int i = 0;
    for (; i + 1 < count; i += 2)
    {
        const auto& a = list[i];
        const auto& b = list[i + 1];
        if (a.reset != nullptr)
            b.reset != nullptr ? advanceUnitPair<true, true> (units, a, b, numSamples)
                               : advanceUnitPair<true, false> (units, a, b, numSamples);
        else
            b.reset != nullptr ? advanceUnitPair<false, true> (units, a, b, numSamples)
                               : advanceUnitPair<false, false> (units, a, b, numSamples);
    }
    if (i < count)
        list[i].reset != nullptr ? advanceUnit<true> (units, list[i], numSamples)
                                 : advanceUnit<false> (units, list[i], numSamples);
}

void renderShapeRun (int shape, UnitLanes& units, int first, int count, FrequencyRows frequency,
                     const float* incrementPerHz, FloatLanes* sum, FloatLanes* firstOut, IntLanes* wrappedOut,
                     const IntLanes* reset, int numSamples) noexcept
{
    switch (shape)
    {
    case kShapeSaw:
        return renderOscillatorRun<kShapeSaw> (units, first, count, frequency, incrementPerHz, sum, firstOut,
                                               wrappedOut, reset, numSamples);
    case kShapeSquare:
        return renderOscillatorRun<kShapeSquare> (units, first, count, frequency, incrementPerHz, sum, firstOut,
                                                  wrappedOut, reset, numSamples);
    case kShapeTriangle:
        return renderOscillatorRun<kShapeTriangle> (units, first, count, frequency, incrementPerHz, sum, firstOut,
                                                    wrappedOut, reset, numSamples);
    default:
        return renderOscillatorRun<kShapeSine> (units, first, count, frequency, incrementPerHz, sum, firstOut,
                                                wrappedOut, reset, numSamples);
    }
}

// renderShapeRun for a source whose samples nobody hears: its mixer level is 0, no ring modulator reads it and no
// cable is patched (so no voice reads its tap). Its phases have moved through the run but the last sample
// (advanceUnheardUnits), and only its last sample is worked out (sum[j] stays 0 before it): the voice keeps that
// sample for the patch bay's next read. The mixer then adds +0 where it would add the source's sample times 0, a zero
// of either sign; a zero's sign changes no sum that is not itself zero, and the voices' sum starts at +0, so no
// output sample changes.
void finishUnheardRun (int shape, UnitLanes& units, int first, int count, FrequencyRows frequency,
                       const float* incrementPerHz, FloatLanes* sum, const IntLanes* reset, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;
    const int last = numSamples - 1;
    renderShapeRun (shape, units, first, count, frequency.from (last), incrementPerHz, sum + last, nullptr, nullptr,
                    reset != nullptr ? reset + last : nullptr, 1);
}

// The units a run steps: oscillator 1's, oscillator 2's and the sub; the others are not touched.
struct UnitRanges
{
    int first[3], end[3];

    explicit UnitRanges (const VoiceBlockSettings& s) noexcept
        : first { OscillatorUnits::kOsc1First, OscillatorUnits::kOsc2First, OscillatorUnits::kSub },
          end { OscillatorUnits::kOsc1First + s.osc1Units, OscillatorUnits::kOsc2First + s.osc2Units,
                OscillatorUnits::kSub + 1 }
    {
    }
};

// Unused lanes hold zeros: a zero increment keeps them at phase 0.
void gatherUnits (UnitLanes& lanes, Voice* const* voices, int count, const UnitRanges& ranges) noexcept
{
    for (int range = 0; range < 3; ++range)
        for (int u = ranges.first[range]; u < ranges.end[range]; ++u)
        {
            lanes.phase[u] = lanes.increment[u] = lanes.triangle[u] = broadcastLanes (0.0f);
            lanes.wrapped[u] = IntLanes {};
            for (int k = 0; k < count; ++k)
            {
                const auto& units = voices[k]->units;
                lanes.phase[u][k] = units.phase[u];
                lanes.increment[u][k] = units.increment[u];
                lanes.triangle[u][k] = units.triangleState[u];
                lanes.wrapped[u][k] = units.wrapped[u] ? -1 : 0;
            }
        }
}

void scatterUnits (const UnitLanes& lanes, Voice* const* voices, int count, const UnitRanges& ranges) noexcept
{
    for (int range = 0; range < 3; ++range)
        for (int u = ranges.first[range]; u < ranges.end[range]; ++u)
            for (int k = 0; k < count; ++k)
            {
                auto& units = voices[k]->units;
                units.phase[u] = lanes.phase[u][k];
                units.increment[u] = lanes.increment[u][k];
                units.triangleState[u] = lanes.triangle[u][k];
                units.wrapped[u] = lanes.wrapped[u][k] != 0;
            }
}

// The noise generators of the voices, lane k holding voice k's (NoiseGenerator's arithmetic).
struct NoiseLanes
{
    // kSeedsPerGroup lanes each, in order; set in begin. Their bits above 47 are not masked until store.
    SeedGroup seeds[kLanes / kSeedsPerGroup];
    FloatLanes pink[7], red, previousWhite;

    void begin (Voice* const* voices, int count) noexcept
    {
        for (auto& state : pink)
            state = broadcastLanes (0.0f);
        red = previousWhite = broadcastLanes (0.0f);
        for (auto& group : seeds)
            group = SeedGroup {};
        for (int k = 0; k < count; ++k)
        {
            const auto& n = voices[k]->noise;
            seeds[k / kSeedsPerGroup][(size_t) (k % kSeedsPerGroup)] = (unsigned long long) n.seed;
            for (int i = 0; i < 7; ++i)
                pink[i][k] = n.pink[i];
            red[k] = n.red;
            previousWhite[k] = n.previousWhite;
        }
    }

    void store (Voice* const* voices, int count) const noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            auto& n = voices[k]->noise;
            n.seed = (juce::int64) (seeds[k / kSeedsPerGroup][(size_t) (k % kSeedsPerGroup)] & 0xffffffffffffULL);
            for (int i = 0; i < 7; ++i)
                n.pink[i] = pink[i][k];
            n.red = red[k];
            n.previousWhite = previousWhite[k];
        }
    }

    // NoiseGenerator::uniformFrom for every lane, the generators stepping in 64-bit lanes (scalar steps put
    // back together through memory stalled every sample on the store).
    forcedinline FloatLanes uniform() noexcept
    {
        for (auto& s : seeds)
            s = nextSeedUnmasked (s); // masked in store
        return uniformFromBits<FloatLanes> (seedBits (seeds));
    }

    // A run of noise in one colour; the colour's state stays in registers through the run. A noise nobody hears
    // (heard false: its mixer level is 0 and no cable is patched) still draws every sample and moves its colour's
    // states, but works out only its last sample, which the voice keeps for the patch bay's next read; the others
    // are +0 (see finishUnheardRun for why no output sample changes).
    void render (int colour, FloatLanes* out, int numSamples, bool heard) noexcept
    {
        if (heard)
            renderColour<true> (colour, out, numSamples);
        else
            renderColour<false> (colour, out, numSamples);
    }

    template <bool heard>
    void renderColour (int colour, FloatLanes* out, int numSamples) noexcept
    {
        const auto white = [this] { return whiteNoise (uniform()); };
        // Unheard, the samples before the last only move the state (move); the others are worked out (sample).
        const auto run = [out, numSamples] (auto&& move, auto&& sample)
        {
            const int last = heard ? 0 : juce::jmax (numSamples - 1, 0);
            for (int j = 0; j < last; ++j)
            {
                move();
                out[j] = broadcastLanes (0.0f);
            }
            for (int j = last; j < numSamples; ++j)
                out[j] = sample();
        };
        switch (colour)
        {
        case 0: // white noise is its own state: only the generator moves
            return run ([this] { uniform(); }, white);
        case 1:
        {
            FloatLanes p[7];
            std::copy (pink, pink + 7, p);
            run ([&] { movePinkStates (p, white()); }, [&] { return pinkNoise (p, white()); });
            std::copy (p, p + 7, pink);
            return;
        }
        case 2:
        {
            FloatLanes r = red;
            run ([&] { moveRedState (r, white()); }, [&] { return redNoise (r, white()); });
            red = r;
            return;
        }
        default:
        {
            FloatLanes previous = previousWhite;
            run ([&] { previous = white(); }, [&] { return blueNoise (previous, white()); });
            previousWhite = previous;
            return;
        }
        }
    }
};

// The patch-bay sums into each destination over a run, lane by lane, in source order as the voice adds them.
struct PatchLanes
{
    FloatLanes u[numPatchTargets][kLaneRunLength];

    void read (const OscillatorLaneRun& run, int numSamples) noexcept
    {
        const auto& taps = *run.sources;
        // Destinations fed by the same set of sources share one sum.
        uint32_t connected[numPatchTargets] {};
        int sumOf[numPatchTargets] {}, numSums = 0;
        for (int t = 0; t < numPatchTargets; ++t)
        {
            const uint32_t sources = run.patch->sources[t];
            int i = 0;
            while (i < numSums && connected[i] != sources)
                ++i;
            if (i == numSums)
                connected[numSums++] = sources;
            sumOf[t] = i;
        }
        for (int j = 0; j < numSamples; ++j)
        {
            const int at = run.start + j;
            // The envelopes as they stood before this sample.
            FloatLanes ampEnv = broadcastLanes (0.0f), filterEnv = ampEnv;
            for (int k = 0; k < kLanes; ++k)
                if (run.ampEnv[k] != nullptr)
                {
                    ampEnv[k] = j == 0 ? run.ampBefore[k] : run.ampEnv[k][j - 1];
                    filterEnv[k] = j == 0 ? run.filterBefore[k] : run.filterEnv[k][j - 1];
                }
            const float* const shared[numPatchSources] = { run.lfo1,  run.lfo2,  nullptr,  nullptr,
                                                           taps.osc1, taps.osc2, taps.sub, taps.noise,
                                                           taps.gate, taps.trig, taps.vel, taps.kybd };
            // Source by source, each added to the destinations it feeds: every destination still sums its
            // sources in order, and the sources' values are never looked up by number.
            FloatLanes sum[numPatchTargets];
            for (auto& v : sum)
                v = broadcastLanes (0.0f);
            for (int source = 0; source < numPatchSources; ++source)
            {
                const FloatLanes value = source == 2 ? ampEnv
                                         : source == 3
                                             ? filterEnv
                                             : broadcastLanes (shared[source] != nullptr ? shared[source][at] : 0.0f);
                for (int i = 0; i < numSums; ++i)
                    if ((connected[i] >> source) & 1u)
                        sum[i] = sum[i] + value;
            }
            for (int t = 0; t < numPatchTargets; ++t)
                u[t][j] = sum[sumOf[t]];
        }
    }
};

// One run of four voices' sources, cables and mixer, in passes over the run (noise, frequencies, each oscillator's
// units, the sub, the mixer), each lane-sample with the arithmetic and order of the voice's own sample loop.
struct LaneGroup
{
    UnitLanes units;
    NoiseLanes noiseLanes;
    PatchLanes patchLanes;
    FloatLanes noise[kLaneRunLength], f1[kLaneRunLength], f2[kLaneRunLength], subIncrement[kLaneRunLength];
    FloatLanes sum1[kLaneRunLength], sum2[kLaneRunLength], sub[kLaneRunLength], osc1First[kLaneRunLength];
    IntLanes wrapped1[kLaneRunLength];

    void render (const OscillatorLaneRun& r, const VoiceBlockSettings& s, const VoiceParams& params,
                 int numSamples) noexcept
    {
        const int n = numSamples;
        const UnitRanges ranges (s);
        gatherUnits (units, r.voices, r.count, ranges);
        noiseLanes.begin (r.voices, r.count);
        const double sampleRate = r.voices[0]->units.sampleRate;

        // Nobody hears the noise at mixer level 0 without a cable (nothing then reads its taps).
        noiseLanes.render (s.noiseColour, noise, n, r.patch != nullptr || ! juce::exactlyEqual (s.noiseLevel, 0.0f));
        // Patch sources are taken before anything in a sample moves.
        if (r.patch != nullptr)
            patchLanes.read (r, n);
        const auto& u = patchLanes.u;
        const auto any = [&r] (int t) { return r.patch != nullptr && r.patch->any[t]; };

        // Where every voice's frequency and pitch factor hold through the run and no cable bends a pitch, one row of
        // frequencies serves every sample (read with step 0).
        const bool pitch1Cabled = any (VoicePatchInputs::pitch1), pitch2Cabled = any (VoicePatchInputs::pitch2);
        const int rows = r.controlStride == 0 && ! pitch1Cabled && ! pitch2Cabled ? 1 : n;
        // The sub's increment is divided out again only when its frequency changed (bit for bit): a held note
        // keeps it, and the double-precision division is the dearest step here.
        FloatLanes subHz = broadcastLanes (0.0f), subStep = divideInDouble (subHz, sampleRate);
        for (int j = 0; j < rows; ++j)
        {
            const FloatLanes frequency = loadLanes (r.frequency + j * r.controlStride);
            const FloatLanes pitchFactor = loadLanes (r.pitchFactor + j * r.controlStride);
            const FloatLanes f1Base = broadcastLanes (s.osc1Ratio) * frequency;
            f1[j] = f1Base * pitchFactor;
            f2[j] = broadcastLanes (s.osc2Ratio) * frequency * pitchFactor;
            const FloatLanes hz = broadcastLanes (s.subRatio) * f1Base * pitchFactor;
            if (! isZero ((IntLanes) hz != (IntLanes) subHz))
            {
                subHz = hz;
                subStep = divideInDouble (hz, sampleRate);
            }
            subIncrement[j] = subStep;
        }
        for (int j = 0; j < n; ++j)
            sum1[j] = sum2[j] = sub[j] = broadcastLanes (0.0f);
        if (pitch1Cabled)
            for (int j = 0; j < n; ++j)
                f1[j] = f1[j] + broadcastLanes (kHzPerPatchUnit) * u[VoicePatchInputs::pitch1][j];
        if (pitch2Cabled)
            for (int j = 0; j < n; ++j)
                f2[j] = f2[j] + broadcastLanes (kHzPerPatchUnit) * u[VoicePatchInputs::pitch2][j];
        const int step = rows == 1 ? 0 : 1;
        const FrequencyRows f1Rows { f1, step }, subRows { subIncrement, step };
        FrequencyRows f2Rows { f2, step };

        // Sync sends oscillator 2 back to the start of its cycle on the samples where oscillator 1 wrapped; FM adds
        // oscillator 1's first unit to oscillator 2's frequency. Their knobs are read once for the run, and oscillator
        // 1 gives its first unit's samples and wraps only when one of them reads them.
        const bool sync = isOn (params.osc2Sync);
        const float fmAmount = params.fmAmount->load();
        const bool osc1Read = sync || fmAmount > 0.0f;
        renderShapeRun (s.osc1Shape, units, OscillatorUnits::kOsc1First, s.osc1Units, f1Rows, s.osc1IncrementPerHz,
                        sum1, osc1Read ? osc1First : nullptr, osc1Read ? wrapped1 : nullptr, nullptr, n);
        if (fmAmount > 0.0f)
        {
            // FM moves oscillator 2's frequency sample by sample.
            for (int j = rows; j < n; ++j)
                f2[j] = f2[0];
            for (int j = 0; j < n; ++j)
                f2[j] = f2[j] + osc1First[j] * broadcastLanes (fmAmount) * broadcastLanes (kFmHzPerUnit);
            f2Rows.step = 1;
        }
        // A source nobody hears only moves its phases (advanceUnheardUnits, then finishUnheardRun).
        const bool anyCable = r.patch != nullptr;
        const bool ringReadsOsc2 = params.ringModMix->load() > 0.0f;
        const bool osc2Heard =
            anyCable || ringReadsOsc2 || ! juce::exactlyEqual (s.osc2Level, 0.0f) || s.osc2Shape == kShapeTriangle;
        const bool subHeard = anyCable || ! juce::exactlyEqual (s.subLevel, 0.0f) || s.subShape == kShapeTriangle;
        const IntLanes* osc2Reset = sync ? wrapped1 : nullptr;
        const float one = 1.0f; // the sub's increment per Hz: its frequency is already an increment
        UnheardUnit unheard[OscillatorUnits::kUnitsPerOscillator + 1];
        int numUnheard = 0;
        if (! osc2Heard)
            for (int k = 0; k < s.osc2Units; ++k)
                unheard[numUnheard++] = { OscillatorUnits::kOsc2First + k, f2Rows, s.osc2IncrementPerHz[k], osc2Reset };
        if (! subHeard)
            unheard[numUnheard++] = { OscillatorUnits::kSub, subRows, one, nullptr };
        if (n > 0)
            advanceUnheardUnits (units, unheard, numUnheard, n - 1);

        if (osc2Heard)
            renderShapeRun (s.osc2Shape, units, OscillatorUnits::kOsc2First, s.osc2Units, f2Rows, s.osc2IncrementPerHz,
                            sum2, nullptr, nullptr, osc2Reset, n);
        else
            finishUnheardRun (s.osc2Shape, units, OscillatorUnits::kOsc2First, s.osc2Units, f2Rows,
                              s.osc2IncrementPerHz, sum2, osc2Reset, n);
        if (subHeard)
            renderShapeRun (s.subShape, units, OscillatorUnits::kSub, 1, subRows, &one, sub, nullptr, nullptr, nullptr,
                            n);
        else
            finishUnheardRun (s.subShape, units, OscillatorUnits::kSub, 1, subRows, &one, sub, nullptr, n);

        FloatLanes lastOsc1 {}, lastOsc2 {};
        const bool cabled = any (VoicePatchInputs::mix);
        for (int j = 0; j < n; ++j)
        {
            lastOsc1 = broadcastLanes (s.osc1Gain) * sum1[j];
            lastOsc2 = broadcastLanes (s.osc2Gain) * sum2[j];
            // The name in parentheses: the settings' types would also bring in the float path's copy in myr.
            const FloatLanes mix = (mixSample) (lastOsc1, lastOsc2, sub[j], noise[j], s, params, cabled,
                                                cabled ? u[VoicePatchInputs::mix][j] : broadcastLanes (0.0f));
            if (r.mixRows != nullptr)
                storeLanes (r.mixRows + j * r.stride, mix);
            else
                for (int k = 0; k < r.count; ++k)
                    r.mix[k][j] = mix[k];
            sum1[j] = lastOsc1;
            sum2[j] = lastOsc2;
        }

        if (r.patch != nullptr)
            for (int j = 0; j < n; ++j)
            {
                // The filter's cutoff and the amplifier, as the voice's cutoffSample and amplifierLevel.
                FloatLanes filterEnv = broadcastLanes (0.0f), ampEnv = filterEnv;
                for (int k = 0; k < r.count; ++k)
                    filterEnv[k] = r.filterEnv[k][j], ampEnv[k] = r.ampEnv[k][j];
                const FloatLanes cutoff =
                    filterCutoff (broadcastLanes (r.cutoffKnob[j]), broadcastLanes (r.cutoffReach[j]), filterEnv,
                                  any (VoicePatchInputs::cutoff), u[VoicePatchInputs::cutoff][j]);
                FloatLanes amp = ampEnv;
                if (any (VoicePatchInputs::amplifier))
                {
                    amp = ampEnv + u[VoicePatchInputs::amplifier][j] * broadcastLanes (kVcaPerPatchUnit);
                    amp = selectLanes (broadcastLanes (0.0f) < amp, amp, broadcastLanes (0.0f));
                }
                for (int k = 0; k < r.count; ++k)
                    r.cutoff[k][j] = cutoff[k], r.amp[k][j] = amp[k];
            }

        if (r.taps != nullptr)
            for (int j = 0; j < n; ++j)
            {
                const int tap = r.start + j;
                if (r.taps->osc1 != nullptr)
                    r.taps->osc1[tap] = sum1[j][r.tapLane];
                if (r.taps->osc2 != nullptr)
                    r.taps->osc2[tap] = sum2[j][r.tapLane];
                if (r.taps->sub != nullptr)
                    r.taps->sub[tap] = sub[j][r.tapLane];
                if (r.taps->noise != nullptr)
                    r.taps->noise[tap] = noise[j][r.tapLane];
            }

        scatterUnits (units, r.voices, r.count, ranges);
        noiseLanes.store (r.voices, r.count);
        if (n > 0)
            for (int k = 0; k < r.count; ++k)
            {
                r.voices[k]->lastNoise = noise[n - 1][k];
                r.voices[k]->lastOsc1 = lastOsc1[k];
                r.voices[k]->lastOsc2 = lastOsc2[k];
                r.voices[k]->lastSub = sub[n - 1][k];
            }
    }
};
} // namespace

void renderOscillatorRuns (const OscillatorLaneRun* runs, int numRuns, const VoiceBlockSettings& settings,
                           const VoiceParams& params, int numSamples) noexcept
{
    jassert (numSamples <= kLaneRunLength);
    LaneGroup group;
    for (int i = 0; i < numRuns; ++i)
        group.render (runs[i], settings, params, numSamples);
}
