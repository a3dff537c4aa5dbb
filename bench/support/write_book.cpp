// write_book FILE [SECTIONS]: writes the generated book that the benchmarks lay out, so
// that the tools (htmldump, htmlrender) and other engines can read the same document.
#include "bench/support/generated_book.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_book FILE [SECTIONS]\n");
        return 2;
    }
    const int sections = argc > 2 ? std::atoi(argv[2]) : 2500;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (sections <= 0 || !file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    file.write(GeneratedBook(sections).toUtf8());
    return 0;
}
