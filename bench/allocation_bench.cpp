// Heap allocations of a steady headless race frame: the benchmark world (the
// race flown by the demo pilot, lockstep) after a warm-up that lets every
// list, cache and buffer reach its working size, then every operator new
// counted over the frames that follow. A frame that allocates pays the
// allocator and scatters what it touches; the goal is none.
//
// Counters: frame_allocations and frame_bytes, per frame over the counted
// frames; allocating_frames, how many of them allocated at all.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "bench_world.h"

namespace {

// Relaxed: only the totals matter, read after the counted frames.
std::atomic<bool> g_isCounting{false};
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_bytes{0};

// Out of line, so the compiler never sees malloc paired with a delete.
[[gnu::noinline]] void* allocate(std::size_t size, std::size_t alignment = 0) {
    if (g_isCounting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        g_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    }
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    return p;
}

[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }

constexpr int kWarmUpFrames = 1200;   // 20 s of game time: past the start and the first gates
constexpr int kCountedFrames = 1200;

void BM_FrameAllocations(benchmark::State& state) {
    for (auto _ : state) {
        bench::GameWorld world;
        world.engine->runFrames(kWarmUpFrames);
        long long allocations = 0;
        long long bytes = 0;
        int allocatingFrames = 0;
        for (int i = 0; i < kCountedFrames; ++i) {
            const long long before = g_allocations.load(std::memory_order_relaxed);
            g_isCounting.store(true, std::memory_order_relaxed);
            world.engine->runFrame();
            g_isCounting.store(false, std::memory_order_relaxed);
            const long long made = g_allocations.load(std::memory_order_relaxed) - before;
            allocations += made;
            allocatingFrames += made > 0;
        }
        bytes = g_bytes.exchange(0);
        g_allocations.store(0);
        state.counters["frame_allocations"] = static_cast<double>(allocations) / kCountedFrames;
        state.counters["frame_bytes"] = static_cast<double>(bytes) / kCountedFrames;
        state.counters["allocating_frames"] = allocatingFrames;
    }
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = allocate(size, static_cast<std::size_t>(alignment))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = allocate(size, static_cast<std::size_t>(alignment))) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }

BENCHMARK(BM_FrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);
