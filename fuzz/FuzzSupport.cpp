// What the targets share in both builds: the scratch file, and in the fuzz build the start-up
// (an application object, so that the picture readers find their plugins).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <string>

#include "FuzzTarget.h"

namespace bw::fuzz {

QString ScratchFile(const std::uint8_t* data, std::size_t size, const char* extension) {
    // In memory where the system offers it: the fuzzer writes this file thousands of times.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/bwfuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/bwfuzz-XXXXXX"));
    const QString path = folder.path() + QStringLiteral("/input") + QLatin1String(extension);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

}  // namespace bw::fuzz

#ifndef BW_FUZZ_REPLAY
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    static QCoreApplication app(qtArgc, qtArgv);
    return 0;
}
#endif
