#pragma once
#include <string_view>

namespace vd {

// An address the game may fetch or hand to the desktop's link handler: http or https only, with
// a host, and nothing that could be read as a second argument or a command by whatever opens it
// (no spaces, quotes, backslashes, backticks or control characters).
bool IsWebAddress(std::string_view url);
// An https address: nobody on the way can read or change what it answers.
bool IsSecureWebAddress(std::string_view url);

}  // namespace vd
