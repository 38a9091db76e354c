// Prints the MIME type a fresh process's MIME database gives a file name:
// the association tests ask it, since a process reads the database once.
#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n",
                    qPrintable(QMimeDatabase()
                                   .mimeTypeForFile(QString::fromLocal8Bit(argv[i]), QMimeDatabase::MatchExtension)
                                   .name()));
    return 0;
}
