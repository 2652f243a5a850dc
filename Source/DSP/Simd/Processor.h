#pragma once

// The processor paths, chosen in one place. At compile time: SSE2 (x86-64's baseline) where the intrinsics apply,
// and the compiler's vector types (GCC, Clang; also WebAssembly's 128-bit SIMD) for the voices' lanes. At run time,
// on x86-64, the eight-wide lanes where the processor has AVX2: voiceLaneWidth (LaneWidth.h) is the one check, and
// the code that needs AVX2 is compiled between MYR_BEGIN_AVX2 and MYR_END_AVX2 (a target for that stretch of code,
// not a flag for the whole file, so that no inline function shared with the rest of the program can come out in a
// form a processor without AVX2 could not run).

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define MYR_SSE2 1
#endif

#if defined(__GNUC__) || defined(__clang__)
 #define MYR_VECTOR_LANES 1
 #if defined(__x86_64__)
  #define MYR_WIDE_LANES 1
  #include <immintrin.h>
  #if defined(__clang__)
   #define MYR_BEGIN_AVX2 _Pragma ("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
   #define MYR_END_AVX2 _Pragma ("clang attribute pop")
  #else
   #define MYR_BEGIN_AVX2 _Pragma ("GCC push_options") _Pragma ("GCC target(\"avx2\")")
   #define MYR_END_AVX2 _Pragma ("GCC pop_options")
  #endif
 #endif
#endif
