// Opens one picture file once, in a process of its own, and prints what that
// took: the growth of the peak resident memory over what the process held
// before, and the CPU time (every thread's) and real time of the one call.
// The picture benchmark starts it for each figure, our side and plain Qt's
// in turn, so that no figure inherits another's memory.
//
//     picture_once ours|plain FILE
//
// prints "peak_bytes cpu_seconds real_seconds kept_width kept_height" (0 0
// for a file that gives no picture). Plain Qt reads without limits, as
// PlainPictures says: Qt's own limit on the image a decoder allocates (128
// MiB by default) is lifted, so that both sides decode what ours admits.
#include "PlainPictures.h"
#include "platform/FolderItem.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>

namespace {

std::int64_t statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size())) * 1024;
    }
    return -1;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Every image plugin loaded and each decoder run once on a small picture,
// so that neither side is charged for what the process sets up once.
void warmUp() {
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::gray);
    for (const char* format : {"jpeg", "png", "bmp", "ppm", "ico"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(small);
        const QImage reduced = QImage::fromData(bytes, format)
                                   .scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Q_UNUSED(reduced);
    }
    QImageReader::supportedImageFormats();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "plain") != 0)) {
        std::fprintf(stderr, "usage: picture_once ours|plain FILE\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    const bool ours = std::strcmp(argv[1], "ours") == 0;
    if (!ours)
        QImageReader::setAllocationLimit(0);
    const QString path = QString::fromLocal8Bit(argv[2]);
    warmUp();
    // The peak starts afresh from what is resident now.
    malloc_trim(0);
    {
        std::ofstream clearRefs("/proc/self/clear_refs");
        clearRefs << "5";
    }
    const std::int64_t before = statusBytes("VmRSS");
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    QSize kept;
    if (ours) {
        if (const platform::PictureRef picture = platform::FolderItem(path).OpenAsPicture())
            kept = picture->image().size();
    } else {
        kept = PlainPictures::read(path).size();
    }
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuBefore;
    const std::int64_t peak = statusBytes("VmHWM") - before;
    std::printf("%lld %.6f %.6f %d %d\n", static_cast<long long>(peak), cpu, real, kept.width(),
                kept.height());
    return 0;
}
