// The program's version text, "major.minor.patch" with the patch in two digits ("1.13.00"), as
// the configuration file, the pattern file's creator line and the update check use it. It comes
// from the build (the project's version), never from a copy here.
#pragma once

namespace bw {

inline constexpr const char* ProgramVersionText = BW_VERSION_TEXT;

}  // namespace bw
