#pragma once

#include <array>
#include <atomic>
#include <span>

namespace myr
{
// Continuous parameters that are heard at once glide to a new value instead of jumping to it: a host's automation
// arrives as one value per block, and a jump in cutoff, a level or a mix at a block boundary clicks.
//
// The engine reads such a parameter through a value of its own here, which follows the host's. While a value is
// on its way the engine renders in steps of stepSamples, each with the values at the step's end; the master
// volume and the filter cutoff, the two a click is plainest in, move sample by sample within the step instead
// (perSample). A value that has arrived equals the host's bit for bit, so a patch whose knobs stand still sounds
// exactly as it would without glides.
//
// What never glides: switches and choices (a glide between "Saw" and "Square" means nothing); pitches (the
// oscillators' tune, detune and octave, master tune, the pitch wheel and bend range: a new pitch is a new note,
// heard as one); unison size and spread; envelope times (read when a stage starts); rates and tempo (a jump in
// speed does not click); the delay time and the reverb's size, decay and pre-delay (a glide would bend the pitch
// of the repeats); and the LFO amounts and the mod wheel, whose modulation is worked out once per block.
class ParameterGlides
{
public:
    // 10 ms, along an S-curve (3u^2 - 2u^3 of the time gone): a full-scale master-volume step on a sine of 28 Hz or
    // more then makes no sample-to-sample jump larger than the sine's own steepest, and a cutoff swept a decade
    // bends the sound no more than a few times as much as a steady sine bends. Half a 1024-frame block at 48 kHz:
    // a host's automation steps become ramps; at smaller blocks a glide under way turns towards the newer value.
    static constexpr double glideSeconds = 0.010;
    // One value per 16 samples (a third of a millisecond at 48 kHz): thirty steps on the way at 48 kHz, each too
    // small to hear, and few enough that a glide costs little more than an unmoving block.
    static constexpr int stepSamples = 16;

    // Room for every parameter of the glide table (checked where the table is).
    static constexpr int maxFollowers = 40;

    enum class Shape
    {
        linear,
        logarithmic, // frequencies: equal ratios in equal times
        gain         // the master volume: its linear gain moves sample by sample
    };

    struct Glider
    {
        const char* id;
        Shape shape;
        bool perSample = false;
    };

    // Returns the value the engine should read for the parameter: the host's own value, or, for a gliding one,
    // the engine's follower of it.
    std::atomic<float>* attach (const char* id, std::atomic<float>* hostValue) noexcept;

    void prepare (double sampleRate) noexcept;

    // Every value at the host's at once (a prepare, a reset, the master chain alone).
    void jumpToTargets() noexcept;

    // Audio thread, once at the top of a block: takes the host's values and starts a glide for each that moved.
    // True when something is on its way in this block (the engine then renders in steps).
    bool beginBlock() noexcept;

    // Audio thread: moves every value numSamples (at most stepSamples) further on its way.
    void advance (int numSamples) noexcept;

    // While the parameter read through `follower` (a pointer attach returned) glides sample by sample: its value for
    // each sample of the last advance (for the master volume, the linear gain). Otherwise null.
    const float* perSampleValues (const std::atomic<float>* follower) const noexcept;

    static const Glider* findGlider (const char* id) noexcept;
    static std::span<const Glider> gliders() noexcept;

private:
    struct Follower
    {
        std::atomic<float>* host = nullptr;
        std::atomic<float> value { 0.0f };
        Shape shape = Shape::linear;
        bool perSample = false;
        float target = 0.0f;
        // The way: from and to in the shape's own measure (log2 of a frequency, a linear gain), samples gone.
        double from = 0.0, to = 0.0;
        int elapsed = 0;
        bool moving = false;
        // Sample by sample over the last advance.
        std::array<float, stepSamples> samples {};
        bool samplesMoving = false;
    };

    void startGlide (Follower& f, float target) noexcept;
    double positionAt (const Follower& f, int elapsed) const noexcept;
    static float valueOf (const Follower& f, double position) noexcept;

    std::array<Follower, maxFollowers> followers;
    // What beginBlock reads every block, side by side apart from the followers: each host value, the value last
    // taken from it (the follower's target) and how many followers are on their way.
    std::array<std::atomic<float>*, maxFollowers> hosts {};
    std::array<float, maxFollowers> heard {};
    int numMoving = 0;
    int numFollowers = 0;
    int glideSamples = 240;
};
} // namespace myr
