#pragma once
// The pages of a preview, spooled to a private temporary file so a printout of any
// length costs the memory of one page, and read back one page at a time as the preview
// pages through them. The file lives as long as the spool (or until the document is
// abandoned) and is removed on every path. Its format is private to this class and
// described in page_spool.cpp.

#include "print/streaming_surface.h"

#include <QTemporaryFile>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace numora::print {

class PageSpool : public StreamingSurface {
public:
    PageSpool();
    ~PageSpool() override;

    int pageCount() const { return int(pages_.size()); }
    // Page `index` (0-based) read alone; nothing, with errorText(), when it cannot be.
    std::optional<RecordedPage> page(int index);
    // The spool file while there is one, empty otherwise.
    QString fileName() const;
    // The sheet the document began with, for a device the pages are printed on later.
    const SheetSetup &documentSheet() const { return sheet(); }

private:
    [[nodiscard]] bool openDevice() override;
    [[nodiscard]] bool deliverPage(const RecordedPage &page) override;
    [[nodiscard]] bool closeDevice() override;
    void abandonDevice() override;

    [[nodiscard]] bool writeFailed();
    qint64 storeImage(QDataStream &out, qint64 blockStart, const QImage &image);

    struct StoredPage {
        qint64 offset = 0;
        qint64 length = 0;
    };

    std::unique_ptr<QTemporaryFile> file_;
    qint64 end_ = 0;
    QByteArray block_; // one page encoded; kept to reuse its storage
    std::vector<StoredPage> pages_;
    // A picture shared by many pages (a logo, one record's picture on several pages) is
    // stored once: its cache key names the same pixels for the life of the process.
    std::unordered_map<qint64, qint64> imageOffsets_;
};

} // namespace numora::print
