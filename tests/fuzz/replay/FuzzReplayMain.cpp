// Feeds every file of the given folders to a fuzz entry point, in name order,
// so the seeds and kept crashers run as a plain test without libFuzzer.
// Fails when a folder is missing or holds no file.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>...\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const QString folder = QFile::decodeName(argv[i]);
        const QFileInfoList files =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        if (!QFileInfo(folder).isDir() || files.isEmpty()) {
            std::fprintf(stderr, "%s: no inputs in %s\n", argv[0], argv[i]);
            ++failures;
            continue;
        }
        for (const QFileInfo& info : files) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "%s: cannot read %s\n", argv[0], qPrintable(info.filePath()));
                ++failures;
                continue;
            }
            const QByteArray bytes = file.readAll();
            // An allocation of exactly the input's size, so that a sanitizer
            // sees a read past its end.
            const size_t size = size_t(bytes.size());
            std::unique_ptr<uint8_t[]> input(new uint8_t[size ? size : 1]);
            std::memcpy(input.get(), bytes.constData(), size);
            // Named before it runs, so a crash tells which input did it.
            std::printf("%s\n", qPrintable(info.fileName()));
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(input.get(), size);
        }
        std::printf("replayed %d inputs from %s\n", int(files.size()), argv[i]);
    }
    return failures == 0 ? 0 : 1;
}
