#pragma once

namespace myr
{
// Renders named cases through the whole processor and prints the real-time factor and nanoseconds per
// sample (median of several runs) of each, then the process's peak memory. Returns the exit code.
int runRenderBenchmark (double secondsPerRun, int runs);
} // namespace myr
