// The command lines the image converter accepts, parsed from its argument list, and the usage
// text that describes them.
#pragma once

#include <string>
#include <vector>

namespace bw {

enum class OutputKind { Gif, Jpeg, ReducedBmp };

struct ConvertRequest {
    std::string input;
    std::string output;
    OutputKind kind = OutputKind::Gif;
    int jpegQuality = 90;  // 1..100
    int colours = 0;       // for ReducedBmp: MinReducedColours..MaxReducedColours
    bool grey = false;
};

// Parses the arguments after the program name. Returns false with a reason when they are no
// command line the converter accepts.
bool ParseCommandLine(const std::vector<std::string>& args, ConvertRequest& request, std::string& error);

extern const char* const PictOutUsage;

}  // namespace bw
