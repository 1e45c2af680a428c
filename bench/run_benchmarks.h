// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a benchmark program's main, once its application object stands: runs the
// benchmarks that the command line selects.
#pragma once

#include <benchmark/benchmark.h>

inline int RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
