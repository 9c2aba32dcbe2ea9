// Opening one picture file: FolderItem::OpenAsPicture (limits, marker walk,
// decode at the kept size) against plain QImageReader decoding the same file
// at the same size, with the same orientation handling and no limits. The
// files are the shipped pictures and ordinary photos (where the two should
// cost the same), hostile JPEGs that the limits refuse (where ours costs
// only the walk), and the costliest JPEGs of two kinds that the decoder-step
// budget still lets through: how long a hostile file within every limit can
// keep the decoder busy.
//
// PicturePeak/<file>: one opening of a file in a process of its own
// (picture_once), ours and plain Qt's in turn, timed by the CPU time of that
// one call (every thread's) and measured by the growth of the process's
// peak resident memory. The files: those that once took gigabytes or
// seconds, and for each kind of picture the costliest file the limits still
// admit, found by trying larger ones until the limits refuse: flat pictures
// where memory is the bound (the pixels cost the same whatever they show),
// noise at quality 100 where a JPEG's decoding time is.
#include "PlainPictures.h"
#include "platform/FolderItem.h"
#include "platform/picturefile/Limits.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

QTemporaryDir& folder() {
    static auto* dir = new QTemporaryDir;
    return *dir;
}

QString shipped(const char* name) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/") +
           QLatin1String(name) + QStringLiteral(".jpg");
}

const char* const kShipped[] = {"isyuto", "girudesu", "garahad", "kurea",  "zarumek",   "rudora",
                                "adon",   "boinsan",  "ririsu",  "kisaku", "kihatiroo", "saki"};

QByteArray photo(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), (x * y) % 253);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

QString written(const std::string& name, const QByteArray& bytes) {
    const QString path = QDir(folder().path()).filePath(QString::fromStdString(name) + ".jpg");
    writeFile(path, bytes);
    return path;
}

bool accepted(const QString& path) {
    return platform::FolderItem(path).OpenAsPicture() != nullptr;
}

// The file of `make(n)` with the largest n in [low, high] that the limits
// accept, or nothing when none is (accepted(make(n)) falls as n grows).
QString costliestAccepted(const std::string& name, int low, int high,
                          const std::function<QByteArray(int)>& make) {
    const QString path = QDir(folder().path()).filePath(QString::fromStdString(name) + ".jpg");
    if (writeFile(path, make(low)); !accepted(path))
        return {};
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        writeFile(path, make(mid));
        if (accepted(path))
            low = mid;
        else
            high = mid - 1;
    }
    writeFile(path, make(low));
    std::printf("%s: %d scans\n", name.c_str(), low);
    return path;
}

// Every file kind by name, made once.
const std::map<std::string, std::vector<QString>>& files() {
    static const auto* kinds = [] {
        auto* k = new std::map<std::string, std::vector<QString>>;
        for (const char* name : kShipped)
            (*k)["ShippedTwelve"].push_back(shipped(name));
        (*k)["Photo12MP"] = {written("photo12", photo(QSize(4000, 3000)))};
        (*k)["Progressive50MP444"] = {written(
            "progressive50",
            builtJpeg({QSize(8192, 6144), 3, JpegCoding::Huffman, true, standardProgression()}))};
        (*k)["ArithmeticBomb1MP256Scans"] = {
            written("bomb", arithmeticRefinementBomb(QSize(1024, 1024),
                                                     platform::picturefile::kMaxJpegScans))};
        (*k)["CostliestArithmeticRefinements1MP"] = {
            costliestAccepted("arithmetic", 4, platform::picturefile::kMaxJpegScans, [](int n) {
                return arithmeticRefinementBomb(QSize(1024, 1024), n);
            })};
        (*k)["CostliestHuffmanRefinements4MP"] = {
            costliestAccepted("huffman", 10, platform::picturefile::kMaxJpegScans, [](int n) {
                JpegLayout layout{QSize(2048, 2048), 3, JpegCoding::Huffman, true,
                                  standardProgression()};
                while (std::ssize(layout.scans) < n)
                    layout.scans.push_back({{1 + int(layout.scans.size() % 3)}, 1, 63, 1, 0});
                return builtJpeg(layout);
            })};
        return k;
    }();
    return *kinds;
}

// Where ours keeps a file, both sides must end with a picture of the same
// size and orientation for the pair to time the same work.
void checkSameSize(benchmark::State& state, const std::vector<QString>& paths) {
    for (const QString& path : paths) {
        const platform::PictureRef ours = platform::FolderItem(path).OpenAsPicture();
        const QSize plain = PlainPictures::read(path).size();
        if (ours && ours->image().size() != plain) {
            state.SkipWithError(QStringLiteral("%1: ours %2x%3, plain Qt %4x%5")
                                    .arg(path)
                                    .arg(ours->Width())
                                    .arg(ours->Height())
                                    .arg(plain.width())
                                    .arg(plain.height())
                                    .toStdString()
                                    .c_str());
            return;
        }
    }
}

void openOurs(benchmark::State& state, const std::string& kind) {
    const std::vector<QString>& paths = files().at(kind);
    for (auto _ : state) {
        for (const QString& path : paths)
            benchmark::DoNotOptimize(platform::FolderItem(path).OpenAsPicture());
    }
    checkSameSize(state, paths);
}

// What an image viewer does to show the file at the same size, as the plain
// window reads its pictures.
void openPlain(benchmark::State& state, const std::string& kind) {
    const std::vector<QString>& paths = files().at(kind);
    for (auto _ : state) {
        for (const QString& path : paths)
            benchmark::DoNotOptimize(PlainPictures::read(path));
    }
}

// ---- peak memory and CPU time, one opening per process -----------------------

QString folderPath(const std::string& name) {
    return QDir(folder().path()).filePath(QString::fromStdString(name));
}

// The largest side in [low, high] (in steps of `step`) whose square picture
// `make` builds and the limits accept, its file left at `path`; 0 when none
// is. Acceptance falls as the side grows.
int largestAccepted(const QString& path, int low, int high, int step,
                    const std::function<QByteArray(int side)>& make) {
    auto accepts = [&](int side) {
        const QByteArray bytes = make(side);
        if (bytes.isEmpty() || bytes.size() > platform::picturefile::kMaxFileBytes)
            return false;
        writeFile(path, bytes);
        return accepted(path);
    };
    if (accepts(high))
        return high;
    if (!accepts(low))
        return 0;
    while (high - low > step) {
        const int mid = low + (high - low) / 2;
        if (accepts(mid))
            low = mid;
        else
            high = mid;
    }
    accepts(low);
    return low;
}

// Noise at quality 100 coded by cjpeg (libjpeg-turbo-progs) with these
// options: a picture of the densest detail its size allows.
QByteArray cjpegNoise(int side, bool grey, const QStringList& options) {
    const QString source = folderPath(grey ? "noise.pgm" : "noise.ppm");
    {
        QByteArray pnm = QByteArray(grey ? "P5\n" : "P6\n") + QByteArray::number(side) + " " +
                         QByteArray::number(side) + "\n255\n";
        const qsizetype header = pnm.size();
        pnm.resize(header + qsizetype{side} * side * (grey ? 1 : 3));
        std::mt19937 random(side);
        for (qsizetype i = header; i < pnm.size(); ++i)
            pnm[i] = static_cast<char>(random() >> 24);
        writeFile(source, pnm);
    }
    QProcess cjpeg;
    QStringList arguments{QStringLiteral("-quality"), QStringLiteral("100")};
    if (!grey)
        arguments << QStringLiteral("-sample") << QStringLiteral("1x1");
    cjpeg.start(QStringLiteral("cjpeg"), arguments + options + QStringList{source});
    if (!cjpeg.waitForFinished(120000) || cjpeg.exitCode() != 0) {
        std::fprintf(stderr, "cjpeg failed (install libjpeg-turbo-progs)\n");
        return {};
    }
    return cjpeg.readAllStandardOutput();
}

struct PeakFile {
    std::string kind;
    QString path;
    std::string about; // printed once, as the table's note
};

// The files of the peak table, made once, on the first figure that needs
// them (finding the costliest admitted files takes a few minutes).
const std::vector<PeakFile>& peakFiles() {
    static const auto* files = [] {
        auto* f = new std::vector<PeakFile>;
        auto fixed = [&](const std::string& kind, const QByteArray& bytes,
                         const std::string& about) {
            const QString path = folderPath(kind);
            writeFile(path, bytes);
            f->push_back({kind, path, about + ", " + std::to_string(bytes.size()) + " bytes"});
        };
        auto costliest = [&](const std::string& kind, int low, int high, int step,
                             const std::function<QByteArray(int)>& make) {
            const QString path = folderPath(kind);
            const int side = largestAccepted(path, low, high, step, make);
            if (side == 0) {
                std::fprintf(stderr, "%s: no size admitted\n", kind.c_str());
                return;
            }
            f->push_back({kind, path,
                          "costliest admitted: " + std::to_string(side) + " x " +
                              std::to_string(side) + ", " + std::to_string(QFileInfo(path).size()) +
                              " bytes"});
        };
        const QSize icon(256, 256);
        fixed("IconPngWith100CompressedTexts",
              icoHolding(withCompressedTexts(flatPng({icon}), 100, 7'700'000), icon),
              "ICO of one 256 x 256 PNG with 100 zTXt chunks of 7.7 MB text");
        fixed("Png16BitRgba7000", flatPng({QSize(7000, 7000), 16, 6}), "16-bit RGBA PNG");
        fixed("PngInterlaced10000", flatPng({QSize(10000, 10000), 8, 6, true}),
              "interlaced 8-bit RGBA PNG");
        fixed("BmpRle8x10000", flatRle8Bmp(QSize(10000, 10000)), "RLE8 BMP");
        fixed("ArithmeticProgressiveDense3300",
              cjpegNoise(3300, false, {"-arithmetic", "-progressive"}),
              "noise, full colour, arithmetic-coded, progressive, quality 100");

        // Memory bounds: flat pictures, sides to the pixel's 1/100.
        auto png = [](int depth, int colour, bool interlaced = false) {
            return [=](int side) {
                return flatPng({QSize(side, side), depth, colour, interlaced});
            };
        };
        costliest("Png8BitRgba", 1000, 10000, 16, png(8, 6));
        costliest("Png8BitRgbaInterlaced", 1000, 10000, 16, png(8, 6, true));
        costliest("Png16BitRgba", 1000, 10000, 16, png(16, 6));
        costliest("Png16BitGrey", 1000, 10000, 16, png(16, 0));
        costliest("Png8BitGrey", 1000, 10000, 16, png(8, 0));
        costliest("PngPalette", 1000, 10000, 16, png(8, 3));
        costliest("Png1BitGrey", 1000, 10000, 16, png(1, 0));
        costliest("Gif", 1000, 10000, 16, [](int side) { return flatGif(QSize(side, side)); });
        costliest("BmpRle8", 1000, 10000, 16,
                  [](int side) { return flatRle8Bmp(QSize(side, side)); });
        costliest("Pbm", 1000, 10000, 16, [](int side) { return flatPnm('4', QSize(side, side)); });
        costliest("Pgm", 1000, 10000, 16, [](int side) { return flatPnm('5', QSize(side, side)); });
        costliest("Pgm16Bit", 1000, 10000, 16,
                  [](int side) { return flatPnm('5', QSize(side, side), 65535); });
        costliest("Ppm", 1000, 10000, 16, [](int side) { return flatPnm('6', QSize(side, side)); });
        costliest("Ppm16Bit", 1000, 10000, 16,
                  [](int side) { return flatPnm('6', QSize(side, side), 65535); });
        costliest("IconPng16BitRgba", 1000, 10000, 16, [](int side) {
            return icoHolding(flatPng({QSize(side, side), 16, 6}), QSize(256, 256));
        });
        costliest("JpegProgressiveFullColourNoData", 1000, 10000, 16, [](int side) {
            return builtJpeg(
                {QSize(side, side), 3, JpegCoding::Huffman, true, standardProgression()});
        });

        // Time bounds: the densest JPEGs of each coding and kind.
        struct Dense {
            const char* kind;
            bool grey;
            QStringList options;
        };
        const Dense dense[] = {
            {"JpegDenseHuffmanBaselineColour", false, {}},
            {"JpegDenseHuffmanProgressiveColour", false, {"-progressive"}},
            {"JpegDenseHuffmanBaselineGrey", true, {}},
            {"JpegDenseHuffmanProgressiveGrey", true, {"-progressive"}},
            {"JpegDenseArithmeticBaselineColour", false, {"-arithmetic"}},
            {"JpegDenseArithmeticProgressiveColour", false, {"-arithmetic", "-progressive"}},
            {"JpegDenseArithmeticBaselineGrey", true, {"-arithmetic"}},
            {"JpegDenseArithmeticProgressiveGrey", true, {"-arithmetic", "-progressive"}},
        };
        for (const Dense& d : dense) {
            costliest(d.kind, 256, 10000, 16,
                      [d](int side) { return cjpegNoise(side, d.grey, d.options); });
        }
        for (const PeakFile& file : *f)
            std::printf("PicturePeak/%s: %s\n", file.kind.c_str(), file.about.c_str());
        std::fflush(stdout);
        return f;
    }();
    return *files;
}

const char* const kPeakKinds[] = {
    "IconPngWith100CompressedTexts",
    "Png16BitRgba7000",
    "PngInterlaced10000",
    "BmpRle8x10000",
    "ArithmeticProgressiveDense3300",
    "Png8BitRgba",
    "Png8BitRgbaInterlaced",
    "Png16BitRgba",
    "Png16BitGrey",
    "Png8BitGrey",
    "PngPalette",
    "Png1BitGrey",
    "Gif",
    "BmpRle8",
    "Pbm",
    "Pgm",
    "Pgm16Bit",
    "Ppm",
    "Ppm16Bit",
    "IconPng16BitRgba",
    "JpegProgressiveFullColourNoData",
    "JpegDenseHuffmanBaselineColour",
    "JpegDenseHuffmanProgressiveColour",
    "JpegDenseHuffmanBaselineGrey",
    "JpegDenseHuffmanProgressiveGrey",
    "JpegDenseArithmeticBaselineColour",
    "JpegDenseArithmeticProgressiveColour",
    "JpegDenseArithmeticBaselineGrey",
    "JpegDenseArithmeticProgressiveGrey",
};

// One opening of the file by picture_once, beside this program.
void openOnce(benchmark::State& state, const std::string& kind, const char* side) {
    QString path;
    for (const PeakFile& file : peakFiles()) {
        if (file.kind == kind)
            path = file.path;
    }
    if (path.isEmpty()) {
        state.SkipWithError("no such file was made");
        return;
    }
    const QString once = QCoreApplication::applicationDirPath() + QStringLiteral("/picture_once");
    for (auto _ : state) {
        QProcess process;
        process.start(once, {QLatin1String(side), path});
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("picture_once failed");
            return;
        }
        const QList<QByteArray> figures = process.readAllStandardOutput().simplified().split(' ');
        if (figures.size() != 5) {
            state.SkipWithError("picture_once printed no figures");
            return;
        }
        state.SetIterationTime(figures[1].toDouble());
        state.counters["peak_MiB"] = figures[0].toDouble() / (1024 * 1024);
        state.counters["real_ms"] = figures[2].toDouble() * 1000;
        state.counters["shown"] = figures[3].toInt() > 0 ? 1 : 0;
    }
}

void registerPeaks() {
    for (const char* kind : kPeakKinds) {
        const std::string name = std::string("PicturePeak/") + kind;
        benchmark::RegisterBenchmark((name + "/platform").c_str(), openOnce, std::string(kind),
                                     "ours")
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/plainQt").c_str(), openOnce, std::string(kind),
                                     "plain")
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

void registerAll() {
    for (const char* kind :
         {"ShippedTwelve", "Photo12MP", "Progressive50MP444", "ArithmeticBomb1MP256Scans",
          "CostliestArithmeticRefinements1MP", "CostliestHuffmanRefinements4MP"}) {
        const std::string name = std::string("OpenPicture/") + kind;
        benchmark::RegisterBenchmark((name + "/platform").c_str(), openOurs, kind)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/plainQt").c_str(), openPlain, kind)
            ->Unit(benchmark::kMillisecond);
    }
}

const int kRegistered = (registerAll(), registerPeaks(), 0);

} // namespace
