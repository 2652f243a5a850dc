// The user's presets as files: the native functions the page calls, in a temporary folder.
#include "Editor/NativeFunctions.h"
#include "Editor/UserPresets.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

namespace bridge = myr::bridge;

namespace
{
// Builds a JSON-style object. The `var` takes ownership of the new `DynamicObject`.
juce::var parameters (std::initializer_list<std::pair<const char*, juce::var>> values)
{
    auto* object = new juce::DynamicObject();
    for (const auto& [id, value] : values)
        object->setProperty (id, value);
    return juce::var (object);
}

juce::StringArray namesIn (const juce::var& listing)
{
    juce::StringArray names;
    // Expects the listing to hold a `presets` array of objects with a `name` member.
    for (const auto& preset : *listing["presets"].getArray())
        names.add (preset["name"].toString());
    return names;
}

juce::StringArray filesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
        names.add (f.getFileName());
    // Sorted case-sensitively, so the result does not depend on the order in which the file system
    // lists entries.
    names.sort (false);
    return names;
}
} // namespace

class UserPresets : public ::testing::Test
{
protected:
    // The temporary file object only supplies a path. Everything the test created below it is
    // removed here.
    ~UserPresets() override { tempFolder.getFile().deleteRecursively(); }

    juce::TemporaryFile tempFolder;
    // Not created up front, so a test can see whether a call made the folder.
    juce::File folder = tempFolder.getFile().getChildFile ("Presets");

    juce::var save (const juce::var& name, const juce::var& data)
    {
        return bridge::saveUserPreset (folder, { name, data });
    }
    juce::var list() { return bridge::listUserPresets (folder, {}); }
};

TEST_F (UserPresets, SavedPresetsComeBackByNameAndReplaceByName)
{
    // With no folder yet, listing gives an empty result rather than an error.
    EXPECT_EQ (namesIn (list()), juce::StringArray()) << "no folder yet";

    const auto bass = parameters ({ { "filterCutoff", 420.5 }, { "voiceMode", "mono" }, { "arpOn", true } });
    // Surrounding spaces are trimmed: the preset lists as "my Bass".
    EXPECT_TRUE ((bool) save ("  my Bass ", bass)["ok"]);
    EXPECT_TRUE ((bool) save ("Airy", parameters ({ { "filterCutoff", 9000 } }))["ok"]);
    EXPECT_TRUE ((bool) save ("zeta", parameters ({ { "filterCutoff", 1 } }))["ok"]);

    auto listing = list();
    // Lists sort ignoring case, so "my Bass" falls between "Airy" and "zeta" at index 1.
    EXPECT_EQ (namesIn (listing), juce::StringArray ({ "Airy", "my Bass", "zeta" })) << "by name, ignoring case";
    EXPECT_EQ (listing["skipped"].getArray()->size(), 0);
    const auto data = listing["presets"][1]["data"];
    EXPECT_EQ ((double) data["filterCutoff"], 420.5);
    EXPECT_EQ (data["voiceMode"], juce::var ("mono"));
    EXPECT_EQ (data["arpOn"], juce::var (true));

    // The same name replaces the stored preset instead of adding a second one.
    EXPECT_TRUE ((bool) save ("my Bass", parameters ({ { "filterCutoff", 100 } }))["ok"]);
    listing = list();
    EXPECT_EQ (namesIn (listing), juce::StringArray ({ "Airy", "my Bass", "zeta" }));
    EXPECT_EQ ((double) listing["presets"][1]["data"]["filterCutoff"], 100.0);
    // Replacing by name leaves three files, not four.
    EXPECT_EQ (filesIn (folder).size(), 3) << filesIn (folder).joinIntoString (", ");

    EXPECT_TRUE ((bool) bridge::deleteUserPreset (folder, { "my Bass" })["ok"]);
    EXPECT_EQ (namesIn (list()), juce::StringArray ({ "Airy", "zeta" }));
    // Deleting a name that is no longer stored reports failure along with an error text.
    const auto missing = bridge::deleteUserPreset (folder, { "my Bass" });
    EXPECT_FALSE ((bool) missing["ok"]);
    EXPECT_TRUE (missing["error"].toString().isNotEmpty());
}

TEST_F (UserPresets, NamesNeverReachOutsideTheFolder)
{
    // Traversal, absolute paths, device names, backslashes, an over-long name and non-ASCII text
    // must all map to a plain file name inside the folder.
    const juce::String names[] = { "../../escape",
                                   "/etc/passwd",
                                   "..",
                                   ".hidden",
                                   "a\\b",
                                   "CON",
                                   "nul.txt",
                                   juce::String::repeatedString ("x", 100),
                                   juce::String::fromUTF8 ("Zacht \xc3\xa9\xc3\xa9n") };
    for (const auto& name : names)
    {
        const auto file = myr::userPresets::fileNameFor (name);
        EXPECT_FALSE (file.containsAnyOf ("/\\")) << file;
        EXPECT_FALSE (file.startsWithChar ('.')) << file;
        // Caps the file-name length for the 100-character name, whatever its content.
        EXPECT_LE (file.length(), 64 + 9 + 5) << file;
        EXPECT_TRUE ((bool) save (name, parameters ({ { "glide", 1 } }))["ok"]) << name;
    }
    // No two of these names collapse to the same file.
    EXPECT_EQ (namesIn (list()).size(), (int) std::size (names)) << "every name its own file";
    EXPECT_FALSE (tempFolder.getFile().getChildFile ("escape").exists());
    // Only the `Presets` folder may exist beside anything written.
    EXPECT_EQ (tempFolder.getFile().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);
    EXPECT_EQ (myr::userPresets::fileNameFor ("Warm Pad"), "Warm Pad.json") << "plain names stay readable";
    // Replacing a separator must not make a name collide with one that already contains the
    // replacement character.
    EXPECT_NE (myr::userPresets::fileNameFor ("a/b"), myr::userPresets::fileNameFor ("a_b"));
}

TEST_F (UserPresets, BadArgumentsAreRefusedAndChangeNothing)
{
    const auto good = parameters ({ { "glide", 1 } });
    // Refused names: a null, a number, blanks only, a tab, and 101 characters. Refused data:
    // anything that is not an object, or an object holding an infinite number, an array or a
    // 300-character string.
    const std::pair<juce::var, juce::var> bad[] = {
        { juce::var(), good },
        { 42, good },
        { "   ", good },
        { "tab\there", good },
        { juce::String::repeatedString ("x", 101), good },
        { "ok", juce::var() },
        { "ok", juce::var ("text") },
        { "ok", juce::Array<juce::var> { 1, 2 } },
        { "ok", parameters ({ { "glide", std::numeric_limits<double>::infinity() } }) },
        { "ok", parameters ({ { "glide", juce::Array<juce::var> { 1 } } }) },
        { "ok", parameters ({ { "glide", juce::String::repeatedString ("x", 300) } }) },
    };
    for (const auto& [name, data] : bad)
    {
        const auto answer = save (name, data);
        EXPECT_FALSE ((bool) answer["ok"]) << juce::JSON::toString (name);
        EXPECT_TRUE (answer["error"].toString().isNotEmpty());
    }
    // No refused save may even create the folder.
    EXPECT_FALSE (folder.exists());
    // Deleting with no name is refused.
    EXPECT_FALSE ((bool) bridge::deleteUserPreset (folder, {})["ok"]);
}

TEST_F (UserPresets, FilesThatAreNoPresetAreSkippedAndReported)
{
    ASSERT_TRUE ((bool) save ("Good", parameters ({ { "glide", 1 } }))["ok"]);
    // Each block is given its exact length, so the bytes stored are exactly the ones written out
    // in the string.
    const std::pair<const char*, juce::MemoryBlock> corrupt[] = {
        { "truncated.json", juce::MemoryBlock ("{\"name\":\"x\",\"da", 15) },
        { "no-data.json", juce::MemoryBlock ("{\"name\":\"x\"}", 12) },
        { "not-utf8.json", juce::MemoryBlock ("{\"name\":\"\xc3\",\"data\":{}}", 23) },
        { "exponent.json", juce::MemoryBlock ("{\"name\":\"x\",\"data\":{\"a\":1e4000000059604645}}", 44) },
    };
    for (const auto& [file, bytes] : corrupt)
        ASSERT_TRUE (folder.getChildFile (file).replaceWithData (bytes.getData(), bytes.getSize()));

    const auto listing = list();
    EXPECT_EQ (namesIn (listing), juce::StringArray ({ "Good" }));
    juce::StringArray skipped;
    for (const auto& s : *listing["skipped"].getArray())
        skipped.add (s.toString());
    // The skipped files are reported by file name, sorted; the valid preset is still listed.
    EXPECT_EQ (skipped, juce::StringArray ({ "exponent.json", "no-data.json", "not-utf8.json", "truncated.json" }));
}

TEST_F (UserPresets, AFolderThatCannotBeWrittenIsReportedAndLosesNothing)
{
    // A file where the folder should be: nothing can be created, whoever runs the test.
    ASSERT_TRUE (tempFolder.getFile().createDirectory());
    // A file sits where the folder should be, so creating the folder fails.
    const auto blocked = tempFolder.getFile().getChildFile ("Blocked");
    ASSERT_TRUE (blocked.replaceWithText ("not a folder"));
    const auto refused = bridge::saveUserPreset (blocked, { juce::var ("Any"), parameters ({ { "glide", 1 } }) });
    EXPECT_FALSE ((bool) refused["ok"]);
    EXPECT_TRUE (refused["error"].toString().isNotEmpty());
    // The refused save leaves the blocking file untouched.
    EXPECT_EQ (blocked.loadFileAsString(), "not a folder");
    EXPECT_EQ (namesIn (bridge::listUserPresets (blocked, {})), juce::StringArray());

    // A folder without write permission: the stored preset stays as it was.
    ASSERT_TRUE ((bool) save ("Keep", parameters ({ { "glide", 2 } }))["ok"]);
    ASSERT_TRUE (folder.setReadOnly (true));
    // If a file can still be created, the user bypasses permissions, and the rest of the test
    // could not fail as intended.
    if (folder.getChildFile ("probe").create().wasOk())
        GTEST_SKIP() << "this user can write into a read-only folder (root)";

    const auto answer = save ("Keep", parameters ({ { "glide", 9 } }));
    EXPECT_FALSE ((bool) answer["ok"]);
    EXPECT_TRUE (answer["error"].toString().isNotEmpty());
    // In the read-only folder, a new name is refused just as a replacement is, and so is a delete.
    EXPECT_FALSE ((bool) save ("New", parameters ({ { "glide", 9 } }))["ok"]);
    EXPECT_FALSE ((bool) bridge::deleteUserPreset (folder, { "Keep" })["ok"]);
    const auto listing = list();
    EXPECT_EQ (namesIn (listing), juce::StringArray ({ "Keep" }));
    // The stored value is still the 2 from before, not the 9.
    EXPECT_EQ ((double) listing["presets"][0]["data"]["glide"], 2.0);
    // Makes the folder writable again so the fixture's destructor can remove it.
    folder.setReadOnly (false);
}

TEST (DownloadPage, OpensOnlyTheFixedAddress)
{
    juce::StringArray opened;
    const auto open = [&opened] (const juce::URL& url)
    {
        opened.add (url.toString (true));
        return true;
    };
    // The argument is ignored: only the fixed download address is opened, and the opener's `true`
    // is returned.
    EXPECT_EQ (bridge::openDownloadPage (open, { "https://elsewhere.example/" }), juce::var (true));
    EXPECT_EQ (opened, juce::StringArray ({ "https://myrtone.example.org/download" }));
    // When the opener fails, the call reports `false`.
    EXPECT_EQ (bridge::openDownloadPage ([] (const juce::URL&) { return false; }, {}), juce::var (false));
}

TEST (StandaloneDevices, JackIsOfferedBesideAlsa)
{
    // Lists the device types this build's `AudioDeviceManager` offers; the test expects both
    // `JACK` and `ALSA` among them.
    juce::AudioDeviceManager manager;
    juce::StringArray types;
    for (auto* type : manager.getAvailableDeviceTypes())
        types.add (type->getTypeName());
    EXPECT_TRUE (types.contains ("JACK")) << types.joinIntoString (", ");
    EXPECT_TRUE (types.contains ("ALSA")) << types.joinIntoString (", ");
}
