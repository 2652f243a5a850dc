#pragma once

namespace myr
{
// The eight per-sample buffers through which voice 0 lends its signals (patch sources 4 to 11)
// to the other voices.
struct VoiceMonitorBuffers
{
    float* osc1 = nullptr;
    float* osc2 = nullptr;
    float* sub = nullptr;
    float* noise = nullptr;
    float* gate = nullptr;
    float* trig = nullptr;
    float* vel = nullptr;
    float* kybd = nullptr;
};
} // namespace myr
