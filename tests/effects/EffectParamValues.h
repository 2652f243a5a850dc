#pragma once

#include "Effects/MasterEffectsParams.h"
#include "Parameters.h"

#include <atomic>

namespace myr::testing
{
// clang-format off
// Rows of the parameter table whose value the effects read (records E and EP); other rows expand to nothing.
#define MYR_IF_EFFECT_V(x)
#define MYR_IF_EFFECT_P(x)
#define MYR_IF_EFFECT_E(x) x
#define MYR_IF_EFFECT_EP(x) x
#define MYR_EFFECT_F(id, name, min, max, def, editor, record) MYR_IF_EFFECT_##record (X_EFFECT (id, def))
#define MYR_EFFECT_S(id, name, min, max, step, skew, def, editor, record) MYR_IF_EFFECT_##record (X_EFFECT (id, def))
#define MYR_EFFECT_C(id, name, choices, def, editor, record) MYR_IF_EFFECT_##record (X_EFFECT (id, def))
#define MYR_EFFECT_B(id, name, def, editor, record) MYR_IF_EFFECT_##record (X_EFFECT (id, def))
#define MYR_EFFECT_PARAMETERS MYR_PARAMETERS (MYR_EFFECT_F, MYR_EFFECT_S, MYR_EFFECT_C, MYR_EFFECT_B)
// clang-format on

// Owns one value per field of MasterEffectsParams at its table default, standing in for the processor's parameters.
struct EffectParamValues
{
#define X_EFFECT(name, value) std::atomic<float> name { (float) (value) };
    MYR_EFFECT_PARAMETERS
#undef X_EFFECT

    MasterEffectsParams record;

    EffectParamValues()
    {
#define X_EFFECT(name, value) record.name = &name;
        MYR_EFFECT_PARAMETERS
#undef X_EFFECT
    }

    EffectParamValues (const EffectParamValues&) = delete;
    EffectParamValues& operator= (const EffectParamValues&) = delete;

    void setAllSwitches (bool on)
    {
        for (auto* s : { &eqOn, &distOn, &delayOn, &chorusOn, &flangerOn, &reverbOn })
            s->store (on ? 1.0f : 0.0f);
    }
};
} // namespace myr::testing
