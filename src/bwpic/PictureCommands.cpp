// Subcommands over a picture file that write nothing: the colour count.
#include "bwpic/Command.h"
#include "model/convert/ColourCount.h"
#include "model/picture/PictureFiles.h"

namespace bw::cli {

int RunCount(Context& c) {
    if (c.args.size() != 1) return UsageError(QStringLiteral("count needs one picture: count IN"));
    PixelBuffer picture;
    if (const int code = LoadInput(c.args[0], picture)) return code;
    Print(QString::number(CountColours(picture)));
    return 0;
}

}  // namespace bw::cli
