/*
 * Drives the processor block by block with hand-made MIDI and checks how notes reach the voices in
 * poly, unison and mono modes. It covers lowest-free allocation and stealing, velocity zero as a
 * release, the mono note stack with duplicates and glide, unison's detuned spread, the pitch-wheel
 * mapping, all-notes-off against all-sound-off, panic and reset, and notes entering through the
 * keyboard state. The Engine helper sets parameters in their own units and reads back each voice's
 * note, gate and activity.
 */
#include "Plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// A prepared processor driven block by block with hand-made MIDI.
struct Engine
{
    explicit Engine (int mode)
    {
        set ("voiceMode", (float) mode);
        proc.prepareToPlay (48000.0, 512);
    }

    void set (const char* id, float value)
    {
        auto* p = proc.getValueTreeState().getParameter (id);
        // The value is given in the parameter's own units, such as glide 10, and converted to the
        // host's 0 to 1 range before it is set.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void block (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer midi;
        int pos = 0;
        for (const auto& m : messages)
            midi.addEvent (m, pos += 10);
        // A fresh buffer each call; its audio is never checked, only the voices' state.
        juce::AudioBuffer<float> buffer (2, 512);
        proc.processBlock (buffer, midi);
    }

    static juce::MidiMessage on (int n) { return juce::MidiMessage::noteOn (1, n, (juce::uint8) 100); }
    static juce::MidiMessage off (int n) { return juce::MidiMessage::noteOff (1, n); }

    std::vector<int> notes() const
    {
        std::vector<int> r;
        // One slot per voice, -1 where the voice is inactive, so the vectors compared below list
        // every voice.
        for (const auto& v : proc.getSynth().getVoices())
            r.push_back (v.active ? v.note : -1);
        return r;
    }

    MyrtoneAudioProcessor proc;
};

// The voiceMode values as these tests set them.
constexpr int poly = 0, unison = 1, mono = 2;
} // namespace

TEST (NoteHandling, PolyAllocatesLowestFreeAndStealsVoiceZero)
{
    Engine e (poly);
    e.block ({ Engine::on (60), Engine::on (61), Engine::on (62), Engine::on (63), Engine::on (64), Engine::on (65),
               Engine::on (66), Engine::on (67) });
    EXPECT_EQ (e.notes(), (std::vector<int> { 60, 61, 62, 63, 64, 65, 66, 67 }));
    // With all eight voices busy, the new note steals voice 0.
    e.block ({ Engine::on (70) });
    EXPECT_EQ (e.notes(), (std::vector<int> { 70, 61, 62, 63, 64, 65, 66, 67 }));

    // A releasing voice is preferred over stealing; the same note re-triggers its own voice.
    e.block ({ Engine::off (63) });
    EXPECT_FALSE (e.proc.getSynth().getVoices()[3].gate);
    e.block ({ Engine::on (63) });
    EXPECT_TRUE (e.proc.getSynth().getVoices()[3].gate);
    // Voice 5 is releasing note 65, so 72 takes it rather than stealing voice 0 again, which keeps
    // 70.
    e.block ({ Engine::off (65), Engine::on (72) });
    EXPECT_EQ (e.proc.getSynth().getVoices()[5].note, 72);
    EXPECT_EQ (e.proc.getSynth().getVoices()[0].note, 70);
}

TEST (NoteHandling, VelocityZeroIsANoteOff)
{
    Engine e (poly);
    e.block ({ Engine::on (60) });
    EXPECT_TRUE (e.proc.getSynth().getVoices()[0].gate);
    e.block ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0) });
    EXPECT_FALSE (e.proc.getSynth().getVoices()[0].gate);
}

TEST (NoteHandling, MonoStackWithDuplicatesAndGlide)
{
    Engine e (mono);
    e.set ("glide", 10.0f); // 1.5 s
    // Three keys at once in mono: the last one pressed, 67, sounds.
    e.block ({ Engine::on (60), Engine::on (64), Engine::on (67) });
    auto& v = e.proc.getSynth().getVoices()[0];
    EXPECT_EQ (v.note, 67);
    EXPECT_EQ (v.glideSamplesLeft + 512, 72000) << "legato glide of 1.5 s at 48 kHz, one block already run";

    // Releasing the top key falls back to the key below it on the stack, and the gate stays up
    // until the stack is empty.
    e.block ({ Engine::off (67) });
    EXPECT_EQ (v.note, 64);
    e.block ({ Engine::off (64) });
    EXPECT_EQ (v.note, 60);
    EXPECT_TRUE (v.gate);
    e.block ({ Engine::off (60) });
    EXPECT_FALSE (v.gate);

    // The same key twice goes on the stack twice: the first release leaves it sounding.
    e.block ({ Engine::on (50), Engine::on (50), Engine::off (50) });
    EXPECT_TRUE (v.gate);
    e.block ({ Engine::off (50) });
    EXPECT_FALSE (v.gate);
    // Mono plays on voice 0 alone; voices 1 to 7 never become active.
    for (size_t i = 1; i < 8; ++i)
        EXPECT_FALSE (e.proc.getSynth().getVoices()[i].active);
}

TEST (NoteHandling, UnisonDetunesSixVoices)
{
    Engine e (unison);
    e.block ({ Engine::on (69) });
    // Six voices 6 cents apart, symmetric about the note: at A4 (note 69) voice 0 sounds 440 *
    // 2^(-15/1200), about 436.2 Hz.
    const float cents[] = { -15.0f, -9.0f, -3.0f, 3.0f, 9.0f, 15.0f };
    for (size_t k = 0; k < 6; ++k)
    {
        EXPECT_TRUE (e.proc.getSynth().getVoices()[k].gate);
        EXPECT_NEAR (e.proc.getSynth().getVoices()[k].currentFrequency, 440.0 * std::pow (2.0, cents[k] / 1200.0),
                     1.0e-3);
    }
    // Unison takes six voices and leaves the last two idle.
    EXPECT_FALSE (e.proc.getSynth().getVoices()[6].active);
    EXPECT_FALSE (e.proc.getSynth().getVoices()[7].active);

    e.block ({ Engine::on (81) }); // legato, no glide: straight to the new note with the same spread
    for (size_t k = 0; k < 6; ++k)
        EXPECT_NEAR (e.proc.getSynth().getVoices()[k].currentFrequency, 880.0 * std::pow (2.0, cents[k] / 1200.0),
                     2.0e-3);
    e.block ({ Engine::off (81), Engine::off (69) });
    for (size_t k = 0; k < 6; ++k)
        EXPECT_FALSE (e.proc.getSynth().getVoices()[k].gate);
}

TEST (NoteHandling, PitchWheelMapsExactly)
{
    Engine e (poly);
    struct Case
    {
        int lsb, msb;
        float expected;
    };
    for (const auto& c : { Case { 0, 0, -1.0f }, Case { 0, 0x40, 0.0f }, Case { 0x7f, 0x7f, 1.0f } })
    {
        // Status 0xe3 is a pitch bend on channel 4, and it is still taken. Its 14-bit value lsb +
        // 128 * msb maps 0 to -1, 8192 to 0 and 16383 to exactly 1, so the upper half cannot be a
        // plain division by 8192, which would give 0.99988.
        const juce::uint8 bytes[] = { 0xe3, (juce::uint8) c.lsb, (juce::uint8) c.msb };
        e.block ({ juce::MidiMessage (bytes, 3) });
        EXPECT_EQ (e.proc.getSynth().getMidiPitchBend(), c.expected);
    }
}

TEST (NoteHandling, AllSoundOffKillsAllNotesOffReleases)
{
    Engine e (poly);
    e.block ({ Engine::on (60), Engine::on (64) });
    e.block ({ juce::MidiMessage::allNotesOff (1) });
    // All-notes-off only releases: the voice stays active in its release.
    EXPECT_TRUE (e.proc.getSynth().getVoices()[0].active);
    EXPECT_FALSE (e.proc.getSynth().getVoices()[0].gate);

    e.block ({ Engine::on (60), Engine::on (64) });
    e.block ({ juce::MidiMessage::allSoundOff (1) });
    // All-sound-off silences every voice at once.
    EXPECT_FALSE (e.proc.getSynth().getVoices()[0].active);
    EXPECT_FALSE (e.proc.getSynth().getVoices()[1].active);

    // Modulation wheel and sustain pedal are not understood.
    e.block ({ Engine::on (60), juce::MidiMessage::controllerEvent (1, 64, 127), Engine::off (60),
               juce::MidiMessage::controllerEvent (1, 1, 127) });
    // The sustain pedal (CC 64) at 127 does not hold the note, so the note-off drops the gate.
    EXPECT_FALSE (e.proc.getSynth().getVoices()[0].gate);
}

TEST (NoteHandling, PanicAndResetSilenceAtOnce)
{
    Engine e (mono);
    e.block ({ Engine::on (60) });
    e.proc.requestPanic();
    EXPECT_TRUE (e.proc.getSynth().getVoices()[0].active) << "acted on only at the next block";
    e.block ({});
    EXPECT_FALSE (e.proc.getSynth().getVoices()[0].active);
    // Once the block has acted on the panic, the pending flag is clear and the mono note stack is
    // empty.
    EXPECT_FALSE (e.proc.getSynth().isPanicPending());
    EXPECT_TRUE (e.proc.getSynth().getNoteStack().empty());

    e.block ({ Engine::on (60), Engine::on (62) });
    // Unlike a panic, reset acts at once, with no block in between.
    e.proc.reset();
    EXPECT_FALSE (e.proc.getSynth().getVoices()[0].active);
    EXPECT_TRUE (e.proc.getSynth().getNoteStack().empty());
}

TEST (NoteHandling, PageNotesEnterThroughTheKeyboardState)
{
    Engine e (poly);
    // Notes played on the keyboard state reach the voices in the next block, like MIDI.
    e.proc.getSynth().getKeyboardState().noteOn (1, 64, 0.5f);
    e.block ({});
    EXPECT_EQ (e.proc.getSynth().getVoices()[0].note, 64);
    // Velocity 0.5 arrives as 64 of 127 (0.5 * 127 = 63.5, rounded up), hence 64/127 rather than
    // 0.5.
    EXPECT_NEAR (e.proc.getSynth().getVoices()[0].velocity, 64.0f / 127.0f, 1.0e-6f);
}
