/*
 * Builds what version k of each saved file holds from k alone: the picture's size and bands, the
 * settings strings, the title and a work converted to DMC threads. The same k therefore always
 * gives the same content. VersionEnv loads the program folder's tables, English texts and DMC
 * palette once, for MakeVersionWork to use.
 */
#include "CrashSafety.h"

namespace bw::crashsafe {

PixelBuffer VersionPicture(int k, bool big) {
    // For example, k=10 gives a 63 x 40 picture, and big gives 300 x 200 for any k.
    const int w = big ? 300 : 60 + k % 7, h = big ? 200 : 40 + k % 5;
    PixelBuffer p(w, h);
    // Four colours in bands whose widths follow the version: few enough to convert.
    static const PixelColour colours[] = {0xFFFFFF, 0xC00000, 0x0040A0, 0x202020};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.pixels[std::size_t(y) * w + x] = colours[((x + k) / (2 + k % 3) + y / 9) % 4];
    return p;
}

Settings VersionSettings(int k) {
    Settings s;
    s.language = QStringLiteral("Version%1").arg(k);
    // For example, k=27 gives 227 copies of 'b'.
    s.defaultInfo[0] = QString(200 + k % 50, QLatin1Char('a' + k % 26));
    return s;
}

QString VersionTitle(int k) { return QStringLiteral("Version %1").arg(k); }

VersionEnv::VersionEnv(const QString& programFolder) {
    keys.Load(programFolder + QStringLiteral("/Tables"));
    english.LoadFile(programFolder + QStringLiteral("/Languages/English.lng"));
    LoadPalette(programFolder + QStringLiteral("/Palettes"), QStringLiteral("DMC"), dmc);
    // Built last, because it is made from the keys and texts loaded above.
    env = WorkEnvFor(programFolder, keys, english);
}

bool MakeVersionWork(int k, const VersionEnv& e, Work& work, QString& error) {
    const QString folder = work.folder;
    // Everything is reset except the folder, which is kept.
    work = Work{};
    work.folder = folder;
    ResetSteps(work.folder, work.stepCounter, work.info);
    TakeNewPicture(work, VersionPicture(k), PictureSource::File);
    if (CountForConversion(work) != Convertible::Yes) {
        error = QStringLiteral("version %1 cannot be converted").arg(k);
        return false;
    }
    // The palette code is set before ConvertColours is called.
    work.pattern.PaletteCode = QStringLiteral("DMC");
    ColourLookup lookup;
    if (!ConvertColours(work.pattern, e.dmc, lookup)) {
        error = QStringLiteral("no DMC palette");
        return false;
    }
    const OpResult converted = ConvertToThreads(work, e.env, std::move(lookup));
    if (!converted.Ok()) {
        error = converted.error;
        return false;
    }
    work.info.Title = VersionTitle(k);
    // Notes of 100 + k % 300 characters.
    work.info.Notes = QString(100 + k % 300, QLatin1Char('n'));
    return true;
}

}  // namespace bw::crashsafe
