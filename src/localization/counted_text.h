#pragma once
// A text with a number in it ("Collected 5"), in the player's language: the table's text for
// `key` with its "{0}" replaced by the number. Without a table row (no table loaded) the
// English text given here stands in, so a count is never shown as a missing key.
#include <string>

namespace vd {

std::string CountedText(const char* key, const char* english, long long number);

}  // namespace vd
