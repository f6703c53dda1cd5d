/*
 * Turns a picture source into its path marker, tells markers from real paths and derives a
 * project's pattern file name.
 */
#include "model/work/Work.h"

namespace bw {

QString PicturePathOf(PictureSource source) {
    return source == PictureSource::Clipboard ? QString(FromClipboardMarker) : QString(FromFileMarker);
}

bool IsRealPicturePath(const QString& path) {
    return !path.isEmpty() && path != FromFileMarker && path != FromClipboardMarker;
}

bool IsRealProjectPath(const QString& path) { return !path.isEmpty() && path != UnnamedProjectMarker; }

QString PatternPathFor(const QString& projectPath) {
    const qsizetype slash = projectPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = projectPath.lastIndexOf(QLatin1Char('.'));
    // Example: in "a.b/c" the dot comes before the slash, so the whole path is kept and gives
    // "a.b/c.uxs".
    return (dot > slash ? projectPath.left(dot) : projectPath) + QStringLiteral(".uxs");
}

}  // namespace bw
