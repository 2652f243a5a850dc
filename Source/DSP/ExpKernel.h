// maths::expDouble's arithmetic for |x| <= 708, written once as a template on D: double for one value (Maths.h) and
// a lane type of doubles for values side by side (the clipper's lanes, FilterKernels.h), so every path gives the
// same bits. Included inside a namespace where powerOverTable takes D. No include guard: each lane width includes
// it once in its own namespace.

// e^x: x = k ln2 / 32 + r with k whole and |r| <= ln2 / 64, then e^x = 2^(k / 32) e^r, e^r by its Taylor series
// to r^6 (the next term is below 2^-57 of the sum).
template <typename D>
forcedinline D expDoubleInRange (D x) noexcept
{
    const D k = (x * maths::kExpScale + maths::kRoundingShift) - maths::kRoundingShift;
    const D r = (x - k * maths::kLn2Over32High) - k * maths::kLn2Over32Low;
    D p = r * (1.0 / 720.0) + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    // 1 + (r + r^2 p): the small part is summed first and added to 1 once.
    const D er = (r + (r * r) * p) + 1.0;
    return er * powerOverTable (k);
}

// e^x of a float's value in double precision for |x| < 88 (maths::exp rounds it to float once): x = (k + r) ln2 / 32
// with k whole and |r| <= 1/2.
template <typename D>
forcedinline D expOfFloatInRange (D x) noexcept
{
    const D productHigh = x * maths::kExpScaleHigh, productLow = x * maths::kExpScaleLow;
    const D k = ((productHigh + productLow) + maths::kRoundingShift) - maths::kRoundingShift;
    // productHigh - k is exact (both are multiples of productHigh's last place and they differ by less than 1), so
    // r is the exact product less k, rounded once.
    const D r = (productHigh - k) + productLow;
    const D z = maths::kExpC0 * r + maths::kExpC1;
    const D y = maths::kExpC2 * r + 1.0;
    return (z * (r * r) + y) * powerOverTable (k);
}
