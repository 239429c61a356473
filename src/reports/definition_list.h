#pragma once
// A list of named definitions kept as one list file of the settings folder: the report
// templates (report.dat) and the label templates (label.dat). Each definition reads and
// writes itself; the list adds the list container around them and the look-ups the
// dialogs' Save and Load need.
//
// A definition needs a name to be kept here: an empty name's length byte is the 0 a reader
// takes for the end of the list, which would lose it and every template after it.

#include "core/log_categories.h"
#include "core/value_stream.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <vector>

namespace numora::reports {

template <typename Definition, const char *FileName>
class DefinitionList {
public:
    // The file in `settingsFolder`; keeps the definitions read before any damage.
    void load(const QString &settingsFolder)
    {
        definitions_.clear();
        const QString path = pathIn(settingsFolder);
        if (!QFileInfo::exists(path))
            return;
        const bool whole = readListFile(path, [this](ValueReader &reader) {
            Definition definition;
            definition.read(reader);
            definitions_.push_back(std::move(definition));
        });
        if (!whole)
            qCWarning(lcSettings) << path << "is damaged or unreadable; kept the"
                                  << definitions_.size() << "templates read before";
    }

    [[nodiscard]] bool save(const QString &settingsFolder) const
    {
        return writeListFile(pathIn(settingsFolder), [this](ValueWriter &writer) {
            for (const Definition &definition : definitions_)
                definition.write(writer);
        });
    }

    // Exact, case-sensitive; -1 when none.
    int find(const QString &name) const
    {
        const auto found =
            std::find_if(definitions_.begin(), definitions_.end(),
                         [&name](const Definition &definition) { return definition.name == name; });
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

private:
    static QString pathIn(const QString &settingsFolder)
    {
        return QDir(settingsFolder).filePath(QLatin1String(FileName));
    }

    std::vector<Definition> definitions_;
};

} // namespace numora::reports
