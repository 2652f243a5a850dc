#pragma once

// The voice pipeline
// ==================
// renderVoices plays a block for every voice. Silent voices only fill the monitor taps they owe; the sounding ones go
// in groups of eight in job order, and each group in runs of kLaneRunLength (64) samples, whose scratch lives on the
// stack. A run has three steps:
//   1. Controls and sources. Each voice's own stages (glide, pitch, the three envelopes, the cutoff) run voice by
//      voice (Voice::renderLaneControls). The sources, cables and mixer (oscillator units, sub, noise, patch bay)
//      then run for the "lane" voices side by side, one voice per lane (renderOscillatorLanes, OscillatorLanesBody.h),
//      4 wide, or 8 wide where the processor has AVX2 (voiceLaneWidth, chosen once at run time); the other voices
//      run "alone", first, through Voice::renderControls: the same stages a voice and a sample at a time.
//   2. Filters (when on). One voice runs its VoiceFilter sample by sample; two or more run side by side
//      (processFilterLanes, VoiceFilterLanesBody.h), each with its own coefficients, one set for the whole run
//      when every cutoff stands still.
//   3. Output. Each sample adds the voices' filtered values times gain and amplifier level, in job order.
// A source nobody hears (oscillator 2 or the sub at mixer level 0, with no ring modulator and no cable reading it)
// only moves its phases through a run, and only its last sample is worked out, for the patch bay's next read
// (advanceUnheardUnits, finishUnheardRun); unheard noise still draws every sample and moves its colour's states, and
// likewise works out only its last sample (NoiseLanes). The mixer then adds +0 where it would have added the source's
// sample times 0, a zero of either sign: a zero's sign changes no sum that is not itself zero, every later stage of the
// voice is sums and products (a zero's sign never turns into a value), and the voices' sum starts from +0, so no output
// sample changes. The monitor taps are written only while a cable is patched (the engine passes none otherwise). A
// voice runs alone when lanes would change what it hears or cost more than they save: the voice writing the monitor
// taps while cables are patched (the lane voices read its taps, so it goes first); with cables, any voice that does not
// read all eight taps (its own sources would feed back within the sample); every voice when several write taps without
// cables; a lane group of one (one voice in lanes would pay for four); and every voice where the compiler has no vector
// types (MYR_VECTOR_LANES).
//
// Exactness. A voice gives the same bits alone or in any lane of either width, on any x86-64 and in the
// WebAssembly build, which is what the golden renders (tolerance 0) and the path equality tests rely on:
//   - the sine and exponentials are the instrument's own (Maths.h; the exponentials are one text for the scalar
//     and eight-wide forms, ExpKernel.h, the sine one text for both lane widths, SineKernel.h, and the four-wide
//     SSE2 exponential in Simd/ExpLanes.h and the scalar sine repeat theirs operation for operation), never the C
//     library's;
//   - every build passes -ffp-contract=off, so no multiply and add are fused behind the source's back;
//   - a lane does exactly the scalar operations in the same order; kernels are written once as templates on the
//     sample type T (float, or a lane type: FloatLanes, the eight-wide lanes8::FloatLanes), compiled for each:
//     OscillatorKernels.h (shapes, polyBLEP, unit step), NoiseKernels.h (the generator's 48-bit step, its uniform
//     value and the colours), MixerKernel.h (the mixer), FilterCutoffKernel.h (the cutoff), FilterKernels.h (the
//     state-variable section, the clipper and the filter's two topologies), VoiceSumKernel.h (the voices added into
//     the output), WebEnvelope.h (the decay and release
//     curve, a sample or four samples of one voice at a time).
// A kernel's constants, choices, limits and conversions (lanesOf, selectLanes, clampLanes, absLanes,
// inDoublePrecision, unsignedToFloat, multiplyLow64, powerOverTable) work on float (or double, or one seed) too.
// What differs between processors hides behind these in Simd/, the one folder with lane types (FloatLanes.h four
// wide, FloatLanes8.h eight wide, SampleType.h, FloatLanesOps.h), intrinsics and the choice of processor path
// (Processor.h at compile time; LaneWidth.h's voiceLaneWidth, the one run-time check; MYR_BEGIN_AVX2 and
// MYR_END_AVX2 around the code that needs AVX2), so a kernel's text holds no intrinsics. isZero, loadLanes and
// storeLanes are for lanes only, behind isScalarSample. The kernel texts other than WebEnvelope.h's have no include
// guard: each lane width includes them in its own namespace, so the eight-wide copy is compiled inside
// VoiceLanesAvx2.cpp's AVX2 region and no shared inline function ever carries AVX2 instructions.
//
// Adding a stage: write its arithmetic once on T in a kernel text (constants through lanesOf, choices through
// selectLanes, no branches on values in the float form: the unit loops are vectorised across units); call it from
// the voice's own stage in Voice.cpp and from the lane body, carrying its state through gather/scatter (or
// begin/store) there (a kernel that takes the instrument's own structs is called as (name) (...) in a lane body:
// argument-dependent lookup would find the float path's copy in myr as well); add a row to VoiceRendererTests' table so
// both paths are compared bit for bit at both widths. The golden renders then change only if the sound was meant to.

#include "DSP/VoiceMonitorBuffers.h"
#include "DSP/VoiceParams.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace myr
{
class Voice;

// One voice's part in a block, with the monitor taps it reads (voices 1 to 7) or writes (voice 0).
struct VoiceJob
{
    Voice* voice = nullptr;
    const VoiceMonitorBuffers* monitorIn = nullptr;
    VoiceMonitorBuffers* monitorOut = nullptr;
};

// Adds jobs[0..count) to the buffer's samples [startSample, startSample + numSamples) in job order (the LFOs
// and monitor taps are indexed from startSample), with exactly the samples each voice would give alone (above).
// masterGains, when given, holds each sample's master gain in place of the one the master volume knob gives (the
// knob gliding to a new place).
void renderVoices (const VoiceJob* jobs, int count, juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                   const VoiceParams& params, const float* lfo1, const float* lfo2, uint64_t routingMask,
                   const float* masterGains = nullptr) noexcept;
} // namespace myr
