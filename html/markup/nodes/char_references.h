#pragma once

#include <cstdint>

// Decodes the character reference that follows an "&". `p` stands just after the "&";
// on return it stands after what was consumed (unchanged when the "&" is taken as a
// plain character). Writes one or two UTF-16 units to `out` and returns their count.
int32_t DecodeCharReference(const char16_t*& p, const char16_t* end, char16_t out[2]);
