#include "editors/gif_writer.h"

#include <QHash>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace numora::editors {

namespace {

constexpr int kMaxColours = 256;

// A picture reduced to palette indices.
struct IndexedPicture {
    std::vector<GifByteType> pixels; // row after row
    std::vector<GifColorType> palette;
};

// Exact when the picture has at most 256 colours, else nothing.
bool indexExactly(const QImage &image, IndexedPicture &out)
{
    QHash<QRgb, GifByteType> indexOf;
    out.pixels.reserve(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = row[x] | 0xFF000000u;
            auto found = indexOf.constFind(colour);
            if (found == indexOf.constEnd()) {
                if (indexOf.size() == kMaxColours)
                    return false;
                found = indexOf.insert(colour, GifByteType(indexOf.size()));
                out.palette.push_back({GifByteType(qRed(colour)), GifByteType(qGreen(colour)),
                                       GifByteType(qBlue(colour))});
            }
            out.pixels.push_back(found.value());
        }
    }
    return true;
}

// Median cut (Heckbert) over colours cut to five bits a channel: the box of colours
// with the widest side is split at the pixel median of that side until there are 256
// boxes; each box's colour is its pixels' mean. Our own rather than giflib's, whose
// sort goes through a file-level variable, so that pictures can be reduced on several
// threads at once; the result depends on the picture alone.
constexpr int kChannelBits = 5;
constexpr int kChannelShift = 8 - kChannelBits;

struct CutColour {
    std::array<quint8, 3> channels; // five bits each
    quint32 key;                    // the three channels packed
    quint32 pixels;
};

struct ColourBox {
    size_t begin;
    size_t end;
    int axis = 0;  // its widest side
    int width = 0; // the length of that side
};

quint32 cutKey(QRgb colour)
{
    return quint32(qRed(colour) >> kChannelShift) << (2 * kChannelBits)
         | quint32(qGreen(colour) >> kChannelShift) << kChannelBits | quint32(qBlue(colour) >> kChannelShift);
}

ColourBox measuredBox(const std::vector<CutColour> &colours, size_t begin, size_t end)
{
    std::array<quint8, 3> low{0xFF, 0xFF, 0xFF};
    std::array<quint8, 3> high{};
    for (size_t at = begin; at < end; ++at) {
        for (size_t axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], colours[at].channels[axis]);
            high[axis] = std::max(high[axis], colours[at].channels[axis]);
        }
    }
    ColourBox box{begin, end};
    for (int axis = 0; axis < 3; ++axis) {
        const int width = high[size_t(axis)] - low[size_t(axis)];
        if (width > box.width) {
            box.width = width;
            box.axis = axis;
        }
    }
    return box;
}

// Splits `box` at the pixel median of its widest side; both halves keep a colour. A
// side has only 32 values, so counting them finds the median without sorting.
std::pair<ColourBox, ColourBox> splitBox(std::vector<CutColour> &colours, const ColourBox &box)
{
    const auto first = colours.begin() + qsizetype(box.begin);
    const auto last = colours.begin() + qsizetype(box.end);
    const size_t axis = size_t(box.axis);
    std::array<quint64, 1 << kChannelBits> pixelsAt{};
    int lowest = int(pixelsAt.size());
    quint64 total = 0;
    for (auto it = first; it != last; ++it) {
        pixelsAt[it->channels[axis]] += it->pixels;
        total += it->pixels;
        lowest = std::min(lowest, int(it->channels[axis]));
    }
    // The highest value still in the lower half; below the box's top, so the upper half
    // keeps at least one colour.
    int median = lowest;
    quint64 below = pixelsAt[size_t(lowest)];
    while (below * 2 < total && median + 1 < lowest + box.width) {
        ++median;
        below += pixelsAt[size_t(median)];
    }
    const auto middle =
        std::partition(first, last, [axis, median](const CutColour &colour) { return colour.channels[axis] <= median; });
    const size_t split = size_t(middle - colours.begin());
    return {measuredBox(colours, box.begin, split), measuredBox(colours, split, box.end)};
}

bool indexByMedianCut(const QImage &image, IndexedPicture &out)
{
    std::vector<quint32> pixelsOfKey(size_t(1) << (3 * kChannelBits), 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++pixelsOfKey[cutKey(row[x])];
    }
    std::vector<CutColour> colours;
    for (quint32 key = 0; key < pixelsOfKey.size(); ++key) {
        if (pixelsOfKey[key] == 0)
            continue;
        const quint8 mask = (1 << kChannelBits) - 1;
        colours.push_back({{quint8(key >> (2 * kChannelBits)), quint8((key >> kChannelBits) & mask), quint8(key & mask)},
                           key,
                           pixelsOfKey[key]});
    }
    if (colours.empty())
        return false;
    std::vector<ColourBox> boxes{measuredBox(colours, 0, colours.size())};
    while (boxes.size() < size_t(kMaxColours)) {
        const auto widest = std::max_element(boxes.begin(), boxes.end(), [](const ColourBox &a, const ColourBox &b) {
            return a.width < b.width;
        });
        if (widest->width == 0)
            break;
        const auto [low, high] = splitBox(colours, *widest);
        *widest = low;
        boxes.push_back(high);
    }
    std::vector<GifByteType> indexOfKey(pixelsOfKey.size(), 0);
    out.palette.clear();
    for (size_t index = 0; index < boxes.size(); ++index) {
        std::array<quint64, 3> sums{};
        quint64 pixels = 0;
        for (size_t at = boxes[index].begin; at < boxes[index].end; ++at) {
            const CutColour &colour = colours[at];
            for (size_t axis = 0; axis < 3; ++axis)
                sums[axis] += quint64(colour.channels[axis]) * colour.pixels;
            pixels += colour.pixels;
            indexOfKey[colour.key] = GifByteType(index);
        }
        // Five bits back to eight, the top bits repeated below so 31 becomes 255.
        const auto channel = [&](size_t axis) {
            const quint64 mean = (sums[axis] + pixels / 2) / pixels;
            return GifByteType((mean << kChannelShift) | (mean >> (2 * kChannelBits - 8)));
        };
        out.palette.push_back({channel(0), channel(1), channel(2)});
    }
    out.pixels.resize(size_t(image.width()) * size_t(image.height()));
    size_t at = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out.pixels[at++] = indexOfKey[cutKey(row[x])];
    }
    return true;
}

// GIF palettes come in powers of two, from 2 entries up.
int paletteBits(size_t colours)
{
    int bits = 1;
    while ((size_t(1) << bits) < colours)
        ++bits;
    return bits;
}

int appendToBuffer(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

struct MapDeleter {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

bool encode(const IndexedPicture &picture, int width, int height, QByteArray &out)
{
    const int bits = paletteBits(picture.palette.size());
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(1 << bits, nullptr));
    if (!map)
        return false;
    for (int i = 0; i < map->ColorCount; ++i)
        map->Colors[i] = size_t(i) < picture.palette.size() ? picture.palette[size_t(i)] : GifColorType{0, 0, 0};

    int error = 0;
    GifFileType *gif = EGifOpen(&out, appendToBuffer, &error);
    if (!gif)
        return false;
    bool written = EGifPutScreenDesc(gif, width, height, bits, 0, map.get()) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; written && y < height; ++y)
        written = EGifPutLine(gif, const_cast<GifByteType *>(&picture.pixels[size_t(y) * size_t(width)]), width)
            == GIF_OK;
    // Closing writes the trailer and frees the handle whatever happened before.
    return EGifCloseFile(gif, &error) == GIF_OK && written;
}

} // namespace

QByteArray writeGif(const QImage &image)
{
    constexpr int kLargestSide = 0xFFFF;
    if (image.isNull() || image.width() > kLargestSide || image.height() > kLargestSide)
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    IndexedPicture picture;
    if (!indexExactly(rgb, picture)) {
        picture = {};
        if (!indexByMedianCut(rgb, picture))
            return {};
    }
    QByteArray out;
    if (!encode(picture, rgb.width(), rgb.height(), out))
        return {};
    return out;
}

} // namespace numora::editors
