// Subcommands of picture preparation: effects, rotations, mirrors and background removal. Each
// loads the picture, runs the Work operation the windows' menus run, and writes OUT.bmp.
#include <QFile>

#include "bwpic/Command.h"
#include "image/BmpFile.h"
#include "model/picture/PictureFiles.h"
#include "model/work/Operations.h"

namespace bw::cli {

namespace {

// Pairs a command-line name with the effect it runs. Names are compared exactly, so "Sepia" does
// not match "sepia".
struct EffectName {
    const char* name;
    PictureEffect effect;
};

// This order is the order EffectList shows in the usage error. The names are all distinct, so the
// first match is the only match.
constexpr EffectName EffectNames[] = {
    {"filter", PictureEffect::Filter},
    {"sharpen", PictureEffect::Sharpen},
    {"add-black-contours", PictureEffect::AddBlackContours},
    {"only-black-contours", PictureEffect::OnlyBlackContours},
    {"add-contours", PictureEffect::AddContours},
    {"only-contours", PictureEffect::OnlyContours},
    {"red", PictureEffect::Red},
    {"blue", PictureEffect::Blue},
    {"sepia", PictureEffect::Sepia},
    {"gold", PictureEffect::Gold},
    {"pink", PictureEffect::Pink},
    {"brown", PictureEffect::Brown},
    {"contrast+", PictureEffect::ContrastUp},
    {"contrast-", PictureEffect::ContrastDown},
    {"brightness+", PictureEffect::BrightnessUp},
    {"brightness-", PictureEffect::BrightnessDown},
};

// Builds text such as "filter, sharpen, add-black-contours, ..." for the error about an unknown
// NAME.
QString EffectList() {
    QStringList names;
    for (const EffectName& e : EffectNames) names << QLatin1String(e.name);
    return names.join(QStringLiteral(", "));
}

// The picture IN into a work of its own (no steps), the operation, OUT.bmp; nothing is written
// when a step fails.
int Run(const QString& in, const QString& out, const std::function<OpResult(Work&)>& operation) {
    // A fresh Work is used for each run, so the operation sees only the loaded picture and no
    // earlier steps.
    Work work;
    // LoadInput returns a non-zero exit status on failure, and that status is returned unchanged.
    if (const int code = LoadInput(in, work.picture)) return code;
    const OpResult result = operation(work);
    // The check comes before the write, so a failed operation leaves OUT untouched.
    if (!result.Ok()) return Fail(QStringLiteral("%1: %2").arg(in, result.error));
    std::string error;
    // QFile::encodeName turns the name into the local 8-bit file-name encoding before it becomes a
    // std::filesystem path.
    if (!WriteBmpFile(std::filesystem::path(QFile::encodeName(out).toStdString()), work.picture, error))
        return Fail(QStringLiteral("%1: %2").arg(out, QString::fromStdString(error)));
    return 0;
}

// Whole numbers separated by commas; false when one is not a whole number.
bool ParseCoordinates(const QString& text, std::vector<int>& values) {
    // values holds only this text's numbers. On failure it keeps those parsed before the bad part.
    values.clear();
    // Empty parts, as in "1,,2" or a trailing comma, fail because toInt of an empty string sets ok
    // to false.
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        // Spaces around a number are dropped, so "10, 20" parses like "10,20".
        const int v = part.trimmed().toInt(&ok);
        if (!ok) return false;
        values.push_back(v);
    }
    return true;
}

}  // namespace

int RunEffect(Context& c) {
    if (c.args.size() != 3) return UsageError(QStringLiteral("effect needs NAME IN OUT.bmp"));
    // The lambda captures e by reference. This holds because Run calls the lambda before it
    // returns.
    for (const EffectName& e : EffectNames)
        if (c.args[0] == QLatin1String(e.name))
            return Run(c.args[1], c.args[2], [&](Work& w) { return ApplyEffect(w, e.effect); });
    return UsageError(QStringLiteral("NAME must be one of %1, not \"%2\"").arg(EffectList(), c.args[0]));
}

int RunRotate(Context& c) {
    if (c.args.size() != 3) return UsageError(QStringLiteral("rotate needs TURN IN OUT.bmp"));
    const QString& turn = c.args[0];
    // Quarter turns need no fill for uncovered areas, so --grey is ignored for them.
    if (turn == QLatin1String("cw") || turn == QLatin1String("ccw")) {
        const Turn t = turn == QLatin1String("cw") ? Turn::Clockwise : Turn::CounterClockwise;
        return Run(c.args[1], c.args[2], [&](Work& w) { return RotateQuarter(w, t); });
    }
    bool ok = false;
    const int degrees = turn.toInt(&ok);
    // "45" and "-90" pass. "0", "91" and "cw2" are refused.
    if (!ok || degrees < -90 || degrees > 90 || degrees == 0)
        return UsageError(
            QStringLiteral("TURN must be cw, ccw or a whole angle -90..90 other than 0, not \"%1\"").arg(turn));
    // With --grey, the areas the turn leaves uncovered use RemovedFill::Grey instead of
    // RemovedFill::Fabric.
    const RemovedFill corners = c.HasOption(QStringLiteral("--grey")) ? RemovedFill::Grey : RemovedFill::Fabric;
    return Run(c.args[1], c.args[2], [&](Work& w) { return RotateByAngle(w, degrees, corners); });
}

int RunMirror(Context& c) {
    if (c.args.size() != 3) return UsageError(QStringLiteral("mirror needs horizontal|vertical IN OUT.bmp"));
    const QString& axis = c.args[0];
    if (axis != QLatin1String("horizontal") && axis != QLatin1String("vertical"))
        return UsageError(QStringLiteral("mirror takes horizontal or vertical, not \"%1\"").arg(axis));
    // The check above leaves only these two words, so anything other than "vertical" means
    // horizontal here.
    const bool vertical = axis == QLatin1String("vertical");
    return Run(c.args[1], c.args[2], [&](Work& w) { return MirrorPicture(w, vertical); });
}

int RunBackground(Context& c) {
    if (c.args.size() != 5) return UsageError(QStringLiteral("background needs MODE SHAPE COORDS IN OUT.bmp"));
    const QString& modeName = c.args[0];
    // The default mode stands for "crop"; only "outside" and "inside" change it.
    BackgroundMode mode = BackgroundMode::OutsideAndCrop;
    if (modeName == QLatin1String("outside")) mode = BackgroundMode::Outside;
    else if (modeName == QLatin1String("inside")) mode = BackgroundMode::Inside;
    else if (modeName != QLatin1String("crop"))
        return UsageError(QStringLiteral("MODE must be crop, outside or inside, not \"%1\"").arg(modeName));
    const QString& shape = c.args[1];
    std::vector<int> v;
    // The numbers are parsed before SHAPE is checked. Bad numbers are therefore reported even when
    // the shape name is also wrong.
    if (!ParseCoordinates(c.args[2], v))
        return UsageError(
            QStringLiteral("COORDS must be whole numbers separated by commas, not \"%1\"").arg(c.args[2]));
    Region area;
    if (shape == QLatin1String("rect") || shape == QLatin1String("ellipse")) {
        if (v.size() != 4) return UsageError(QStringLiteral("%1 takes COORDS x1,y1,x2,y2").arg(shape));
        // A rectangle given by two corners becomes a four-point polygon. For example, 10,20,50,80
        // gives (10,20), (50,20), (50,80), (10,80).
        area = shape == QLatin1String("ellipse")
                   ? Region::Ellipse({v[0], v[1]}, {v[2], v[3]})
                   : Region::Polygon({{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}});
    } else if (shape == QLatin1String("polygon")) {
        // An even count of at least six is needed. For example, 7 numbers are refused and 6 give
        // three points.
        if (v.size() < 6 || v.size() % 2 != 0)
            return UsageError(QStringLiteral("polygon takes COORDS x1,y1,x2,y2,x3,y3,... (three points or more)"));
        std::vector<RegionPoint> points;
        // Consecutive numbers pair up as x,y: v[0],v[1] is the first point, v[2],v[3] the second,
        // and so on.
        for (std::size_t i = 0; i < v.size(); i += 2) points.push_back({v[i], v[i + 1]});
        area = Region::Polygon(std::move(points));
    } else {
        return UsageError(QStringLiteral("SHAPE must be rect, ellipse or polygon, not \"%1\"").arg(shape));
    }
    const RemovedFill fill = c.HasOption(QStringLiteral("--grey")) ? RemovedFill::Grey : RemovedFill::Fabric;
    // area, mode and fill are captured by reference; they stay alive until Run has called the
    // lambda.
    return Run(c.args[3], c.args[4], [&](Work& w) { return RemoveBackground(w, area, mode, fill); });
}

}  // namespace bw::cli
