#pragma once

// The engine's C interface, as the WebAssembly build exports it to the browser preview's audio worklet (and to
// node for tests and benchmarks). One engine per handle; every call runs on the one thread that owns the handle.
// Audio comes out of process() into two float arrays in the module's memory (myr_output).

#if defined(__EMSCRIPTEN__)
 #define MYR_API extern "C" __attribute__ ((used, visibility ("default")))
#else
 #define MYR_API extern "C"
#endif

struct MyrEngine;

// A new engine at this rate (8000..384000 Hz) for blocks of at most maxBlock frames (1..8192), every parameter at
// its default; nullptr when an argument is out of range.
MYR_API MyrEngine* myr_create (double sampleRate, int maxBlock);
MYR_API void myr_destroy (MyrEngine* engine);

// The parameter table in host order: ID, kind (0 continuous, 1 choice, 2 switch), range, step, skew, default.
MYR_API int myr_param_count();
MYR_API const char* myr_param_id (int index);
MYR_API int myr_param_kind (int index);
MYR_API float myr_param_min (int index);
MYR_API float myr_param_max (int index);
MYR_API float myr_param_step (int index);
MYR_API float myr_param_skew (int index);
MYR_API float myr_param_default (int index);

// A parameter's native value (a choice its index, a switch 0 or 1), limited to the parameter's range; an index
// out of range or a value that is not a number changes nothing.
MYR_API void myr_set_parameter (MyrEngine* engine, int index, float value);
MYR_API float myr_get_parameter (MyrEngine* engine, int index);

// Notes on MIDI channel 1 (0..127, velocity 0..1) and the pitch wheel (-1..1), at the start of the next block.
MYR_API void myr_note_on (MyrEngine* engine, int note, float velocity);
MYR_API void myr_note_off (MyrEngine* engine, int note);
MYR_API void myr_pitch_wheel (MyrEngine* engine, float position);

// Patch-bay names (with their aliases) to indices, -1 when unknown; the name is read as UTF-8 from the module's
// memory (myr_scratch holds room for one name of up to 63 bytes).
MYR_API int myr_patch_source_index (const char* name);
MYR_API int myr_patch_target_index (const char* name);
MYR_API char* myr_scratch (MyrEngine* engine);
// Cables by index; indices out of range change nothing.
MYR_API void myr_patch_connect (MyrEngine* engine, int source, int target);
MYR_API void myr_patch_disconnect (MyrEngine* engine, int source, int target);
MYR_API void myr_patch_clear (MyrEngine* engine);
MYR_API int myr_patch_connected (MyrEngine* engine, int source, int target);

// Every voice stops and held keys are forgotten at the start of the next block.
MYR_API void myr_panic (MyrEngine* engine);
// Fixed seeds for the noise, the arpeggiator's random order and the random LFO (tests).
MYR_API void myr_seed (MyrEngine* engine, int seed);

// Renders min (frames, maxBlock) frames into the two output arrays; returns the number rendered.
MYR_API int myr_process (MyrEngine* engine, int frames);
// The left (0) and right (1) output arrays, maxBlock floats each, fixed for the engine's life.
MYR_API float* myr_output (MyrEngine* engine, int channel);
