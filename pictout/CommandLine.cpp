/*
 * Turns the converter's argument list into a ConvertRequest by walking it in one fixed order:
 * input path, kind switch, an optional --jqQ after -j, then --o and the output path, and for -w
 * the --cN count and an optional --g. Blank arguments are dropped first. Switches are compared
 * after trimming spaces and tabs, while paths are kept exactly as given. Any argument left over
 * makes the whole line invalid.
 */
#include "pictout/CommandLine.h"

#include <algorithm>
#include <charconv>

#include "pictout/Quantize.h"

namespace bw {

const char* const PictOutUsage =
    "usage: pictout IN.bmp -g --o OUT.gif\n"
    "       pictout IN.bmp -j [--jqQ] --o OUT.jpg\n"
    "       pictout IN.bmp -w --o OUT.bmp --cN [--g]\n"
    "\n"
    "Reads the 24- or 32-bit BMP picture IN.bmp and writes OUT, the same size:\n"
    "  -g     a GIF; a picture of more than 256 colours is first reduced to 256\n"
    "  -j     a JPEG of quality Q, 1 to 100 (default 90; other values are clamped)\n"
    "  -w     a 24-bit BMP with at most N colours, N from 1 to 256, without dithering.\n"
    "         Pixels of the background marker colour (red 255, green 254, blue 255)\n"
    "         stay as they are and are not counted among the N.\n"
    "  --g    with -w: N grey shades (R = G = B) of the luma 0.299 R + 0.587 G + 0.114 B,\n"
    "         chosen for the least squared error over the picture's grey values\n"
    "\n"
    "Every switch and path is one argument, in the order shown; empty arguments are\n"
    "ignored. On failure nothing is written; the exit status is 2 for a wrong command\n"
    "line and 1 for any other failure.\n";

namespace {

bool IsBlank(const std::string& s) {
    // Also true for an empty string, since all_of over nothing holds, so empty arguments are
    // dropped too.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Switches may come with stray spaces around them (paths never lose theirs).
std::string Trimmed(const std::string& s) {
    // For example, "  -g\t" gives "-g", and an all-blank string gives an empty one.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A decimal number after a prefix such as "--c"; `tooLarge` when the digits overflow an int.
bool NumberAfter(const std::string& arg, const std::string& prefix, int& value, bool& tooLarge) {
    tooLarge = false;
    // The prefix alone fails: "--c" has no digits after it.
    if (arg.size() <= prefix.size() || arg.compare(0, prefix.size(), prefix) != 0) return false;
    const char* first = arg.data() + prefix.size();
    const char* last = arg.data() + arg.size();
    // Only digits may follow, so signs, spaces and "--c1x" are refused.
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return false;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Out of range leaves value unset but still counts as a number, so the caller can tell "too
    // large" from "not a number". For example, "--jq99999999999" becomes quality 100, while
    // "--c99999999999" is refused.
    if (ec == std::errc::result_out_of_range) tooLarge = true;
    return ec == std::errc{} || tooLarge;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& rawArgs, ConvertRequest& request, std::string& error) {
    std::vector<std::string> args;
    for (const std::string& a : rawArgs)
        if (!IsBlank(a)) args.push_back(a);

    // The request is reset first, so the fields that no switch sets keep their defaults.
    request = ConvertRequest{};
    std::size_t at = 0;
    // Each call consumes one argument and yields null once the list is used up.
    auto next = [&]() -> const std::string* { return at < args.size() ? &args[at++] : nullptr; };

    const std::string* input = next();
    if (!input) {
        error = "no input picture given";
        return false;
    }
    request.input = *input;

    const std::string* kindArg = next();
    const std::string kind = kindArg ? Trimmed(*kindArg) : std::string();
    if (kind == "-g") {
        request.kind = OutputKind::Gif;
    } else if (kind == "-j") {
        request.kind = OutputKind::Jpeg;
    } else if (kind == "-w") {
        request.kind = OutputKind::ReducedBmp;
    } else {
        // The message quotes the argument untrimmed, as the user typed it.
        error = kindArg ? "unknown switch '" + *kindArg + "' (expected -g, -j or -w)" : "no output kind given";
        return false;
    }

    const std::string* arg = next();
    // --jq is looked for only after -j. If it is absent, arg is already the candidate for --o. For
    // example, "--jq0" gives quality 1 and "--jq250" gives 100.
    if (request.kind == OutputKind::Jpeg && arg) {
        int quality = 0;
        bool tooLarge = false;
        if (NumberAfter(Trimmed(*arg), "--jq", quality, tooLarge)) {
            request.jpegQuality = tooLarge ? 100 : std::clamp(quality, 1, 100);
            arg = next();
        }
    }
    // After -g or -w, the third argument must be --o.
    if (!arg || Trimmed(*arg) != "--o") {
        error = arg ? "unexpected argument '" + *arg + "' (expected --o)" : "no --o given";
        return false;
    }
    const std::string* output = next();
    if (!output) {
        error = "no output path after --o";
        return false;
    }
    request.output = *output;

    if (request.kind == OutputKind::ReducedBmp) {
        arg = next();
        int colours = 0;
        bool tooLarge = false;
        // The count is required after the output path for -w.
        if (!arg || !NumberAfter(Trimmed(*arg), "--c", colours, tooLarge)) {
            error = arg ? "unexpected argument '" + *arg + "' (expected --cN)" : "no --cN given";
            return false;
        }
        // Too-large digits are refused here rather than clamped as the JPEG quality is.
        if (tooLarge || colours < MinReducedColours || colours > MaxReducedColours) {
            error = "the colour count must be from " + std::to_string(MinReducedColours) + " to " +
                    std::to_string(MaxReducedColours);
            return false;
        }
        request.colours = colours;
        // --g is optional and is consumed only when present.
        if (at < args.size() && Trimmed(args[at]) == "--g") {
            request.grey = true;
            ++at;
        }
    }
    // Anything left over fails, including --g after -g or -j.
    if (at < args.size()) {
        error = "unexpected argument '" + args[at] + "'";
        return false;
    }
    return true;
}

}  // namespace bw
