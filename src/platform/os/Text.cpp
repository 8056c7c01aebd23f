/*
 * Helpers that work on bytes: ASCII case mapping and checks, counting and cutting UTF-8 text by
 * its lead bytes, and trimming through one template that takes a predicate for the bytes to drop.
 */
#include "platform/os/Text.h"

#include <algorithm>

namespace os {

std::string UpperAscii(std::string s) {
    for (char& c : s) c = UpperAscii(c);
    return s;
}

std::string LowerAscii(std::string s) {
    for (char& c : s) c = LowerAscii(c);
    return s;
}

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

namespace {

// Any byte that is not 10xxxxxx counts as a lead, and that includes ASCII bytes.
bool IsUtf8Lead(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

size_t Utf8Length(std::string_view s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), IsUtf8Lead));
}

std::string Utf8Left(std::string_view s, size_t chars) {
    size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if (IsUtf8Lead(s[i])) {
            // Stops at the lead of character chars+1, so every continuation byte of the last kept
            // character stays. For "aé" (61 C3 A9) with chars=1, the loop breaks at index 1 and
            // returns "a".
            if (n == chars) break;
            ++n;
        }
    }
    return std::string(s.substr(0, i));
}

size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A continuation byte or a lead of 0xF8 or higher counts as one byte.
    return 1;
}

namespace {

template <class Drop>
std::string Trim(std::string_view s, bool left, Drop drop) {
    size_t b = 0, e = s.size();
    while (left && b < e && drop(s[b])) ++b;
    while (e > b && drop(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

bool Whitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// This compares as unsigned, so UTF-8 bytes of 0x80 and above are kept.
bool UpToBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool SpaceOrNul(char c) { return c == ' ' || c == '\0'; }

}  // namespace

std::string TrimWhitespace(std::string_view s) { return Trim(s, true, Whitespace); }
std::string TrimUpToBlank(std::string_view s) { return Trim(s, true, UpToBlank); }
std::string TrimSpacesAndNuls(std::string_view s) { return Trim(s, true, SpaceOrNul); }
std::string TrimRightSpacesAndNuls(std::string_view s) { return Trim(s, false, SpaceOrNul); }

}  // namespace os
