#include "Plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock saveState (MyrtoneAudioProcessor& proc)
{
    juce::MemoryBlock blob;
    proc.getStateInformation (blob);
    return blob;
}

juce::String xmlText (const juce::MemoryBlock& blob)
{
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}

juce::MemoryBlock wrapXml (const juce::String& xml)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    out.writeInt (0x21324356);
    const auto utf8 = xml.toUTF8();
    const auto length = (int) utf8.sizeInBytes() - 1;
    out.writeInt (length);
    out.write (utf8.getAddress(), (size_t) length);
    out.writeByte (0);
    out.flush();
    return blob;
}

float raw (MyrtoneAudioProcessor& proc, const char* id)
{
    return proc.getValueTreeState().getRawParameterValue (id)->load();
}

void setRaw (MyrtoneAudioProcessor& proc, const char* id, float value)
{
    auto* p = proc.getValueTreeState().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// A processor moved away from its defaults, so that a load that changes nothing can be told apart.
struct Modified
{
    Modified()
    {
        setRaw (proc, "filterCutoff", 1234.0f);
        setRaw (proc, "voiceMode", 0.0f);
        proc.setPatchMask (42);
        proc.setUpdateCheckEnabled (false);
    }

    void expectUnchanged()
    {
        EXPECT_FLOAT_EQ (raw (proc, "filterCutoff"), 1234.0f);
        EXPECT_FLOAT_EQ (raw (proc, "voiceMode"), 0.0f);
        EXPECT_EQ (proc.getPatchMask(), 42);
        EXPECT_FALSE (proc.isUpdateCheckEnabled());
    }

    MyrtoneAudioProcessor proc;
};
} // namespace

TEST (State, FreshBlobLayout)
{
    MyrtoneAudioProcessor proc;
    const auto blob = saveState (proc);
    const auto* bytes = static_cast<const uint8_t*> (blob.getData());
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (length, blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = xmlText (blob);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
                                  "<PARAMETERS patchRoutingMask=\"0\" updateCheck=\"1\">"))
        << text.substring (0, 120);
    EXPECT_FALSE (text.containsChar ('\n'));
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 122);
    for (auto* child : xml->getChildIterator())
        EXPECT_EQ (child->getTagName(), "PARAM");
}

TEST (State, RoundTripCarriesParametersMaskAndUpdateFlag)
{
    MyrtoneAudioProcessor a;
    setRaw (a, "filterCutoff", 800.0f);
    setRaw (a, "arpOn", 1.0f);
    setRaw (a, "distType", 4.0f);
    a.setPatchMask (-5); // negative masks survive, written with a minus sign
    a.setUpdateCheckEnabled (false);
    const auto blob = saveState (a);
    EXPECT_TRUE (xmlText (blob).contains ("patchRoutingMask=\"-5\" updateCheck=\"0\""));

    MyrtoneAudioProcessor b;
    b.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FLOAT_EQ (raw (b, "filterCutoff"), 800.0f);
    EXPECT_FLOAT_EQ (raw (b, "arpOn"), 1.0f);
    EXPECT_FLOAT_EQ (raw (b, "distType"), 4.0f);
    EXPECT_EQ (b.getPatchMask(), -5);
    EXPECT_FALSE (b.isUpdateCheckEnabled());

    // A fresh instance's blob returns everything to the defaults.
    MyrtoneAudioProcessor fresh;
    const auto freshBlob = saveState (fresh);
    b.setStateInformation (freshBlob.getData(), (int) freshBlob.getSize());
    EXPECT_FLOAT_EQ (raw (b, "filterCutoff"), 20000.0f);
    EXPECT_EQ (b.getPatchMask(), 0);
    EXPECT_TRUE (b.isUpdateCheckEnabled());
}

// A host may set any normalised value, a switch's between 0 and 1 too, and expects a saved state to bring each
// one back as it was (plug-in validators check it in random order).
TEST (State, EveryNormalisedValueComesBack)
{
    for (const int seed : { 1, 2, 3, 4, 5 })
    {
        juce::Random random (seed);
        MyrtoneAudioProcessor proc;
        const auto& params = proc.getParameters();
        std::vector<float> saved;
        for (auto* p : params)
        {
            p->setValueNotifyingHost (random.nextFloat());
            saved.push_back (p->getValue());
        }
        const auto blob = saveState (proc);
        for (auto* p : params)
            p->setValueNotifyingHost (random.nextFloat());
        proc.setStateInformation (blob.getData(), (int) blob.getSize());
        for (size_t i = 0; i < saved.size(); ++i)
            EXPECT_NEAR (params[(int) i]->getValue(), saved[i], 0.1f)
                << params[(int) i]->getName (64) << ", seed " << seed;
    }
}

TEST (State, BadBlobsChangeNothing)
{
    const auto good = wrapXml ("<PARAMETERS><PARAM id=\"filterCutoff\" value=\"500\"/></PARAMETERS>");
    struct Case
    {
        const char* what;
        juce::MemoryBlock blob;
    };
    std::vector<Case> cases;
    cases.push_back ({ "empty", {} });
    cases.push_back ({ "eight bytes", juce::MemoryBlock (good.getData(), 8) });
    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    cases.push_back ({ "wrong magic", wrongMagic });
    auto zeroLength = good;
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    cases.push_back ({ "zero length", zeroLength });
    auto negativeLength = good;
    std::memset (static_cast<char*> (negativeLength.getData()) + 4, 0xff, 4);
    cases.push_back ({ "negative length", negativeLength });
    cases.push_back ({ "not xml", wrapXml ("this is not xml at all") });
    cases.push_back ({ "other root tag", wrapXml ("<SETTINGS><PARAM id=\"filterCutoff\" value=\"500\"/></SETTINGS>") });
    cases.push_back ({ "truncated", juce::MemoryBlock (good.getData(), 20) });
    // Text ending inside a multi-byte character is not UTF-8, so not an XML document either.
    auto brokenUtf8 = wrapXml ("<PARAMETERS patchRoutingMask=\"1\"/>?");
    static_cast<uint8_t*> (brokenUtf8.getData())[brokenUtf8.getSize() - 2] = 0xc3;
    cases.push_back ({ "broken utf-8", brokenUtf8 });
    // Lead bytes whose continuation bytes are missing, and code points UTF-8 forbids: the parser must never
    // be handed them, because it steps over a character's announced length and so past the end of the text.
    const auto wrapBytes = [] (const char* bytes, size_t n)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) n);
        out.write (bytes, n);
        out.flush();
        return blob;
    };
    cases.push_back ({ "lead byte before ascii", wrapBytes ("  <?\xf2?>", 7) });
    cases.push_back ({ "lead byte before the zero", wrapBytes ("<PARAMETERS/><?\xe1\0\0", 18) });
    cases.push_back ({ "surrogate", wrapBytes ("<PARAMETERS a=\"\xed\xa0\x80\"/>", 21) });
    cases.push_back ({ "overlong", wrapBytes ("<PARAMETERS a=\"\xc0\xaf\"/>", 20) });

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Modified m;
        m.proc.setStateInformation (c.blob.getData(), (int) c.blob.getSize());
        m.expectUnchanged();
    }
}

TEST (State, LoadingRules)
{
    struct Case
    {
        const char* xml;
        int64_t mask;
        bool update;
        float cutoff;
    };
    const Case cases[] = {
        // Lower-case root tag loads; missing attributes clear the cables and allow update checks.
        { "<parameters><PARAM id=\"filterCutoff\" value=\"500\"/></parameters>", 0, true, 500.0f },
        { "<PARAMETERS patchRoutingMask=\"12\" updateCheck=\"yes\"/>", 12, true, 20000.0f },
        { "<PARAMETERS patchRoutingMask=\"  -7xyz\" updateCheck=\"true\"/>", -7, true, 20000.0f },
        { "<PARAMETERS patchRoutingMask=\"abc\" updateCheck=\"0\"/>", 0, false, 20000.0f },
        { "<PARAMETERS updateCheck=\"no\"/>", 0, false, 20000.0f },
        { "<PARAMETERS updateCheck=\"false\"/>", 0, false, 20000.0f },
        { "<PARAMETERS updateCheck=\" T\"/>", 0, true, 20000.0f },
        // The smallest whole number loads; digits beyond 64 bits saturate.
        { "<PARAMETERS patchRoutingMask=\"-9223372036854775808\"/>", INT64_MIN, true, 20000.0f },
        { "<PARAMETERS patchRoutingMask=\"18446744073709551619\"/>", INT64_MAX, true, 20000.0f },
        // Values beyond any number clamp to the range's ends; "nan" is no value at all, so the default.
        { "<PARAMETERS><PARAM id=\"filterCutoff\" value=\"-inf\"/></PARAMETERS>", 0, true, 20.0f },
        { "<PARAMETERS><PARAM id=\"filterCutoff\" value=\"2E4000000059604645\"/></PARAMETERS>", 0, true, 20000.0f },
        { "<PARAMETERS><PARAM id=\"filterCutoff\" value=\" -7.5e+00000000000000099\"/></PARAMETERS>", 0, true, 20.0f },
        { "<PARAMETERS><PARAM id=\"filterCutoff\" value=\"3e-9999999999\"/></PARAMETERS>", 0, true, 20.0f },
        { "<PARAMETERS><PARAM id=\"filterCutoff\" value=\"0E4000000059604645\"/></PARAMETERS>", 0, true, 20.0f },
        { "<PARAMETERS><PARAM id=\"filterCutoff\" value=\"NaN\"/></PARAMETERS>", 0, true, 20000.0f },
        // Text in any script loads: two-, three- and four-byte characters.
        { "<PARAMETERS name=\"Myrt\xc3\xb8ne \xe2\x99\xaa \xf0\x9d\x84\x9e\" patchRoutingMask=\"3\"/>", 3, true,
          20000.0f },
        // Values are clamped into range; unknown IDs are ignored.
        { "<PARAMETERS><PARAM id=\"filterCutoff\" value=\"99999\"/><PARAM id=\"nope\" value=\"1\"/></PARAMETERS>", 0,
          true, 20000.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        Modified m;
        const auto blob = wrapXml (juce::String::fromUTF8 (c.xml));
        m.proc.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (m.proc.getPatchMask(), c.mask);
        EXPECT_EQ (m.proc.isUpdateCheckEnabled(), c.update);
        EXPECT_FLOAT_EQ (raw (m.proc, "filterCutoff"), c.cutoff);
        // Parameters the blob does not list return to their defaults.
        EXPECT_FLOAT_EQ (raw (m.proc, "voiceMode"), 2.0f);
    }
}
