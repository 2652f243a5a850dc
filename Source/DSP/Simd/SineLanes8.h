// maths::sin and maths::cos eight at a time with AVX2: SineLanes.h's reduction and polynomials, each operation on
// four doubles at once, so every lane gives the scalar function's float. Included inside namespace myr::lanes8
// between MYR_BEGIN_AVX2 and MYR_END_AVX2, after FloatLanes8.h. No include guard: VoiceLanesAvx2.cpp includes it
// once.

// sin (x + quarterTurns * pi / 2) of four floats widened to double.
inline __m256d sineQuad (__m256d d, __m128i quarterTurns) noexcept
{
    using namespace maths;
    const __m256d shift = _mm256_set1_pd (kRoundingShift);
    const __m256d k = _mm256_sub_pd (_mm256_add_pd (_mm256_mul_pd (d, _mm256_set1_pd (kTwoOverPi)), shift), shift);
    const __m256d r = _mm256_sub_pd (_mm256_sub_pd (d, _mm256_mul_pd (k, _mm256_set1_pd (kHalfPiHigh))),
                                     _mm256_mul_pd (k, _mm256_set1_pd (kHalfPiLow)));
    const __m256d r2 = _mm256_mul_pd (r, r);
    const auto step = [r2] (double c, __m256d inner)
    { return _mm256_add_pd (_mm256_set1_pd (c), _mm256_mul_pd (r2, inner)); };
    const __m256d sinePoly = step (kSin3, step (kSin5, step (kSin7, step (kSin9, _mm256_set1_pd (kSin11)))));
    const __m256d s = _mm256_add_pd (r, _mm256_mul_pd (_mm256_mul_pd (r, r2), sinePoly));
    const __m256d c = _mm256_add_pd (
        _mm256_set1_pd (1.0),
        _mm256_mul_pd (r2,
                       step (kCos2, step (kCos4, step (kCos6, step (kCos8, step (kCos10, _mm256_set1_pd (kCos12))))))));

    // The quadrant in each lane, widened to 64 bits: odd quadrants take the cosine, quadrants 2 and 3 flip the sign.
    const __m256i quadrant = _mm256_cvtepi32_epi64 (_mm_add_epi32 (_mm256_cvtpd_epi32 (k), quarterTurns));
    const __m256d odd = _mm256_castsi256_pd (
        _mm256_cmpeq_epi64 (_mm256_and_si256 (quadrant, _mm256_set1_epi64x (1)), _mm256_set1_epi64x (1)));
    const __m256d sign =
        _mm256_castsi256_pd (_mm256_slli_epi64 (_mm256_and_si256 (quadrant, _mm256_set1_epi64x (2)), 62));
    return _mm256_xor_pd (_mm256_or_pd (_mm256_and_pd (odd, c), _mm256_andnot_pd (odd, s)), sign);
}

// sin (x + quarterTurns * pi / 2) of eight phases into out, bit for bit; false, with nothing written, when one of
// them is beyond the reduced range (or NaN or infinite), where the scalar function must take it.
inline bool quarterTurnsOfEight (const float* phases, float* out, int quarterTurns) noexcept
{
    const __m256 x = _mm256_loadu_ps (phases);
    const __m256 magnitude = _mm256_and_ps (x, _mm256_castsi256_ps (_mm256_set1_epi32 (0x7fffffff)));
    if (_mm256_movemask_ps (_mm256_cmp_ps (magnitude, _mm256_set1_ps ((float) maths::kSineReducedRange), _CMP_NLT_UQ))
        != 0)
        return false;
    const __m128i turns = _mm_set1_epi32 (quarterTurns);
    const __m128 low = _mm256_cvtpd_ps (sineQuad (_mm256_cvtps_pd (_mm256_castps256_ps128 (x)), turns));
    const __m128 high = _mm256_cvtpd_ps (sineQuad (_mm256_cvtps_pd (_mm256_extractf128_ps (x, 1)), turns));
    _mm256_storeu_ps (out, _mm256_set_m128 (high, low));
    return true;
}
