// The image converter program: converts a BMP picture to GIF or JPEG, or reduces its colours,
// as its command line asks. Plain C++ over the picture code, so it starts fast.
#include <cstdio>
#include <string>
#include <vector>

#include "image/BmpFile.h"
#include "pictout/CommandLine.h"
#include "pictout/PictureEncoders.h"
#include "pictout/Quantize.h"

namespace {

// Prints the message after the program name on standard error and returns exit status 1, so a
// failed read, encode, reduction or write can be returned straight from main.
int Fail(const std::string& message) {
    std::fprintf(stderr, "pictout: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is printed only when it is the sole argument, with status 0; with other arguments
    // beside it, the parser sees it.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(bw::PictOutUsage, stdout);
        return 0;
    }
    bw::ConvertRequest request;
    std::string error;
    // A command-line error exits with status 2, giving the reason followed by the usage text.
    if (!bw::ParseCommandLine(args, request, error)) {
        std::fprintf(stderr, "pictout: %s\n\n%s", error.c_str(), bw::PictOutUsage);
        return 2;
    }

    bw::PixelBuffer picture;
    if (!bw::ReadBmpFile(request.input, picture, error)) return Fail(error);

    std::vector<std::uint8_t> bytes;
    switch (request.kind) {
        case bw::OutputKind::Gif:
            if (!bw::EncodeGif(picture, bytes, error)) return Fail(request.input + ": " + error);
            break;
        case bw::OutputKind::Jpeg:
            if (!bw::EncodeJpeg(picture, request.jpegQuality, bytes, error)) return Fail(request.input + ": " + error);
            break;
        case bw::OutputKind::ReducedBmp: {
            // With grey set, the colour count means grey shades made from the pixels' lumas.
            const bool reduced = request.grey ? bw::ReduceToGrey(picture, request.colours, error)
                                              : bw::ReduceColours(picture, request.colours, error);
            if (!reduced) return Fail(request.input + ": " + error);
            bytes = bw::EncodeBmp(picture);
            break;
        }
    }
    // The output file is written only after every step before it has succeeded.
    if (!bw::WriteFileAtomically(request.output, bytes, error)) return Fail(error);
    return 0;
}
