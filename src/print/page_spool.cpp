#include "print/page_spool.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QBuffer>

#include <cstring>

// The spool file is a sequence of records, appended as pages end, in QDataStream's
// encoding of Qt 6.4 (big-endian, doubles in double precision). The offset of each page
// and length of each page record are kept in memory; nothing in the file points forward,
// so a page can be read before the document ends.
//
//   record  := kind:quint8 (1 picture, 2 page) body
//   picture := width:qint32 height:qint32 format:qint32 (QImage::Format, RGB32 or
//              ARGB32_Premultiplied) then height rows of width * 4 raw bytes
//   page    := sheet:QSizeF count:quint32 then count items, each tag:quint8 and
//     0 text:    text:QString family:QString points:double style:quint8 (1 bold,
//                2 italic, 4 underline, 8 strike-out) colour:QColor baseline:QPointF
//                clip:QRectF
//     1 line:    from:QPointF to:QPointF width:double
//     2 picture: offset of its picture record:qint64 target:QRectF
//     3 shade:   rect:QRectF colour:QColor
//
// Pictures are stored raw: a preview spools many pages fast and reads back a few.

namespace numora::print {

namespace {

enum RecordKind : quint8 { PictureRecord = 1, PageRecord = 2 };
enum ItemTag : quint8 { TextTag = 0, LineTag = 1, PictureTag = 2, ShadeTag = 3 };
enum StyleBit : quint8 { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

constexpr int kLargestSide = 1 << 15;
constexpr qint64 kLargestPicture = qint64(1) << 30;
constexpr qint64 kPictureHeaderBytes = 1 + 3 * 4;

void prepare(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_6_4);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

quint8 styleOf(const FontSpec &font)
{
    return quint8((font.bold ? Bold : 0) | (font.italic ? Italic : 0)
                  | (font.underline ? Underline : 0) | (font.strikeOut ? StrikeOut : 0));
}

QImage readPicture(QIODevice &file)
{
    QDataStream in(file.read(kPictureHeaderBytes));
    prepare(in);
    quint8 kind = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 format = 0;
    in >> kind >> width >> height >> format;
    const auto imageFormat = QImage::Format(format);
    if (in.status() != QDataStream::Ok || kind != PictureRecord || width <= 0 || height <= 0
        || width > kLargestSide || height > kLargestSide
        || qint64(width) * height * 4 > kLargestPicture
        || (imageFormat != QImage::Format_RGB32
            && imageFormat != QImage::Format_ARGB32_Premultiplied))
        return {};
    const int rowBytes = width * 4;
    const QByteArray pixels = file.read(qint64(rowBytes) * height);
    if (pixels.size() != qint64(rowBytes) * height)
        return {};
    QImage image(width, height, imageFormat);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.constData() + qint64(y) * rowBytes, size_t(rowBytes));
    return image;
}

} // namespace

PageSpool::PageSpool() = default;

PageSpool::~PageSpool() = default; // the temporary file removes itself

QString PageSpool::fileName() const { return file_ ? file_->fileName() : QString(); }

bool PageSpool::openDevice()
{
    pages_.clear();
    imageOffsets_.clear();
    end_ = 0;
    // Private to the user who previews, in the system's place for temporary files: never
    // a shared database folder where two users' previews would overwrite each other.
    file_ = std::make_unique<QTemporaryFile>(QDir::tempPath()
                                             + QStringLiteral("/numora-preview-XXXXXX.spool"));
    if (!file_->open()) {
        setErrorText(file_->errorString());
        file_.reset();
        return false;
    }
    return true;
}

qint64 PageSpool::storeImage(QDataStream &out, qint64 blockStart, const QImage &image)
{
    if (const auto stored = imageOffsets_.find(image.cacheKey()); stored != imageOffsets_.end())
        return stored->second;
    const QImage pixels =
        image.format() == QImage::Format_RGB32
                || image.format() == QImage::Format_ARGB32_Premultiplied
            ? image
            : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                            : QImage::Format_RGB32);
    const qint64 offset = blockStart + out.device()->pos();
    out << quint8(PictureRecord) << qint32(pixels.width()) << qint32(pixels.height())
        << qint32(pixels.format());
    for (int y = 0; y < pixels.height(); ++y)
        out.writeRawData(reinterpret_cast<const char *>(pixels.constScanLine(y)),
                         pixels.width() * 4);
    imageOffsets_.emplace(image.cacheKey(), offset);
    return offset;
}

bool PageSpool::deliverPage(const RecordedPage &page)
{
    // The page is encoded in memory and written in one piece, so a write that fails
    // (a full disk) is seen at this page, not at some later flush of a buffer.
    QBuffer buffer(&block_);
    buffer.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QDataStream out(&buffer);
    prepare(out);
    // Pictures go first, so the page record that names them is read in one piece.
    std::vector<qint64> pictureOffsets;
    for (const PageItem &item : page.items) {
        if (const auto *picture = std::get_if<PictureItem>(&item);
            picture && !picture->image.isNull())
            pictureOffsets.push_back(storeImage(out, end_, picture->image));
    }
    const qint64 pageOffset = end_ + buffer.pos();
    out << quint8(PageRecord) << page.sheet << quint32(page.items.size());
    auto nextPicture = pictureOffsets.cbegin();
    for (const PageItem &item : page.items) {
        if (const auto *run = std::get_if<TextRun>(&item)) {
            out << quint8(TextTag) << run->text << run->font.family << run->font.pointSize
                << styleOf(run->font) << run->colour << run->baseline << run->clip;
        } else if (const auto *line = std::get_if<LineItem>(&item)) {
            out << quint8(LineTag) << line->from << line->to << line->width;
        } else if (const auto *picture = std::get_if<PictureItem>(&item)) {
            out << quint8(PictureTag) << (picture->image.isNull() ? qint64(-1) : *nextPicture++)
                << picture->target;
        } else if (const auto *shade = std::get_if<ShadeItem>(&item)) {
            out << quint8(ShadeTag) << shade->rect << shade->colour;
        }
    }
    if (!file_->seek(end_) || file_->write(block_) != block_.size() || !file_->flush())
        return writeFailed();
    pages_.push_back({pageOffset, end_ + block_.size() - pageOffset});
    end_ += block_.size();
    return true;
}

bool PageSpool::closeDevice() { return file_->flush() || writeFailed(); }

void PageSpool::abandonDevice()
{
    file_.reset();
    pages_.clear();
    imageOffsets_.clear();
}

bool PageSpool::writeFailed()
{
    setErrorText(
        file_->error() != QFileDevice::NoError
            ? file_->errorString()
            : QCoreApplication::translate("PageSpool", "The preview file could not be written."));
    return false;
}

std::optional<RecordedPage> PageSpool::page(int index)
{
    const auto damaged = [this] {
        setErrorText(
            QCoreApplication::translate("PageSpool", "The preview file could not be read."));
        return std::nullopt;
    };
    if (!file_ || index < 0 || index >= pageCount())
        return damaged();
    const auto [offset, length] = pages_[size_t(index)];
    if (!file_->seek(offset))
        return damaged();
    const QByteArray record = file_->read(length);
    QDataStream in(record);
    prepare(in);
    RecordedPage page;
    quint8 kind = 0;
    quint32 count = 0;
    in >> kind >> page.sheet >> count;
    if (in.status() != QDataStream::Ok || kind != PageRecord)
        return damaged();
    std::vector<std::pair<size_t, qint64>> pictures; // read after the page: they lie before it
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        quint8 tag = 0;
        in >> tag;
        switch (tag) {
        case TextTag: {
            TextRun run;
            quint8 style = 0;
            in >> run.text >> run.font.family >> run.font.pointSize >> style >> run.colour
                >> run.baseline >> run.clip;
            run.font.bold = style & Bold;
            run.font.italic = style & Italic;
            run.font.underline = style & Underline;
            run.font.strikeOut = style & StrikeOut;
            page.items.emplace_back(std::move(run));
            break;
        }
        case LineTag: {
            LineItem line;
            in >> line.from >> line.to >> line.width;
            page.items.emplace_back(line);
            break;
        }
        case PictureTag: {
            PictureItem picture;
            qint64 pictureOffset = -1;
            in >> pictureOffset >> picture.target;
            if (pictureOffset >= 0)
                pictures.emplace_back(page.items.size(), pictureOffset);
            page.items.emplace_back(std::move(picture));
            break;
        }
        case ShadeTag: {
            ShadeItem shade;
            in >> shade.rect >> shade.colour;
            page.items.emplace_back(shade);
            break;
        }
        default:
            return damaged();
        }
    }
    if (in.status() != QDataStream::Ok)
        return damaged();
    for (const auto &[item, pictureOffset] : pictures) {
        QImage image = file_->seek(pictureOffset) ? readPicture(*file_) : QImage();
        if (image.isNull())
            return damaged();
        std::get<PictureItem>(page.items[item]).image = std::move(image);
    }
    return page;
}

} // namespace numora::print
