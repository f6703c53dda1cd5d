// Prints the file type the shared MIME database gives each file named on the command line,
// one a line, as a desktop's file manager would see it.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QMimeDatabase types;
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n", qPrintable(types.mimeTypeForFile(QString::fromLocal8Bit(argv[i])).name()));
    return 0;
}
