#pragma once

namespace myr
{
// Renders named cases through the whole processor and prints, from the rendering thread's CPU time, the
// real-time factor and nanoseconds per sample (median of several runs) of each, with the wall-clock real-time
// factor beside them; then the process's peak memory. Returns the exit code.
int runRenderBenchmark (double secondsPerRun, int runs);
} // namespace myr
