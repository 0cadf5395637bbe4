// The vector instructions that the text codec's loops may use. On x86-64 with GCC or
// Clang the codec carries AVX2 loops beside its portable ones and picks them at run time,
// once per process; elsewhere only the portable loops are built.
//
//   #if KESTRO_TEXT_AVX2
//   KESTRO_AVX2_CODE void Loop(...);      // may use AVX2, BMI1 and POPCNT
//   ... if (Kestro::HasAvx2()) Loop(...); else portable
//   #endif
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KESTRO_TEXT_AVX2 1
#define KESTRO_AVX2_CODE __attribute__((target("avx2,bmi,popcnt")))
#include <immintrin.h>
#else
#define KESTRO_TEXT_AVX2 0
#endif

#if KESTRO_TEXT_AVX2
namespace Kestro {

/// True when this processor runs what KESTRO_AVX2_CODE compiles (AVX2, BMI1, POPCNT).
/// Asked of the processor once; afterwards a load and a test.
inline bool HasAvx2() noexcept {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
    }();
    return has;
}

}  // namespace Kestro
#endif
