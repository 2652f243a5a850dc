// myrtone-render: plays the instrument without a host and writes what it hears to a WAV file.

#include "Engine/PatchBay.h"
#include "Engine/Parameters.h"
#include "Plugin/UpdateCheck.h"
#include "Plugin/PluginProcessor.h"
#include "Tools/RenderBench.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <unistd.h>
#include <utility>

namespace
{
const char* const usage =
    "usage: myrtone-render --out FILE.wav [--rate 48000] [--block 512] [--seconds 4]\n"
    "                      [--set ID=VALUE]... [--at T:ID=VALUE]... [--patch SOURCE:TARGET]...\n"
    "                      [--note N:VEL:START:LEN]... [--midi FILE.mid] [--state FILE] [--save-state FILE] "
    "[--progress]\n"
    "       myrtone-render --effects-input IN.wav --out FILE.wav [--block 512] [--set ID=VALUE]... [--state FILE]\n"
    "       myrtone-render --list-params [--json]\n"
    "       myrtone-render --bench [SECONDS]\n"
    "       myrtone-render --version\n"
    "--seconds is 4 unless given, except with --midi: then the whole file is played and its tails until the output\n"
    "has been exactly zero for 2.5 s after the last event, at most 30 s after it.\n";

// The longest render --seconds takes, and the longest MIDI file played whole.
constexpr double kMaxSeconds = 3600.0;
// A MIDI file played whole ends once its output has been exactly zero for this long after its last event (the file
// ends with that silence): longer than the longest pause the master chain can leave between two echoes with nothing
// playing (the delay line's 1.99 s and the reverb's pre-delay of 0.2 s), so such a pause is not taken for the end.
constexpr double kSilenceSeconds = 2.5;
// ... and at the latest this long after its last event. Exact zero comes late: an echo fades until it drops below
// float's smallest normal value, 760 dB down, so the default delay (0.3 s, feedback 0.25) falls silent about 19 s
// after the last note. What still sounds at 30 s would go on for minutes (a delay with more feedback or a longer
// time) or for ever (a note the file never releases, a frozen reverb, the reverb's rounding floor near -116 dBFS).
constexpr double kMaxTailSeconds = 30.0;

struct UsageError
{
    juce::String message;
};

[[noreturn]] void fail (const juce::String& message)
{
    throw UsageError { message };
}

struct NoteEvent
{
    int note;
    float velocity;
    double start, length;
};

// A parameter set at a time in the render, as a host's automation point.
struct TimedSet
{
    double time;
    juce::String assignment;
};

struct Options
{
    juce::File out, midi, state, saveState, effectsInput;
    double rate = 48000.0;
    int block = 512;
    double seconds = 4.0;
    bool secondsGiven = false;
    juce::StringArray sets, patches;
    std::vector<NoteEvent> notes;
    std::vector<TimedSet> timedSets;
    bool progress = false;
    bool listParams = false;
    bool json = false;
    double benchSeconds = 0.0;
};

bool parseNumber (const juce::String& text, double& value)
{
    const auto t = text.trim();
    if (t.isEmpty())
        return false;
    char* end = nullptr;
    const auto utf8 = t.toStdString();
    value = std::strtod (utf8.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite (value);
}

double numberArg (const juce::String& flag, const juce::String& text)
{
    double v = 0;
    if (! parseNumber (text, v))
        fail (flag + ": '" + text + "' is not a number");
    return v;
}

juce::File fileArg (const juce::String& text)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (text);
}

Options parseArgs (const juce::StringArray& args)
{
    Options o;
    bool haveOut = false;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& flag = args[i];
        auto value = [&]() -> juce::String
        {
            if (i + 1 >= args.size())
                fail (flag + ": missing value");
            return args[++i];
        };

        if (flag == "--out")
        {
            o.out = fileArg (value());
            haveOut = true;
        }
        else if (flag == "--rate")
        {
            o.rate = numberArg (flag, value());
            if (o.rate < 8000.0 || o.rate > 384000.0)
                fail ("--rate: " + juce::String (o.rate) + " is outside 8000..384000");
        }
        else if (flag == "--block")
        {
            const auto v = numberArg (flag, value());
            if (v < 1.0 || v > 65536.0 || v != std::floor (v))
                fail ("--block: must be a whole number from 1 to 65536");
            o.block = (int) v;
        }
        else if (flag == "--seconds")
        {
            o.seconds = numberArg (flag, value());
            o.secondsGiven = true;
            if (o.seconds < 0.0 || o.seconds > kMaxSeconds)
                fail ("--seconds: must be from 0 to 3600");
        }
        else if (flag == "--set")
            o.sets.add (value());
        else if (flag == "--patch")
            o.patches.add (value());
        else if (flag == "--at")
        {
            const auto text = value();
            double time = 0;
            if (! parseNumber (text.upToFirstOccurrenceOf (":", false, false), time) || time < 0.0
                || ! text.fromFirstOccurrenceOf (":", false, false).contains ("="))
                fail ("--at: '" + text + "' is not T:ID=VALUE with T in seconds from 0");
            o.timedSets.push_back ({ time, text.fromFirstOccurrenceOf (":", false, false) });
        }
        else if (flag == "--note")
        {
            const auto text = value();
            auto parts = juce::StringArray::fromTokens (text, ":", "");
            if (parts.size() != 4)
                fail ("--note: '" + text + "' is not N:VEL:START:LEN");
            double n = 0, vel = 0, start = 0, len = 0;
            if (! parseNumber (parts[0], n) || ! parseNumber (parts[1], vel) || ! parseNumber (parts[2], start)
                || ! parseNumber (parts[3], len))
                fail ("--note: '" + text + "' is not N:VEL:START:LEN (numbers)");
            if (n < 0 || n > 127 || n != std::floor (n))
                fail ("--note: note '" + parts[0] + "' is not a whole number from 0 to 127");
            if (vel <= 0.0 || vel > 1.0)
                fail ("--note: velocity '" + parts[1] + "' is not in (0, 1]");
            if (start < 0.0 || len < 0.0)
                fail ("--note: '" + text + "' has a negative start or length");
            o.notes.push_back ({ (int) n, (float) vel, start, len });
        }
        else if (flag == "--midi")
            o.midi = fileArg (value());
        else if (flag == "--effects-input")
            o.effectsInput = fileArg (value());
        else if (flag == "--state")
            o.state = fileArg (value());
        else if (flag == "--save-state")
            o.saveState = fileArg (value());
        else if (flag == "--progress")
            o.progress = true;
        else if (flag == "--list-params")
            o.listParams = true;
        else if (flag == "--json")
            o.json = true;
        else if (flag == "--bench")
        {
            o.benchSeconds = 10.0;
            if (i + 1 < args.size() && ! args[i + 1].startsWith ("--"))
            {
                o.benchSeconds = numberArg (flag, args[++i]);
                if (o.benchSeconds <= 0.0 || o.benchSeconds > 600.0)
                    fail ("--bench: seconds must be above 0 and at most 600");
            }
        }
        else if (flag == "--version")
        {
            std::printf ("%s\n", myr::versionText);
            std::exit (0);
        }
        else if (flag == "--help" || flag == "-h")
        {
            std::fputs (usage, stdout);
            std::exit (0);
        }
        else
            fail ("unknown argument '" + flag + "'");
    }
    if (o.json && ! o.listParams)
        fail ("--json: only with --list-params");
    if (! o.listParams && o.benchSeconds == 0.0 && ! haveOut)
        fail ("--out: missing (where should the WAV file go?)");
    if (o.effectsInput != juce::File() && (! o.notes.empty() || o.midi != juce::File() || ! o.timedSets.empty()))
        fail ("--effects-input: runs the master chain alone and plays no --note, --midi or --at");
    return o;
}

juce::String kindOf (juce::RangedAudioParameter& p)
{
    if (dynamic_cast<juce::AudioParameterChoice*> (&p) != nullptr)
        return "choice";
    if (dynamic_cast<juce::AudioParameterBool*> (&p) != nullptr)
        return "bool";
    return "float";
}

void listParams (MyrtoneAudioProcessor& proc)
{
    const auto& params = proc.getParameters();
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        const auto& range = p->getNormalisableRange();
        juce::String line;
        line << i << '\t' << p->getParameterID() << '\t' << p->getName (256) << '\t' << kindOf (*p) << '\t'
             << juce::String (range.start) << '\t' << juce::String (range.end) << '\t'
             << juce::String (p->convertFrom0to1 (p->getDefaultValue()));
        if (auto* c = dynamic_cast<juce::AudioParameterChoice*> (p))
            line << '\t' << c->choices.joinIntoString ("|");
        std::printf ("%s\n", line.toRawUTF8());
    }
}

// The shortest decimal text that reads back as the same float, so 0.95f prints as 0.95 (as the table writes it).
juce::String floatText (float value)
{
    char text[32] {};
    if (value == std::floor (value) && std::abs (value) < 1.0e9f)
        return juce::String ((juce::int64) value);
    for (int digits = 1; digits <= 9; ++digits)
    {
        std::snprintf (text, sizeof (text), "%.*g", digits, (double) value);
        if (std::strtof (text, nullptr) == value)
            break;
    }
    return text;
}

juce::String jsonString (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

// The parameter table as a JSON array, one object per parameter in host order.
void listParamsJson()
{
    static const char* const kinds[] = { "float", "choice", "bool" };
    static const char* const editorLists[] = { "slider", "combo", "toggle" };
    std::printf ("[\n");
    for (int i = 0; i < myr::numParameters; ++i)
    {
        const auto& row = myr::parameterTable[i];
        const auto kind = (int) row.kind;
        juce::StringArray choices;
        for (const auto& c : myr::choiceNames (row))
            choices.add (jsonString (c));
        juce::String line;
        line << "  {\"index\": " << i << ", \"id\": " << jsonString (row.id) << ", \"name\": " << jsonString (row.name)
             << ", \"kind\": \"" << kinds[kind] << "\", \"min\": " << floatText (row.min)
             << ", \"max\": " << floatText (row.max) << ", \"step\": " << floatText (row.step)
             << ", \"skew\": " << floatText (row.skew) << ", \"default\": " << floatText (row.defaultValue)
             << ", \"choices\": [" << choices.joinIntoString (", ") << "], \"editorList\": \"" << editorLists[kind]
             << "\", \"editorIndex\": " << row.editorIndex << "}" << (i + 1 < myr::numParameters ? "," : "");
        std::printf ("%s\n", line.toRawUTF8());
    }
    std::printf ("]\n");
}

// The parameter an ID=VALUE names and the value, normalised; a bad one fails naming the flag it came with.
std::pair<juce::RangedAudioParameter*, float> resolveSet (MyrtoneAudioProcessor& proc, const juce::String& assignment,
                                                          const juce::String& flag)
{
    if (! assignment.contains ("="))
        fail (flag + ": '" + assignment + "' is not ID=VALUE");
    const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto text = assignment.fromFirstOccurrenceOf ("=", false, false).trim();
    auto* p = proc.getValueTreeState().getParameter (id);
    if (p == nullptr)
        fail (flag + ": unknown parameter '" + id + "' (see --list-params)");

    double value = 0;
    if (auto* c = dynamic_cast<juce::AudioParameterChoice*> (p); c != nullptr && c->choices.contains (text))
        value = c->choices.indexOf (text);
    else if (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr
             && (text == "on" || text == "true" || text == "off" || text == "false"))
        value = (text == "on" || text == "true") ? 1.0 : 0.0;
    else if (! parseNumber (text, value))
        fail (flag + ": '" + text + "' is not a value of " + id);

    // Compared as the parameter stores it: a typed 0.95 is the float end of a 0..0.95 range, not above it.
    const auto& range = p->getNormalisableRange();
    const auto stored = (float) value;
    if (stored < range.start || stored > range.end)
        fail (flag + ": " + id + "=" + text + " is outside " + juce::String (range.start) + ".."
              + juce::String (range.end));
    return { p, p->convertTo0to1 (stored) };
}

void applySet (MyrtoneAudioProcessor& proc, const juce::String& assignment)
{
    const auto [parameter, normalised] = resolveSet (proc, assignment, "--set");
    parameter->setValueNotifyingHost (normalised);
}

void applyPatch (MyrtoneAudioProcessor& proc, const juce::String& cable)
{
    const auto source = cable.upToFirstOccurrenceOf (":", false, false);
    const auto target = cable.fromFirstOccurrenceOf (":", false, false);
    if (! cable.contains (":") || ! proc.connectPatch (source, target))
        fail ("--patch: '" + cable + "' is not SOURCE:TARGET with patch-bay names (e.g. LFO1_OUT:PITCH1)");
}

void loadState (MyrtoneAudioProcessor& proc, const juce::File& file)
{
    juce::MemoryBlock blob;
    if (! file.existsAsFile() || ! file.loadFileAsData (blob))
        fail ("--state: cannot read '" + file.getFullPathName() + "'");

    // The processor ignores a blob it cannot read; tell the user rather than render the defaults silently.
    if (! proc.loadState (blob.getData(), (int) blob.getSize()))
        fail ("--state: '" + file.getFullPathName() + "' is not a Myrtone state (the processor ignores it)");
}

// Adds the file's events and returns its length in seconds (its last event, meta events such as the end of a track
// included).
double addMidiFile (juce::MidiBuffer& all, const juce::File& file, double rate)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    if (! in.openedOk() || ! midi.readFrom (in))
        fail ("--midi: cannot read '" + file.getFullPathName() + "' as a standard MIDI file");
    midi.convertTimestampTicksToSeconds();
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* e : *midi.getTrack (t))
            if (! e->message.isMetaEvent())
                all.addEvent (e->message, (int) std::llround (e->message.getTimeStamp() * rate));
    return midi.getLastTimestamp();
}

void showProgress (double fraction)
{
    const int width = 40;
    const int filled = (int) (fraction * width);
    std::fprintf (stderr, "\r[%s%s] %3d%%", std::string ((size_t) filled, '#').c_str(),
                  std::string ((size_t) (width - filled), '.').c_str(), (int) (fraction * 100.0));
    if (fraction >= 1.0)
        std::fputc ('\n', stderr);
    std::fflush (stderr);
}

// Writes a 32-bit float stereo WAV through a temporary file, so a failed write leaves no output behind.
void writeWav (const juce::File& out, const juce::AudioBuffer<float>& audio, double rate, int numSamples)
{
    const auto temp = out.getSiblingFile (out.getFileName() + ".part");
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temp);
        if (! stream->openedOk())
            fail ("--out: cannot write '" + out.getFullPathName() + "'");
        stream->setPosition (0);
        stream->truncate();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 32, {}, 0));
        if (writer == nullptr)
        {
            stream.reset();
            temp.deleteFile();
            fail ("--out: cannot create a WAV writer");
        }
        stream.release(); // the writer owns it now
        const bool ok = writer->writeFromAudioSampleBuffer (audio, 0, numSamples);
        writer.reset();
        if (! ok)
        {
            temp.deleteFile();
            fail ("--out: writing '" + out.getFullPathName() + "' failed");
        }
    }
    if (! temp.moveFileTo (out))
    {
        temp.deleteFile();
        fail ("--out: cannot write '" + out.getFullPathName() + "'");
    }
}

// The master chain alone over a WAV file, at the file's own rate, with the parameters as set.
int runEffectsOnly (MyrtoneAudioProcessor& proc, const Options& options)
{
    const auto& file = options.effectsInput;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader;
    if (file.existsAsFile())
        reader.reset (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels < 1 || reader->numChannels > 2 || reader->sampleRate < 8000.0
        || reader->sampleRate > 384000.0 || reader->lengthInSamples > std::numeric_limits<int>::max() / 2)
        fail ("--effects-input: cannot read '" + file.getFullPathName()
              + "' as a mono or stereo WAV file (8000..384000 Hz)");

    const auto rate = reader->sampleRate;
    const auto numSamples = (int) reader->lengthInSamples;
    juce::AudioBuffer<float> audio (2, std::max (1, numSamples));
    audio.clear();
    if (! reader->read (&audio, 0, numSamples, 0, true, true))
        fail ("--effects-input: cannot read the samples of '" + file.getFullPathName() + "'");
    if (reader->numChannels == 1)
        audio.copyFrom (1, 0, audio, 0, 0, numSamples);

    proc.getSynth().prepareEffectsOnly (rate, options.block);
    for (int pos = 0; pos < numSamples; pos += options.block)
    {
        const int n = std::min (options.block, numSamples - pos);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, pos, n);
        proc.getSynth().processEffectsOnly (block);
    }
    writeWav (options.out, audio, rate, numSamples);
    return 0;
}

int run (const juce::StringArray& args)
{
    const auto options = parseArgs (args);
    if (options.benchSeconds > 0.0)
        return myr::runRenderBenchmark (options.benchSeconds, 5);

    if (options.listParams && options.json)
    {
        listParamsJson();
        return 0;
    }

    MyrtoneAudioProcessor proc;
    if (options.listParams)
    {
        listParams (proc);
        return 0;
    }

    if (options.state != juce::File())
        loadState (proc, options.state);
    for (const auto& s : options.sets)
        applySet (proc, s);
    for (const auto& c : options.patches)
        applyPatch (proc, c);
    if (options.effectsInput != juce::File())
        return runEffectsOnly (proc, options);

    juce::MidiBuffer events;
    juce::int64 eventsEnd = 0; // the sample of the last note, MIDI event or timed set
    for (const auto& n : options.notes)
    {
        const auto on = (int) std::llround (n.start * options.rate);
        const auto off = (int) std::llround ((n.start + n.length) * options.rate);
        events.addEvent (juce::MidiMessage::noteOn (1, n.note, n.velocity), on);
        events.addEvent (juce::MidiMessage::noteOff (1, n.note), juce::jmax (on, off));
        eventsEnd = std::max<juce::int64> (eventsEnd, juce::jmax (on, off));
    }
    if (options.midi != juce::File())
    {
        const auto fileSeconds = addMidiFile (events, options.midi, options.rate);
        eventsEnd = std::max (eventsEnd, (juce::int64) std::llround (fileSeconds * options.rate));
    }

    if (options.saveState != juce::File())
    {
        juce::MemoryBlock blob;
        proc.getStateInformation (blob);
        if (! options.saveState.replaceWithData (blob.getData(), blob.getSize()))
            fail ("--save-state: cannot write '" + options.saveState.getFullPathName() + "'");
    }

    // The timed sets, checked before anything is rendered, in time order (equal times in the order given).
    struct TimedChange
    {
        juce::int64 sample;
        juce::RangedAudioParameter* parameter;
        float normalised;
    };
    std::vector<TimedChange> changes;
    for (const auto& t : options.timedSets)
    {
        const auto [parameter, normalised] = resolveSet (proc, t.assignment, "--at");
        changes.push_back ({ (juce::int64) std::llround (t.time * options.rate), parameter, normalised });
        eventsEnd = std::max (eventsEnd, changes.back().sample);
    }
    std::stable_sort (changes.begin(), changes.end(),
                      [] (const auto& a, const auto& b) { return a.sample < b.sample; });
    size_t nextChange = 0;

    // --midi without --seconds plays the whole file and its tails: it ends once the output has been exactly zero for
    // kSilenceSeconds after the last event, or kMaxTailSeconds after it, whichever comes first.
    const bool untilSilence = options.midi != juce::File() && ! options.secondsGiven;
    if (untilSilence && (double) eventsEnd > kMaxSeconds * options.rate)
        fail ("--midi: the last event comes " + juce::String ((double) eventsEnd / options.rate, 1)
              + " s in; a render without --seconds plays at most 3600 s");
    const auto silentRun = (juce::int64) std::llround (kSilenceSeconds * options.rate);
    const auto totalSamples = untilSilence ? eventsEnd + (juce::int64) std::llround (kMaxTailSeconds * options.rate)
                                           : (juce::int64) std::llround (options.seconds * options.rate);
    juce::int64 renderedSamples = totalSamples;
    bool fellSilent = false;
    juce::int64 zerosAtEnd = 0; // how many samples at the end of the output so far are exactly zero in both channels
    proc.setPlayConfigDetails (0, 2, options.rate, options.block);
    proc.prepareToPlay (options.rate, options.block);

    juce::AudioBuffer<float> output (2, (int) std::max<juce::int64> (1, totalSamples));
    output.clear();
    juce::AudioBuffer<float> block (2, options.block);
    juce::MidiBuffer blockMidi;
    const bool progress = options.progress || isatty (STDERR_FILENO);

    for (juce::int64 pos = 0; pos < totalSamples;)
    {
        // A timed set splits the block at its sample, as a host splits its blocks at automation points.
        for (; nextChange < changes.size() && changes[nextChange].sample <= pos; ++nextChange)
            changes[nextChange].parameter->setValueNotifyingHost (changes[nextChange].normalised);
        auto end = std::min<juce::int64> (pos + options.block, totalSamples);
        if (nextChange < changes.size())
            end = std::min (end, changes[nextChange].sample);
        const int n = (int) (end - pos);
        block.setSize (2, n, false, false, true);
        blockMidi.clear();
        blockMidi.addEvents (events, (int) pos, n, -(int) pos);
        proc.processBlock (block, blockMidi);
        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, (int) pos, block, ch, 0, n);
        if (progress && ((pos / options.block) % 64 == 0))
            showProgress ((double) pos / (double) totalSamples);
        if (untilSilence)
        {
            // exact zeros at the block's end extend the silent run, or start it anew after the block's last sound
            const float* left = block.getReadPointer (0);
            const float* right = block.getReadPointer (1);
            int i = n;
            while (i > 0 && juce::exactlyEqual (left[i - 1], 0.0f) && juce::exactlyEqual (right[i - 1], 0.0f))
                --i;
            zerosAtEnd = i == 0 ? zerosAtEnd + n : n - i;
            // ends exactly where the silent run after the last event reaches its length
            const auto runStart = std::max (eventsEnd, end - zerosAtEnd);
            if (end - runStart >= silentRun)
            {
                renderedSamples = runStart + silentRun;
                fellSilent = true;
                break;
            }
        }
        pos = end;
    }
    if (progress)
        showProgress (1.0);
    if (untilSilence && ! fellSilent)
        std::fprintf (stderr,
                      "myrtone-render: still sounding %g s after the last event; stopped there (--seconds "
                      "renders a set length)\n",
                      kMaxTailSeconds);

    writeWav (options.out, output, options.rate, (int) renderedSamples);
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    if (args.isEmpty())
    {
        std::fputs (usage, stderr);
        return 2;
    }
    try
    {
        return run (args);
    }
    catch (const UsageError& e)
    {
        std::fprintf (stderr, "myrtone-render: %s\n", e.message.toRawUTF8());
        return 2;
    }
}
