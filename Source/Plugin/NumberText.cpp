/*
 * Guards text from outside before the framework reads it. Number texts containing nan or an
 * overlong exponent are screened, a whole document can be scanned for overlong exponents, and raw
 * bytes can be checked as strict UTF-8. numberFromVar joins the number check to var conversion and
 * gives NaN for refused text.
 */
#include "Plugin/NumberText.h"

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
    // A prefix test only, so -nan and nano are refused as well.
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
    while (*p == '0')
        ++p;
    int exponentDigits = 0;
    for (; isDigit (*p); ++p)
        ++exponentDigits;
    if (exponentDigits < 10)
        return text;
    // 1e1234567890 gives inf and -1e1234567890 gives -inf; a zero mantissa or a negative exponent
    // gives 0.
    return juce::String (! nonZero || negativeExponent ? "0" : (negative ? "-inf" : "inf"));
}

bool hasOverlongExponent (const juce::String& text)
{
    juce::juce_wchar previous = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); previous = p.getAndAdvance())
    {
        // Only an e right after a digit or a point starts an exponent, so the e of true or false
        // is skipped. Digits inside quoted strings are scanned too.
        if ((*p != 'e' && *p != 'E') || ! (isDigit (previous) || previous == '.'))
            continue;
        auto q = p + 1;
        if (*q == '-' || *q == '+')
            ++q;
        while (*q == '0')
            ++q;
        int exponentDigits = 0;
        for (; isDigit (*q); ++q)
            ++exponentDigits;
        if (exponentDigits >= 10)
            return true;
    }
    return false;
}

bool isStrictUtf8 (const void* data, size_t numBytes) noexcept
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    for (size_t i = 0; i < numBytes;)
    {
        const uint32_t lead = bytes[i];
        size_t extra = 0;
        uint32_t min = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1, min = 0x80;
        else if (lead >= 0xe0 && lead <= 0xef)
            extra = 2, min = 0x800;
        else if (lead >= 0xf0 && lead <= 0xf4)
            extra = 3, min = 0x10000;
        else
            return false;

        // The last continuation byte, at i + extra, must lie inside the data, so C3 as the final
        // byte fails here.
        if (i + extra >= numBytes)
            return false;
        // Keeps the lead byte's payload bits: 5 for two bytes, 4 for three and 3 for four. For
        // example, C3 A9 builds (0x03 << 6) | 0x29 = 0xE9.
        uint32_t codePoint = lead & (0x3fu >> extra);
        for (size_t k = 1; k <= extra; ++k)
        {
            const uint32_t next = bytes[i + k];
            if ((next & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3f);
        }
        // Values below min are overlong forms, so E0 80 80 decodes to 0, falls under 0x800 and
        // fails.
        if (codePoint < min || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
        i += extra + 1;
    }
    return true;
}

double numberFromVar (const juce::var& value)
{
    if (! value.isString())
        return value;
    const auto safe = safeNumberText (value.toString());
    return safe ? safe->getDoubleValue() : std::numeric_limits<double>::quiet_NaN();
}
} // namespace myr
