// The free-place search over a desktop with many visible notes.
#include "MVARS.h"

#include <benchmark/benchmark.h>

static void BM_FindFreePlace500Notes(benchmark::State& state)
{
    MonitorInfo monitor;
    monitor.Bounds = QRect(0, 0, 1920, 1080);
    monitor.WorkArea = QRect(0, 0, 1920, 1040);
    monitor.Primary = true;
    // 25 x 20 notes of 70 x 45 with gaps of 6 and 7 pixels: no place of 150 x 100 is left.
    std::vector<MVARS::NoteRect> notes;
    for (int32_t row = 0; row < 20; ++row)
        for (int32_t col = 0; col < 25; ++col) {
            const int32_t left = col * 76, top = row * 52;
            notes.push_back({left, top, left + 70, top + 45});
        }
    for (auto _ : state) {
        int32_t top = 0, left = 0;
        MVARS::FindFreePlaceAmong(monitor, notes, top, left, 150, 100);
        benchmark::DoNotOptimize(top);
        benchmark::DoNotOptimize(left);
    }
}
BENCHMARK(BM_FindFreePlace500Notes)->Unit(benchmark::kMillisecond);
