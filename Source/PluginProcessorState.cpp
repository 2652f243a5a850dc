// Saving and loading the processor's state: every parameter, the patch cables and the update-check setting.

#include "PluginProcessor.h"

#include "NumberText.h"

#include <cstdlib>
#include <cstring>

void MyrtoneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = valueTreeState.copyState();
    std::unique_ptr<juce::XmlElement> xml (state.createXml());
    if (xml == nullptr)
        return;
    xml->setAttribute ("patchRoutingMask", juce::String ((juce::int64) synth.getPatchMask()));
    xml->setAttribute ("updateCheck", updateCheck.load() ? 1 : 0);
    destData.reset();
    copyXmlToBinary (*xml, destData);
}

namespace
{
// Strict UTF-8: every lead byte followed by the continuation bytes it announces, shortest forms only, no
// surrogates, nothing above U+10FFFF. The framework's own check accepts any byte in a continuation position,
// and its XML parser skips a multi-byte character's length blindly, so a lead byte before a zero or an ASCII
// byte would let the parser step over the end of the text.
bool isStrictUtf8 (const uint8_t* bytes, int numBytes) noexcept
{
    for (int i = 0; i < numBytes;)
    {
        const uint32_t lead = bytes[i];
        int extra = 0;
        uint32_t min = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1, min = 0x80;
        else if (lead >= 0xe0 && lead <= 0xef)
            extra = 2, min = 0x800;
        else if (lead >= 0xf0 && lead <= 0xf4)
            extra = 3, min = 0x10000;
        else
            return false;

        if (i + extra >= numBytes)
            return false;
        uint32_t codePoint = lead & (0x3fu >> extra);
        for (int k = 1; k <= extra; ++k)
        {
            const uint32_t next = bytes[i + k];
            if ((next & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3f);
        }
        if (codePoint < min || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
        i += extra + 1;
    }
    return true;
}

// The framework reads a parameter's value text itself: a text it must not be given is replaced first, and
// "nan" drops the value, so the parameter takes its default as if the value were missing.
void makeValueTextSafe (juce::XmlElement& param)
{
    if (! param.hasAttribute ("value"))
        return;
    const auto text = param.getStringAttribute ("value");
    if (const auto safe = myr::safeNumberText (text); ! safe)
        param.removeAttribute ("value");
    else if (*safe != text)
        param.setAttribute ("value", *safe);
}
} // namespace

// The framework's XML-in-binary unwrapping (magic number, positive length, text clipped to the bytes that
// follow and ending at its first zero byte), with one check more: text that is not valid UTF-8 is no XML
// document.
std::unique_ptr<juce::XmlElement> MyrtoneAudioProcessor::readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
        return {};
    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};
    const auto* text = static_cast<const uint8_t*> (data) + 8;
    const int available = juce::jmin (sizeInBytes - 8, length);
    const auto* end = static_cast<const uint8_t*> (std::memchr (text, 0, (size_t) available));
    const int textLength = end != nullptr ? (int) (end - text) : available;
    if (textLength == 0 || ! isStrictUtf8 (text, textLength))
        return {};
    return juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (text), textLength));
}

void MyrtoneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    loadState (data, sizeInBytes);
}

bool MyrtoneAudioProcessor::loadState (const void* data, int sizeInBytes)
{
    std::unique_ptr<juce::XmlElement> xml (readStateXml (data, sizeInBytes));
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (valueTreeState.state.getType().toString()))
        return false;

    // A whole number as the C library reads it: leading blanks, a sign, digits; beyond 64 bits it saturates.
    synth.setPatchMask (std::strtoll (xml->getStringAttribute ("patchRoutingMask", "0").toRawUTF8(), nullptr, 10));
    updateCheck.store (xml->getBoolAttribute ("updateCheck", true));
    for (auto* child : xml->getChildIterator())
        makeValueTextSafe (*child);
    valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));
    return true;
}
