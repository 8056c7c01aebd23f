// The operating system's reasons for a failed file operation, in the words a
// Hungarian bookkeeper reads: a full disk, a read-only file, a missing
// folder. Every message that passes on such a reason takes it from here.
#pragma once

#include <string>

namespace os {

// The reason an `errno` value gives, in Hungarian and in lower case, to follow
// a colon or stand in brackets ("nincs elég hely a lemezen"). A value without
// a wording of its own reads "rendszerhiba <number>" with the system's text.
std::string ErrorText(int err);

}  // namespace os
