#include "UserPresets.h"

#include "Plugin/NumberText.h"

namespace myr
{
juce::File userDataFolder()
{
#if JUCE_LINUX || JUCE_BSD
    // The XDG data folder, where the desktop keeps an application's own files; ~/.local/share when unset.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base =
        juce::File::isAbsolutePath (xdg)
            ? juce::File (xdg)
            : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    return base.getChildFile ("Myrtone");
#elif JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support/Myrtone");
#else
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Myrtone");
#endif
}

juce::File userPresetFolder()
{
    return userDataFolder().getChildFile ("Presets");
}

juce::File webViewDataFolder()
{
    return userDataFolder().getChildFile ("WebView");
}

namespace userPresets
{
namespace
{
constexpr int maxNameLength = 100;      // longer than any name the preset display can show
constexpr int maxFileNameLength = 64;   // the readable part; the hash and ".json" come on top
constexpr int maxParameters = 512;      // the page's parameter set has about 130
constexpr int maxValueTextLength = 256; // choice words and division texts are a few characters
constexpr juce::int64 maxFileSize = 256 * 1024;

bool isSafeFileCharacter (juce::juce_wchar c)
{
    return (c < 128 && juce::CharacterFunctions::isLetterOrDigit (c)) || c == ' ' || c == '-' || c == '_' || c == '.';
}

bool isReservedDeviceName (const juce::String& base)
{
    // Windows opens a device, not a file, for these names whatever their extension.
    static const juce::StringArray reserved { "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                              "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                              "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
    return reserved.contains (base.upToFirstOccurrenceOf (".", false, false), true);
}

juce::String checkName (const juce::var& name)
{
    if (! name.isString())
        return "the name is not text";
    const auto text = name.toString().trim();
    if (text.isEmpty())
        return "the name is empty";
    if (text.length() > maxNameLength)
        return "the name is longer than " + juce::String (maxNameLength) + " characters";
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return "the name holds a control character";
    return {};
}

juce::String checkData (const juce::var& data)
{
    const auto* object = data.getDynamicObject();
    if (object == nullptr || data.isArray())
        return "the parameter set is not an object";
    const auto& properties = object->getProperties();
    if (properties.size() > maxParameters)
        return "the parameter set has too many entries";
    for (const auto& p : properties)
    {
        const auto& v = p.value;
        const auto isNumber = v.isInt() || v.isInt64() || v.isDouble();
        if (p.name.toString().length() > maxValueTextLength)
            return "a parameter name is too long";
        if (isNumber && ! std::isfinite ((double) v))
            return "the value of " + p.name.toString() + " is not a finite number";
        if (v.isString() && v.toString().length() > maxValueTextLength)
            return "the value of " + p.name.toString() + " is too long";
        if (! isNumber && ! v.isBool() && ! v.isString())
            return "the value of " + p.name.toString() + " is not a number, switch or word";
    }
    return {};
}

// The preset in a file, or void when the file is not one: too large, not strict UTF-8, a number the JSON
// reader must not be given, not JSON, or without a valid name and parameter set.
juce::var readPreset (const juce::File& file)
{
    if (file.getSize() > maxFileSize)
        return {};
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || ! isStrictUtf8 (bytes.getData(), bytes.getSize()))
        return {};
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
    if (hasOverlongExponent (text))
        return {};
    juce::var parsed;
    if (juce::JSON::parse (text, parsed).failed())
        return {};
    const auto name = parsed.getProperty ("name", {});
    const auto data = parsed.getProperty ("data", {});
    if (checkName (name).isNotEmpty() || checkData (data).isNotEmpty())
        return {};
    auto* preset = new juce::DynamicObject();
    preset->setProperty ("name", name.toString().trim());
    preset->setProperty ("data", data);
    return juce::var (preset);
}

juce::Array<juce::File> presetFiles (const juce::File& folder)
{
    // Hidden files are a save's temporary files (or not ours).
    auto files = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*.json");
    files.sort();
    return files;
}

// Deletes every file in the folder that holds a preset of this name, except one; false if one would not go.
bool removeNamed (const juce::File& folder, const juce::String& name, const juce::File& keep, int& removed)
{
    bool ok = true;
    for (const auto& file : presetFiles (folder))
    {
        if (file == keep)
            continue;
        const auto preset = readPreset (file);
        if (! preset.isVoid() && preset["name"].toString() == name)
        {
            ok = file.deleteFile() && ok;
            ++removed;
        }
    }
    return ok;
}
} // namespace

juce::String fileNameFor (const juce::String& presetName)
{
    const auto name = presetName.trim();
    juce::String safe;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        safe << (isSafeFileCharacter (*p) ? juce::String::charToString (*p) : juce::String ("_"));
    safe = safe.trimCharactersAtStart (". ").substring (0, maxFileNameLength).trimEnd();
    if (safe.isEmpty() || isReservedDeviceName (safe))
        safe = "preset" + safe;
    if (safe != name)
        safe << "-" << juce::String::toHexString (name.hashCode64()).paddedLeft ('0', 16).substring (0, 8);
    return safe + ".json";
}

juce::String checkPreset (const juce::var& name, const juce::var& data)
{
    const auto error = checkName (name);
    return error.isNotEmpty() ? error : checkData (data);
}

Listing list (const juce::File& folder)
{
    Listing listing;
    for (const auto& file : presetFiles (folder))
    {
        if (auto preset = readPreset (file); ! preset.isVoid())
            listing.presets.add (preset);
        else
            listing.skipped.add (file.getFileName());
    }
    std::stable_sort (listing.presets.begin(), listing.presets.end(),
                      [] (const juce::var& a, const juce::var& b)
                      { return a["name"].toString().compareIgnoreCase (b["name"].toString()) < 0; });
    return listing;
}

juce::Result save (const juce::File& folder, const juce::var& name, const juce::var& data)
{
    if (const auto error = checkPreset (name, data); error.isNotEmpty())
        return juce::Result::fail (error);
    if (! folder.createDirectory())
        return juce::Result::fail ("the preset folder cannot be created");

    const auto presetName = name.toString().trim();
    const auto target = folder.getChildFile (fileNameFor (presetName));
    if (target.getParentDirectory() != folder)
        return juce::Result::fail ("the name gives no file in the preset folder");

    auto* preset = new juce::DynamicObject();
    preset->setProperty ("name", presetName);
    preset->setProperty ("data", data);
    const auto text = juce::JSON::toString (juce::var (preset));

    // Written next to the target and renamed over it, so a stored preset is either the old or the new one.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    if (! temp.getFile().replaceWithText (text, false, false, "\n") || ! temp.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("the preset file cannot be written");

    int replaced = 0;
    removeNamed (folder, presetName, target, replaced);
    return juce::Result::ok();
}

juce::Result remove (const juce::File& folder, const juce::var& name)
{
    if (const auto error = checkName (name); error.isNotEmpty())
        return juce::Result::fail (error);
    int removed = 0;
    if (! removeNamed (folder, name.toString().trim(), {}, removed))
        return juce::Result::fail ("the preset file cannot be deleted");
    return removed > 0 ? juce::Result::ok() : juce::Result::fail ("there is no preset of that name");
}
} // namespace userPresets
} // namespace myr
