/*
 * Computes an MD5 digest by reading the file in 64 KiB blocks into the hash and returns it as
 * upper-case hexadecimal. A progress callback is called only after at least 500 ms have passed
 * since the last call.
 */
#include "model/extras/FileDigest.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

namespace bw {

QString FileDigest(const QString& path, const std::function<void(int)>& percent) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 total = file.size();
    QCryptographicHash md5(QCryptographicHash::Md5);
    QElapsedTimer shown;
    shown.start();
    qint64 done = 0;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        // A read error gives up the partial hash and returns "".
        if (n < 0) return {};
        if (n == 0) break;
        md5.addData(QByteArrayView(block.constData(), n));
        done += n;
        if (percent && shown.elapsed() >= 500) {
            // An empty file reports 100, avoiding a division by zero; 3 MiB read of 12 MiB reports
            // 25.
            percent(total > 0 ? static_cast<int>(done * 100 / total) : 100);
            shown.restart();
        }
    }
    return QString::fromLatin1(md5.result().toHex()).toUpper();
}

}  // namespace bw
