// Opening one picture file: FolderItem::OpenAsPicture (limits, marker walk,
// decode at the kept size) against plain QImageReader decoding the same file
// at the same size, with the same orientation handling and no limits. The
// files are the shipped pictures and ordinary photos (where the two should
// cost the same), hostile JPEGs that the limits refuse (where ours costs
// only the walk), and the costliest JPEGs of two kinds that the decoder-step
// budget still lets through: how long a hostile file within every limit can
// keep the decoder busy.
#include "PlainPictures.h"
#include "platform/FolderItem.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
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
                                                     platform::FolderItem::kMaxJpegScans))};
        (*k)["CostliestArithmeticRefinements1MP"] = {
            costliestAccepted("arithmetic", 4, platform::FolderItem::kMaxJpegScans, [](int n) {
                return arithmeticRefinementBomb(QSize(1024, 1024), n);
            })};
        (*k)["CostliestHuffmanRefinements4MP"] = {
            costliestAccepted("huffman", 10, platform::FolderItem::kMaxJpegScans, [](int n) {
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

const int kRegistered = (registerAll(), 0);

} // namespace
