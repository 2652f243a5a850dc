// Saving and loading the processor's state: every parameter, the patch cables and the update-check setting.

#include "Plugin/PluginProcessor.h"

#include "Plugin/NumberText.h"

#include <cstdlib>
#include <cstring>

void MyrtoneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = valueTreeState.copyState();
    // A switch is kept by its value rounded to 0 or 1, but a host may have set any value between and expects it
    // back: the switch's own value is written instead (loading reads any number; on or off is unchanged).
    for (auto* parameter : getParameters())
        if (auto* toggle = dynamic_cast<juce::AudioParameterBool*> (parameter))
            state.getChildWithProperty ("id", toggle->getParameterID())
                .setProperty ("value", parameter->getValue(), nullptr);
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
    if (textLength == 0 || ! myr::isStrictUtf8 (text, (size_t) textLength))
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

    // The value tree sets a switch only when its rounded value changes, so a switch's exact value is set here.
    for (auto* parameter : getParameters())
        if (auto* toggle = dynamic_cast<juce::AudioParameterBool*> (parameter))
            if (const auto* saved = xml->getChildByAttribute ("id", toggle->getParameterID());
                saved != nullptr && saved->hasAttribute ("value"))
            {
                const auto value = juce::jlimit (0.0f, 1.0f, (float) saved->getDoubleAttribute ("value"));
                if (! juce::exactlyEqual (value, parameter->getValue()))
                    parameter->setValueNotifyingHost (value);
            }
    return true;
}
