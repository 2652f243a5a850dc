#pragma once

#include "Effects/MasterEffectsParams.h"
#include "../support/RecordRows.h"

#include <atomic>

namespace myr::testing
{
// Owns one value per field of MasterEffectsParams at its table default, standing in for the processor's parameters.
struct EffectParamValues
{
#define X_ROW(name, value) std::atomic<float> name { (float) (value) };
    MYR_RECORD_ROWS_E
#undef X_ROW

    MasterEffectsParams record;

    EffectParamValues()
    {
#define X_ROW(name, value) record.name = &name;
        MYR_RECORD_ROWS_E
#undef X_ROW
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
