/* Loads the built LV2 bundle with lilv, as an LV2 host does, and checks what the host sees:
   - the plug-in's URI and name, that it is an instrument, a MIDI event input and a stereo audio output;
   - its parameters (patch:writable properties) as Ardour 7 and jalv read a property: the kind from rdfs:range
     alone (atom:Bool a switch, atom:Int whole steps), units from units:unit; a choice's labels from its
     lv2:scalePoint (as JUCE's host and lilv-based hosts read them). Every switch is atom:Bool and lv2:toggled,
     every enumeration atom:Int with labelled whole-number scale points; Osc 1 On, Osc 1 Wave, Filter Cutoff and
     Master Volume as examples;
   - a running instance as a host drives one: values set by patch:Set in the types the description gives (atom:Int,
     atom:Bool, atom:Float), the state saved and restored through the state interface (lilv_state_new_from_instance,
     lilv_state_restore), and in the next block the plug-in announces the restored values by patch:Set on its
     output, in those same types. */
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The plug-in's URI. PARAM joins it to a parameter id with a colon, giving the property URIs that
// both the description and the patch messages use, such as URI ":osc1Wave".
#define URI "https://myrtone.example.org/plugins/myrtone"
#define PARAM(id) URI ":" id

// Number of failed checks so far. check prints each failure and carries on, so one run reports
// every failure; main turns a nonzero count into exit status 1.
static int failures = 0;
static void check (int ok, const char* what)
{
    if (! ok)
    {
        printf ("FAIL: %s\n", what);
        ++failures;
    }
}

/* ---- The host's URI map ---- */
static char* uris[512];
// Number of URIs mapped so far. URID n names uris[n - 1], so 0 is never handed out and stays free
// to mean no mapping.
static uint32_t numUris = 0;

// Maps a URI to its URID by a linear search of the table, adding the URI the first time it is
// seen. The same URI always gets the same number, which runBlock and announced rely on to match
// property keys against the plug-in's. The handle is ignored because the table is global.
static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    (void) handle;
    for (uint32_t i = 0; i < numUris; ++i)
        if (strcmp (uris[i], uri) == 0)
            return i + 1;
    // When all 512 slots are taken, or the copy cannot be allocated, 0 is returned, which an LV2
    // plug-in reads as a failed mapping.
    if (numUris == sizeof (uris) / sizeof (uris[0]))
        return 0;
    // The string is copied with its terminator, because the caller's URI need not outlive the
    // call. The copies are kept for the life of the process.
    const size_t length = strlen (uri) + 1;
    uris[numUris] = malloc (length);
    if (uris[numUris] == NULL)
        return 0;
    memcpy (uris[numUris], uri, length);
    return ++numUris;
}

// The one map handed to the plug-in as its urid:map feature and to the forge, so host and plug-in
// share the same numbers. Its handle stays NULL.
static LV2_URID_Map uridMap = { NULL, mapUri };

/* ---- The description, as hosts read a property ---- */
typedef struct
{
    LilvWorld* world;
    // Nodes for the RDF terms used to read a property. Each is made from the terms table in
    // checkDescription and freed at its end.
    LilvNode *range, *portProperty, *toggled, *integer, *enumeration, *scalePoint, *label, *value, *unit, *minimum,
        *maximum;
    LilvNode *atomBool, *atomInt, *atomFloat;
} Vocabulary;

// Whether the store holds the statement "property lv2:portProperty portProperty". It is used to
// test for lv2:toggled, lv2:integer and lv2:enumeration.
static int hasProperty (const Vocabulary* v, const LilvNode* property, const LilvNode* portProperty)
{
    return lilv_world_ask (v->world, property, v->portProperty, portProperty);
}

// Whether the store gives the property this rdfs:range. This single statement decides what kind of
// parameter a property is counted as.
static int hasRange (const Vocabulary* v, const LilvNode* property, const LilvNode* type)
{
    return lilv_world_ask (v->world, property, v->range, type);
}

// Returns the first object of subject's predicate as a float when it is an int or float literal.
// Returns the fallback when the value is absent or not a number. With NAN as the fallback, a
// missing bound fails every equality and ordering test that follows.
static float numberOf (const Vocabulary* v, const LilvNode* subject, const LilvNode* predicate, float fallback)
{
    LilvNode* node = lilv_world_get (v->world, subject, predicate, NULL);
    const float result =
        node != NULL && (lilv_node_is_float (node) || lilv_node_is_int (node)) ? lilv_node_as_float (node) : fallback;
    lilv_node_free (node);
    return result;
}

/* The property's scale points in "label=value|label=value" form (in the order the store gives them), or "" when
   a point lacks a label or a whole-number value within the property's minimum and maximum. */
static void scalePointsOf (const Vocabulary* v, const LilvNode* property, char* text, size_t size)
{
    text[0] = 0;
    // With no declared minimum or maximum these are NaN. Every comparison below is then false, so
    // the result is "".
    const float minimum = numberOf (v, property, v->minimum, NAN);
    const float maximum = numberOf (v, property, v->maximum, NAN);
    LilvNodes* points = lilv_world_find_nodes (v->world, property, v->scalePoint, NULL);
    LILV_FOREACH (nodes, i, points)
    {
        const LilvNode* point = lilv_nodes_get (points, i);
        LilvNode* label = lilv_world_get (v->world, point, v->label, NULL);
        LilvNode* value = lilv_world_get (v->world, point, v->value, NULL);
        // A point valued 1.5 fails lilv_node_is_int, and a point valued 3 under a maximum of 2
        // fails the range test. Either one empties the text for the whole property.
        const int good = label != NULL && value != NULL && lilv_node_is_int (value)
                         && lilv_node_as_int (value) >= minimum && lilv_node_as_int (value) <= maximum;
        if (good)
        {
            // Each good point is appended after a "|" unless it is the first. For example, Saw=0
            // then Square=1 gives "Saw=0|Square=1". snprintf cuts the text short at the buffer's
            // size.
            const size_t used = strlen (text);
            snprintf (text + used, size - used, "%s%s=%d", used > 0 ? "|" : "", lilv_node_as_string (label),
                      lilv_node_as_int (value));
        }
        lilv_node_free (label);
        lilv_node_free (value);
        // One bad point throws away the points already written, so a caller sees either a complete
        // list or nothing.
        if (! good)
        {
            text[0] = 0;
            break;
        }
    }
    lilv_nodes_free (points);
}

// The plugin argument is the plug-in's URI node, used as the subject of every query. The function
// counts each patch:writable property by kind and checks four named parameters.
static void checkDescription (LilvWorld* world, const LilvNode* plugin)
{
    Vocabulary v;
    v.world = world;
    // Pairs each Vocabulary field with its URI, so one loop creates every node and another frees
    // them. A new term needs both a field and a row here.
    const struct
    {
        LilvNode** node;
        const char* uri;
    } terms[] = { { &v.range, LILV_NS_RDFS "range" },
                  { &v.portProperty, LV2_CORE__portProperty },
                  { &v.toggled, LV2_CORE__toggled },
                  { &v.integer, LV2_CORE__integer },
                  { &v.enumeration, LV2_CORE__enumeration },
                  { &v.scalePoint, LV2_CORE__scalePoint },
                  { &v.label, LILV_NS_RDFS "label" },
                  { &v.value, LILV_NS_RDF "value" },
                  { &v.unit, LV2_UNITS__unit },
                  { &v.minimum, LV2_CORE__minimum },
                  { &v.maximum, LV2_CORE__maximum },
                  { &v.atomBool, LV2_ATOM__Bool },
                  { &v.atomInt, LV2_ATOM__Int },
                  { &v.atomFloat, LV2_ATOM__Float } };
    const size_t numTerms = sizeof (terms) / sizeof (terms[0]);
    for (size_t i = 0; i < numTerms; ++i)
        *terms[i].node = lilv_new_uri (world, terms[i].uri);

    // Every property a host may set, by kind.
    LilvNode* writable = lilv_new_uri (world, LV2_PATCH__writable);
    // With a NULL object this finds every object of "plugin patch:writable", which is one node per
    // parameter a host may set.
    LilvNodes* properties = lilv_world_find_nodes (world, plugin, writable, NULL);
    int switches = 0, choices = 0, numbers = 0, withUnit = 0, untyped = 0, badSwitches = 0, badChoices = 0;
    LILV_FOREACH (nodes, i, properties)
    {
        const LilvNode* property = lilv_nodes_get (properties, i);
        char points[1024];
        // The kind is chosen by rdfs:range alone, tested in the order Bool, Int, Float. A property
        // with none of these counts as untyped and fails the check below.
        if (hasRange (&v, property, v.atomBool))
        {
            ++switches;
            // A switch is bad unless it is lv2:toggled, is not an enumeration, and has a minimum
            // of exactly 0 and a maximum of exactly 1. A missing bound reads as NaN and so counts
            // as bad.
            badSwitches += ! hasProperty (&v, property, v.toggled) || hasProperty (&v, property, v.enumeration)
                           || numberOf (&v, property, v.minimum, NAN) != 0.0f
                           || numberOf (&v, property, v.maximum, NAN) != 1.0f;
        }
        else if (hasRange (&v, property, v.atomInt))
        {
            ++choices;
            scalePointsOf (&v, property, points, sizeof (points));
            // A choice needs lv2:enumeration and lv2:integer, must not be lv2:toggled, and needs
            // at least two valid scale points. scalePointsOf writes a "|" only between two points
            // and writes "" if any point is bad.
            badChoices += ! hasProperty (&v, property, v.enumeration) || ! hasProperty (&v, property, v.integer)
                          || hasProperty (&v, property, v.toggled) || strchr (points, '|') == NULL;
        }
        else if (hasRange (&v, property, v.atomFloat))
            ++numbers;
        else
            ++untyped;
        // With a NULL object the ask matches any units:unit value, so this counts properties with
        // a unit of any kind.
        withUnit += lilv_world_ask (world, property, v.unit, NULL);
    }
    // An exact count, so adding or removing a parameter changes the number this expects.
    check (lilv_nodes_size (properties) == 122, "122 writable parameters");
    check (untyped == 0, "every parameter has an rdfs:range of atom:Bool, atom:Int or atom:Float");
    check (switches > 0 && badSwitches == 0, "every atom:Bool parameter is lv2:toggled (no enumeration), 0..1");
    check (choices > 0 && badChoices == 0,
           "every atom:Int parameter is an lv2:integer lv2:enumeration with labelled whole-number scale points");
    lilv_nodes_free (properties);
    lilv_node_free (writable);

    // One switch, one choice and two units, as a host reads them.
    LilvNode* osc1On = lilv_new_uri (world, PARAM ("osc1On"));
    check (hasRange (&v, osc1On, v.atomBool) && hasProperty (&v, osc1On, v.toggled),
           "Osc 1 On: rdfs:range atom:Bool, lv2:portProperty lv2:toggled");

    LilvNode* osc1Wave = lilv_new_uri (world, PARAM ("osc1Wave"));
    char wavePoints[256];
    scalePointsOf (&v, osc1Wave, wavePoints, sizeof (wavePoints));
    check (hasRange (&v, osc1Wave, v.atomInt) && hasProperty (&v, osc1Wave, v.enumeration),
           "Osc 1 Wave: rdfs:range atom:Int, lv2:portProperty lv2:enumeration");
    // Each label is found by substring, and the total length is pinned to that of
    // "Saw=0|Square=1|Triangle=2" (25 characters). This rules out extra or longer points while
    // letting the store give the three in any order.
    check (strstr (wavePoints, "Saw=0") != NULL && strstr (wavePoints, "Square=1") != NULL
               && strstr (wavePoints, "Triangle=2") != NULL
               && strlen (wavePoints) == strlen ("Saw=0|Square=1|Triangle=2"),
           "Osc 1 Wave: scale points Saw=0, Square=1, Triangle=2");

    LilvNode* cutoff = lilv_new_uri (world, PARAM ("filterCutoff"));
    LilvNode* hz = lilv_new_uri (world, LV2_UNITS__hz);
    // The ask names units:hz as the object, so a unit of any other kind fails here.
    check (hasRange (&v, cutoff, v.atomFloat) && lilv_world_ask (world, cutoff, v.unit, hz),
           "Filter Cutoff: rdfs:range atom:Float, units:unit units:hz");
    LilvNode* volume = lilv_new_uri (world, PARAM ("masterVolume"));
    LilvNode* db = lilv_new_uri (world, LV2_UNITS__db);
    check (lilv_world_ask (world, volume, v.unit, db), "Master Volume: units:unit units:db");

    // The summary prints only when no check so far has failed, including the ones in main.
    if (failures == 0)
        printf ("LV2 parameters: %d switches (atom:Bool, toggled), %d choices (atom:Int, enumeration), %d numbers, "
                "%d with a unit; Osc 1 Wave: %s\n",
                switches, choices, numbers, withUnit, wavePoints);

    // Frees the example nodes made here, then every vocabulary node. writable and properties were
    // already freed above.
    LilvNode* examples[] = { osc1On, osc1Wave, cutoff, hz, volume, db };
    for (size_t i = 0; i < sizeof (examples) / sizeof (examples[0]); ++i)
        lilv_node_free (examples[i]);
    for (size_t i = 0; i < numTerms; ++i)
        lilv_node_free (*terms[i].node);
}

/* ---- A running instance ---- */
#define BLOCK 256
// Bytes in each atom port buffer, header included. The output capacity given to the plug-in is
// this size less the atom header.
#define ATOM_CAPACITY 65536

typedef struct
{
    // URIDs of the atom and patch terms, mapped once in checkInstance. runBlock and announced then
    // compare types as plain integers.
    LV2_URID atomBool, atomInt, atomFloat, atomObject, atomChunk, atomSequence, atomUrid, patchSet, patchProperty,
        patchValue;
} Urids;

// Gives the buffer the alignment of an LV2_Atom_Sequence while the forge writes into it as raw
// bytes.
typedef union
{
    LV2_Atom_Sequence sequence;
    uint8_t bytes[ATOM_CAPACITY];
} AtomBuffer;

typedef struct
{
    LilvInstance* instance;
    AtomBuffer* in;
    AtomBuffer* out;
    Urids u;
} Host;

// Which atom type runBlock forges a setting's value as, and which type announced expects to read
// back.
typedef enum
{
    asInt,
    asBool,
    asFloat
} ValueKind;

typedef struct
{
    const char* id;
    ValueKind kind;
    // Held as a float for every kind. It is cast to int32_t for asInt, and counts as true at 0.5
    // or more for asBool.
    float value;
} Setting;

// Writes one input sequence holding a patch:Set for each setting, every event at frame 0, then
// runs one block of BLOCK frames. With count 0, settings may be NULL and the plug-in gets an empty
// sequence.
static void runBlock (Host* h, const Setting* settings, int count)
{
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &uridMap);
    lv2_atom_forge_set_buffer (&forge, h->in->bytes, sizeof (h->in->bytes));
    LV2_Atom_Forge_Frame sequence;
    // A time unit of 0 makes the events' times audio frames.
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);
    for (int i = 0; i < count; ++i)
    {
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, h->u.patchSet);
        lv2_atom_forge_key (&forge, h->u.patchProperty);
        // The property key is the parameter URI's URID from the same map the plug-in got, so it
        // matches the plug-in's own mapping.
        lv2_atom_forge_urid (&forge, mapUri (NULL, settings[i].id));
        lv2_atom_forge_key (&forge, h->u.patchValue);
        if (settings[i].kind == asInt)
            lv2_atom_forge_int (&forge, (int32_t) settings[i].value);
        else if (settings[i].kind == asBool)
            lv2_atom_forge_bool (&forge, settings[i].value >= 0.5f);
        else
            lv2_atom_forge_float (&forge, settings[i].value);
        // Each object's frame is popped before the next event, so later writes no longer add to
        // that object's size.
        lv2_atom_forge_pop (&forge, &object);
    }
    lv2_atom_forge_pop (&forge, &sequence);

    // An output sequence starts as an empty chunk of its capacity.
    h->out->sequence.atom.type = h->u.atomChunk;
    // The plug-in overwrites the output with a sequence, so the output is reset before every run.
    // The size tells the plug-in how many bytes it may write after the header.
    h->out->sequence.atom.size = ATOM_CAPACITY - sizeof (LV2_Atom);
    lilv_instance_run (h->instance, BLOCK);
}

/* What the last block's output announced for this parameter: 1 when found with the expected type and value;
   otherwise what was found is printed. */
static int announced (const Host* h, const Setting* expected)
{
    const LV2_Atom_Sequence* sequence = &h->out->sequence;
    // If the plug-in left the chunk as it was, it wrote nothing, and nothing counts as announced.
    if (sequence->atom.type != h->u.atomSequence)
        return 0;
    const LV2_URID property = mapUri (NULL, expected->id);
    // Only the first patch:Set for this property is judged. Later ones in the same block are not
    // looked at.
    LV2_ATOM_SEQUENCE_FOREACH (sequence, event)
    {
        if (event->body.type != h->u.atomObject)
            continue;
        const LV2_Atom_Object* object = (const LV2_Atom_Object*) &event->body;
        if (object->body.otype != h->u.patchSet)
            continue;
        const LV2_Atom* key = NULL;
        const LV2_Atom* value = NULL;
        // The key list ends with 0. A key the object lacks leaves its pointer NULL, which the test
        // below skips.
        lv2_atom_object_get (object, h->u.patchProperty, &key, h->u.patchValue, &value, 0);
        if (key == NULL || value == NULL || key->type != h->u.atomUrid
            || ((const LV2_Atom_URID*) key)->body != property)
            continue;
        // A value matches only when its atom type is the expected kind. Floats match within 0.01,
        // so 500.004 passes for 500.
        if (expected->kind == asInt && value->type == h->u.atomInt)
            return ((const LV2_Atom_Int*) value)->body == (int32_t) expected->value;
        if (expected->kind == asBool && value->type == h->u.atomBool)
            return (((const LV2_Atom_Bool*) value)->body != 0) == (expected->value >= 0.5f);
        if (expected->kind == asFloat && value->type == h->u.atomFloat)
            return fabsf (((const LV2_Atom_Float*) value)->body - expected->value) < 0.01f;
        // URID n is uris[n - 1], so a mismatched type prints as its URI.
        printf ("  %s announced as <%s>", expected->id, uris[value->type - 1]);
        if (value->type == h->u.atomFloat)
            printf (" %g", (double) ((const LV2_Atom_Float*) value)->body);
        printf ("\n");
        return 0;
    }
    printf ("  %s not announced\n", expected->id);
    return 0;
}

// Instantiates the plug-in at 48 kHz with the map, options and bounded-block features, and
// connects every port by symbol. It then sets values, saves the state, changes the values,
// restores the state and checks what the next block announces.
static void checkInstance (LilvWorld* world, const LilvPlugin* plugin)
{
    Host h;
    h.u.atomBool = mapUri (NULL, LV2_ATOM__Bool);
    h.u.atomInt = mapUri (NULL, LV2_ATOM__Int);
    h.u.atomFloat = mapUri (NULL, LV2_ATOM__Float);
    h.u.atomObject = mapUri (NULL, LV2_ATOM__Object);
    h.u.atomChunk = mapUri (NULL, LV2_ATOM__Chunk);
    h.u.atomSequence = mapUri (NULL, LV2_ATOM__Sequence);
    h.u.atomUrid = mapUri (NULL, LV2_ATOM__URID);
    h.u.patchSet = mapUri (NULL, LV2_PATCH__Set);
    h.u.patchProperty = mapUri (NULL, LV2_PATCH__property);
    h.u.patchValue = mapUri (NULL, LV2_PATCH__value);

    const int32_t maxBlock = BLOCK;
    // Tells the plug-in the largest block it will be run with, as an atom:Int equal to BLOCK. The
    // all-zero entry ends the list.
    LV2_Options_Option options[] = { { LV2_OPTIONS_INSTANCE, 0, mapUri (NULL, LV2_BUF_SIZE__maxBlockLength),
                                       sizeof (int32_t), h.u.atomInt, &maxBlock },
                                     { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL } };
    const LV2_Feature mapFeature = { LV2_URID__map, &uridMap };
    const LV2_Feature optionsFeature = { LV2_OPTIONS__options, options };
    // boundedBlockLength carries no data. It promises that no run exceeds maxBlockLength, which
    // runBlock keeps by always running exactly BLOCK frames.
    const LV2_Feature boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, NULL };
    // A NULL-terminated list, passed both to instantiation and to state save and restore.
    const LV2_Feature* features[] = { &mapFeature, &optionsFeature, &boundedFeature, NULL };

    h.instance = lilv_plugin_instantiate (plugin, 48000.0, features);
    check (h.instance != NULL, "the plug-in instantiates");
    if (h.instance == NULL)
        return;

    // Zeroed atom buffers for the plug-in's "in" and "out" ports. runBlock fills the input and
    // resets the output before each run.
    h.in = calloc (1, sizeof (AtomBuffer));
    h.out = calloc (1, sizeof (AtomBuffer));
    static float audio[2][BLOCK];
    // Buffers for three more ports. Only enabled starts nonzero, at 1.
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    const struct
    {
        const char* symbol;
        void* data;
    } connections[] = {
        { "audio_out_1", audio[0] }, { "audio_out_2", audio[1] },       { "in", h.in },         { "out", h.out },
        { "latency", &latency },     { "freeWheeling", &freeWheeling }, { "enabled", &enabled }
    };
    int connected = 0;
    // Connecting by symbol keeps this independent of port indices. A symbol the plug-in lacks is
    // skipped, and the count check below reports it.
    for (size_t i = 0; i < sizeof (connections) / sizeof (connections[0]); ++i)
    {
        LilvNode* symbol = lilv_new_string (world, connections[i].symbol);
        const LilvPort* port = lilv_plugin_get_port_by_symbol (plugin, symbol);
        if (port != NULL)
        {
            lilv_instance_connect_port (h.instance, lilv_port_get_index (plugin, port), connections[i].data);
            ++connected;
        }
        lilv_node_free (symbol);
    }
    check (connected == (int) (sizeof (connections) / sizeof (connections[0])), "every port connected by its symbol");
    lilv_instance_activate (h.instance);

    // A choice, a switch and a number set as the description types them, saved; then other values; then the saved
    // state restored. The next block announces the restored values, typed as the description says.
    const Setting saved[] = { { PARAM ("osc1Wave"), asInt, 2.0f },
                              { PARAM ("osc1On"), asBool, 0.0f },
                              { PARAM ("filterCutoff"), asFloat, 500.0f } };
    const Setting other[] = { { PARAM ("osc1Wave"), asInt, 1.0f },
                              { PARAM ("osc1On"), asBool, 1.0f },
                              { PARAM ("filterCutoff"), asFloat, 8000.0f } };
    runBlock (&h, saved, 3);
    // Saved after the first block has applied the saved values. The NULL arguments give no
    // directories and no port-value callback, so only what the plug-in's state interface stores is
    // captured.
    LilvState* state = lilv_state_new_from_instance (plugin, h.instance, &uridMap, NULL, NULL, NULL, NULL, NULL, NULL,
                                                     LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features);
    check (state != NULL && lilv_state_get_num_properties (state) > 0,
           "the state is saved through the state interface");
    // The other values differ from every saved one. Any saved value announced after the restore
    // must therefore come from the restore, not from the first block.
    runBlock (&h, other, 3);
    // A failed save was already reported above; the restore is skipped so the rest of the run can
    // still go ahead.
    if (state != NULL)
        lilv_state_restore (state, h.instance, NULL, NULL, 0, features);
    // An empty block gives the plug-in a run after the restore. In that run the checks below
    // expect it to report the restored values on its output.
    runBlock (&h, NULL, 0);
    check (announced (&h, &saved[0]), "after the restore, Osc 1 Wave is announced as atom:Int 2");
    check (announced (&h, &saved[1]), "after the restore, Osc 1 On is announced as atom:Bool false");
    check (announced (&h, &saved[2]), "after the restore, Filter Cutoff is announced as atom:Float 500");

    if (failures == 0)
        printf (
            "LV2 instance: values set as atom:Int, atom:Bool and atom:Float, state saved and restored, the restored "
            "values announced in the next block in those types\n");

    lilv_state_free (state);
    lilv_instance_deactivate (h.instance);
    lilv_instance_free (h.instance);
    free (h.in);
    free (h.out);
}

// Takes the bundle directory as its one argument and exits 2 otherwise. It checks the plug-in's
// identity and ports, then its description and a running instance, and exits 0 only when no check
// failed.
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
    // Everything after this needs the plug-in, so a missing plug-in ends the run at once with
    // status 1.
    if (plugin == NULL)
        return 1;

    LilvNode* name = lilv_plugin_get_name (plugin);
    check (name != NULL && strcmp (lilv_node_as_string (name), "Myrtone") == 0, "name is Myrtone");

    LilvNode* rdfType = lilv_new_uri (world, LILV_NS_RDF "type");
    LilvNode* instrument = lilv_new_uri (world, LILV_NS_LV2 "InstrumentPlugin");
    // Asked of the store with the plug-in URI as subject, as a host filtering for instruments
    // would ask.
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
            // Audio ports are counted by direction. An audio port that is neither input nor output
            // adds to neither count.
            audioIn += isInput;
            audioOut += lilv_port_is_a (plugin, port, output);
        }
        // A MIDI input is an input atom port whose description lists MIDI events as supported.
        if (isInput && lilv_port_is_a (plugin, port, atom) && lilv_port_supports_event (plugin, port, midiEvent))
            ++midiIn;
    }
    check (midiIn == 1, "one MIDI event input");
    check (audioOut == 2, "two audio outputs");
    check (audioIn == 0, "no audio inputs");

    if (failures == 0)
        printf ("LV2 host check: %s \"Myrtone\", instrument, MIDI in, stereo out\n", URI);

    // The description is read through the plug-in's URI node, and the instance is made from the
    // plugin object.
    checkDescription (world, uri);
    checkInstance (world, plugin);
    lilv_world_free (world);
    return failures == 0 ? 0 : 1;
}
