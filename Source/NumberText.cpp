/*
 * Screens number text before the framework parses it. A leading nan is refused, an exponent of ten
 * or more significant digits is replaced by the value it must have, and every other text passes
 * through unchanged.
 */
#include "NumberText.h"

#include <limits>

namespace myr
{
namespace
{
bool isDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}
} // namespace

std::optional<juce::String> safeNumberText (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = p.getAndAdvance() == '-';
    // A prefix test only, so -nan and nano are refused too.
    if ((*p == 'n' || *p == 'N') && (p[1] == 'a' || p[1] == 'A') && (p[2] == 'n' || p[2] == 'N'))
        return std::nullopt;

    bool nonZero = false;
    for (bool pointFound = false;; ++p)
    {
        if (isDigit (*p))
            nonZero = nonZero || *p != '0';
        else if (! pointFound && *p == '.')
            pointFound = true;
        else
            break;
    }
    if (*p != 'e' && *p != 'E')
        return text;
    ++p;
    bool negativeExponent = false;
    if (*p == '-' || *p == '+')
        negativeExponent = p.getAndAdvance() == '-';
    // Leading zeros are not counted, so 1e0000000001 comes back unchanged.
    while (*p == '0')
        ++p;
    int exponentDigits = 0;
    for (; isDigit (*p); ++p)
        ++exponentDigits;
    if (exponentDigits < 10)
        return text;
    // 1e1234567890 gives inf, -2e1234567890 gives -inf, and 0e1234567890 or 5e-1234567890 gives 0.
    return juce::String (! nonZero || negativeExponent ? "0" : (negative ? "-inf" : "inf"));
}

double numberFromVar (const juce::var& value)
{
    if (! value.isString())
        return value;
    const auto safe = safeNumberText (value.toString());
    return safe ? safe->getDoubleValue() : std::numeric_limits<double>::quiet_NaN();
}
} // namespace myr
