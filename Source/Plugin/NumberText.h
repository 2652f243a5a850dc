#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace myr
{
// Number texts from outside (a saved state's values, strings the page sends) are read by the framework's
// number reader, which must not be given two kinds of text:
// - "nan" (any case, after blanks and a sign): it reads as NaN. Returns nothing; the caller treats the
//   value as missing.
// - an exponent of ten or more digits: the reader's integer arithmetic overflows. Such a number is 0 or
//   infinite whatever its other digits, so "0", "inf" or "-inf" is returned instead.
// Every other text comes back unchanged, so the framework reads it exactly as before.
std::optional<juce::String> safeNumberText (const juce::String& text);

// A value from the page as a number: strings through the check above (NaN for "nan"), anything else as
// the framework converts it.
double numberFromVar (const juce::var& value);

// True when a longer text (a JSON document) holds a number whose exponent has ten or more digits, which the
// framework's number reader must not be given.
bool hasOverlongExponent (const juce::String& text);

// Strict UTF-8: every lead byte followed by the continuation bytes it announces, shortest forms only, no
// surrogates, nothing above U+10FFFF. The framework's own check accepts any byte in a continuation position,
// and its parsers skip a multi-byte character's length blindly, so a lead byte before a zero or an ASCII
// byte would let them step over the end of the text.
bool isStrictUtf8 (const void* data, size_t numBytes) noexcept;
} // namespace myr
