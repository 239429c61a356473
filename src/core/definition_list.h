#pragma once
// A list of named definitions kept as one list file of the settings folder: the report
// templates (report.dat), the label templates (label.dat) and the HTML report templates
// (htmls1.dat). Each definition reads and writes itself; the list adds the list container
// around them, an optional file header in front of it, and the look-ups the dialogs'
// Save and Load need.
//
// A definition needs a name to be kept here: where the name is a short text, an empty
// name's length byte is the 0 a reader takes for the end of the list, which would lose it
// and every template after it.

#include "core/log_categories.h"
#include "core/value_stream.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <vector>

namespace numora {

// What a list file holds before its list. Files without a header accept any start.
struct NoFileHeader {
    static void write(ValueWriter &) {}
    // Whether the file is one of ours; may throw StreamError when it ends too soon.
    static bool read(ValueReader &) { return true; }
};

template <typename Definition, const char *FileName, typename FileHeader = NoFileHeader>
class DefinitionList {
public:
    // The file in `settingsFolder`; keeps the definitions read before any damage. True
    // when the file was there with its header: a list file of another kind reads as an
    // empty list, which is nothing the user needs to hear about.
    bool load(const QString &settingsFolder)
    {
        definitions_.clear();
        const QString path = pathIn(settingsFolder);
        if (!QFileInfo::exists(path))
            return false;
        const std::optional<QByteArray> bytes = readSettingsFile(path);
        if (!bytes) {
            qCWarning(lcSettings) << path << "is unreadable; no templates";
            return false;
        }
        ValueReader reader(*bytes);
        if (!hasHeader(reader)) {
            qCWarning(lcSettings) << path << "is not a template file of this kind; no templates";
            return false;
        }
        const bool whole = readList(reader, [this](ValueReader &itemReader) {
            Definition definition;
            definition.read(itemReader);
            definitions_.push_back(std::move(definition));
        });
        if (!whole)
            qCWarning(lcSettings) << path << "is damaged; kept the" << definitions_.size()
                                  << "templates read before";
        return true;
    }

    [[nodiscard]] bool save(const QString &settingsFolder) const
    {
        ValueWriter writer;
        FileHeader::write(writer);
        writer.beginList();
        for (const Definition &definition : definitions_)
            definition.write(writer);
        writer.endList();
        return writeSettingsFile(pathIn(settingsFolder), writer.bytes());
    }

    // -1 when none.
    int find(const QString &name, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive) const
    {
        const auto found = std::find_if(
            definitions_.begin(), definitions_.end(), [&](const Definition &definition) {
                return definition.name.compare(name, sensitivity) == 0;
            });
        return found == definitions_.end() ? -1 : int(found - definitions_.begin());
    }

    // Out of range is ignored.
    void remove(int position)
    {
        if (position >= 0 && position < count())
            definitions_.erase(definitions_.begin() + position);
    }

    // False, and nothing appended, for a definition without a name.
    [[nodiscard]] bool append(const Definition &definition)
    {
        if (definition.name.isEmpty())
            return false;
        definitions_.push_back(definition);
        return true;
    }

    void clear() { definitions_.clear(); }
    int count() const { return static_cast<int>(definitions_.size()); }
    const Definition &at(int position) const { return definitions_.at(size_t(position)); }

    static QString pathIn(const QString &settingsFolder)
    {
        return QDir(settingsFolder).filePath(QLatin1String(FileName));
    }

private:
    static bool hasHeader(ValueReader &reader)
    {
        try {
            return FileHeader::read(reader);
        } catch (const StreamError &) {
            return false;
        }
    }

    std::vector<Definition> definitions_;
};

} // namespace numora
