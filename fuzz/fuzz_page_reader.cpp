// Fuzz target of the component-stream reader (fuzz/): any input is read or refused
// with EStreamError, and whatever is read writes and reads back equal. Built as a
// libFuzzer target with clang, or as a replay program that runs files and folders.
#include "platform/vcl/stream/component_stream.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    StreamRecord record;
    try {
        record = readComponentStream(bytes, QStringLiteral("fuzz.tpp"));
    } catch (const EStreamError&) {
        return 0;
    }
    // A tree the reader accepted must be one the writer can store and read back.
    const StreamRecord again
        = readComponentStream(writeComponentStream(record), QStringLiteral("again.tpp"));
    if (!(again == record)) {
        std::fputs("read(write(read(input))) differs from read(input)\n", stderr);
        std::abort();
    }
    return 0;
}

#ifdef TAVRO_FUZZ_REPLAY
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

bool replayFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return false;
    }
    const QByteArray data = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.constData()),
                           std::size_t(data.size()));
    return true;
}

} // namespace

// Usage: fuzz_page_reader_replay FILE_OR_FOLDER...
int main(int argc, char** argv)
{
    int count = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                ok = replayFile(it.next()) && ok;
                ++count;
            }
        } else {
            ok = replayFile(path) && ok;
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return ok && count > 0 ? 0 : 1;
}
#endif
