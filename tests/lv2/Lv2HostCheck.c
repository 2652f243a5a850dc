/* Loads the built LV2 bundle with lilv, as an LV2 host does, and checks what the host sees:
   the plug-in's URI and name, that it is an instrument, a MIDI event input and a stereo audio output. */
#include <lilv/lilv.h>
#include <stdio.h>
#include <string.h>

#define URI "https://myrtone.example.org/plugins/myrtone"

static int failures = 0;
static void check (int ok, const char* what)
{
    if (! ok)
    {
        printf ("FAIL: %s\n", what);
        ++failures;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf (stderr, "usage: %s BUNDLE_DIR/\n", argv[0]);
        return 2;
    }
    LilvWorld* world = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri (world, NULL, argv[1]);
    lilv_world_load_bundle (world, bundle);

    LilvNode* uri = lilv_new_uri (world, URI);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    check (plugin != NULL, "plug-in " URI " found in the bundle");
    if (plugin == NULL)
        return 1;

    LilvNode* name = lilv_plugin_get_name (plugin);
    check (name != NULL && strcmp (lilv_node_as_string (name), "Myrtone") == 0, "name is Myrtone");

    LilvNode* rdfType = lilv_new_uri (world, LILV_NS_RDF "type");
    LilvNode* instrument = lilv_new_uri (world, LILV_NS_LV2 "InstrumentPlugin");
    check (lilv_world_ask (world, uri, rdfType, instrument), "declared an instrument");

    LilvNode* input = lilv_new_uri (world, LILV_URI_INPUT_PORT);
    LilvNode* output = lilv_new_uri (world, LILV_URI_OUTPUT_PORT);
    LilvNode* audio = lilv_new_uri (world, LILV_URI_AUDIO_PORT);
    LilvNode* atom = lilv_new_uri (world, LILV_URI_ATOM_PORT);
    LilvNode* midiEvent = lilv_new_uri (world, LILV_URI_MIDI_EVENT);

    int audioIn = 0, audioOut = 0, midiIn = 0;
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (plugin); ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
        const int isInput = lilv_port_is_a (plugin, port, input);
        if (lilv_port_is_a (plugin, port, audio))
        {
            audioIn += isInput;
            audioOut += lilv_port_is_a (plugin, port, output);
        }
        if (isInput && lilv_port_is_a (plugin, port, atom) && lilv_port_supports_event (plugin, port, midiEvent))
            ++midiIn;
    }
    check (midiIn == 1, "one MIDI event input");
    check (audioOut == 2, "two audio outputs");
    check (audioIn == 0, "no audio inputs");

    if (failures == 0)
        printf ("LV2 host check: %s \"Myrtone\", instrument, MIDI in, stereo out\n", URI);
    lilv_world_free (world);
    return failures == 0 ? 0 : 1;
}
