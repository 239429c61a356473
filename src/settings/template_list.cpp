#include "settings/template_list.h"

#include "core/log_categories.h"
#include "settings/settings_file_lock.h"
#include "core/value_stream.h"
#include "store/folder_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace numora::settings {

namespace {

constexpr int kMaxTemplateNumber = 32000;

// A file name from a list file names a file inside the settings folder and nothing else,
// since loading the template reads that file and deleting the template deletes it. A
// drive letter (":") would lead elsewhere on Windows.
bool isPlainFileName(const QString &fileName)
{
    return !fileName.isEmpty() && fileName.size() <= kTemplateFileNameMaxLength
           && !fileName.contains(u'/') && !fileName.contains(u'\\') && !fileName.contains(u':')
           && fileName != u"." && fileName != u".." && !QFileInfo(fileName).isAbsolute();
}

// An item naming a file outside the folder is left out, so nothing can read or delete
// that file through it; the items after it are still good.
std::optional<SettingsTemplate> readTemplate(ValueReader &reader)
{
    SettingsTemplate item;
    item.name = reader.readString(text_bound::Name);
    item.fileName = reader.readString(text_bound::Name);
    if (!isPlainFileName(item.fileName)) {
        qCWarning(lcSettings) << "a template names an unusable settings file and is left out:" << item.fileName;
        return std::nullopt;
    }
    return item;
}

class FieldNameTemplateKind : public TemplateKind {
public:
    explicit FieldNameTemplateKind(FieldNameList &fieldNames) : fieldNames_(fieldNames) {}

    QString extension() const override { return QStringLiteral(".lab"); }

    bool save(const QString &path) override { return fieldNames_.writeTo(path); }

    bool load(const QString &path) override
    {
        if (fieldNames_.readFrom(path))
            return true;
        fieldNames_.loadLabels(QFileInfo(path).path());
        return false;
    }

private:
    FieldNameList &fieldNames_;
};

} // namespace

SettingsTemplateList::SettingsTemplateList(std::unique_ptr<TemplateKind> kind, QString listFileName)
    : kind_(std::move(kind)), listFileName_(std::move(listFileName))
{
}

SettingsTemplateList::~SettingsTemplateList() = default;

QString SettingsTemplateList::listPath() const { return settingsFilePath(listFileName_); }

void SettingsTemplateList::loadList(const QString &path)
{
    items_.clear();
    const bool whole = readListFile(path, [this](ValueReader &r) {
        if (std::optional<SettingsTemplate> item = readTemplate(r))
            items_.push_back(std::move(*item));
    });
    if (!whole && QFileInfo::exists(path)) // a missing list is no damage: there are no templates yet
        qCInfo(lcSettings) << "damage ends the templates of" << path << "after" << items_.size();
}

bool SettingsTemplateList::writeList() const
{
    return writeListFile(listPath(), [this](ValueWriter &writer) {
        for (const SettingsTemplate &item : items_) {
            writer.writeString(item.name);
            writer.writeString(item.fileName);
        }
    });
}

TemplateChange SettingsTemplateList::changeList(const std::function<TemplateChange()> &change)
{
    if (readOnly_)
        return {TemplateChange::ReadOnly, {}};
    const QString path = listPath();
    const SettingsFileLock lock(path);
    if (!lock.held()) {
        qCWarning(lcSettings) << "Could not lock" << path << ":" << lock.failure();
        return {TemplateChange::ListNotSaved, path};
    }
    loadList(path);
    return change();
}

TemplateChange SettingsTemplateList::add(const QString &name)
{
    return changeList([&]() -> TemplateChange {
        if (find(name) >= 0)
            return {TemplateChange::DuplicateName, {}};
        const std::optional<QString> fileName = freeFileName();
        if (!fileName)
            return {TemplateChange::NoFreeFileName, {}};
        const QString path = settingsFilePath(*fileName);
        if (!kind_->save(path))
            return {TemplateChange::SettingsNotSaved, path};
        items_.push_back(SettingsTemplate{name, *fileName});
        if (writeList())
            return {};
        // Unlisted, the new settings file would be found by no one and overwritten later.
        items_.pop_back();
        QFile::remove(path);
        return {TemplateChange::ListNotSaved, listPath()};
    });
}

int SettingsTemplateList::find(const QString &name) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].name == name)
            return int(i);
    return -1;
}

bool SettingsTemplateList::load(const QString &name)
{
    loadList(listPath());
    const int index = find(name);
    return index >= 0 && kind_->load(settingsFilePath(item(index).fileName));
}

TemplateChange SettingsTemplateList::remove(const QString &name)
{
    return changeList([&]() -> TemplateChange {
        const int index = find(name);
        if (index < 0)
            return {};
        const SettingsTemplate gone = item(index);
        items_.erase(items_.begin() + index);
        if (!writeList()) {
            items_.insert(items_.begin() + index, gone);
            return {TemplateChange::ListNotSaved, listPath()};
        }
        // Listed no more, the file is read by no one; a file left behind only keeps its
        // name from being chosen again.
        if (!QFile::remove(settingsFilePath(gone.fileName)))
            qCInfo(lcSettings) << "the settings file of a deleted template stays:" << gone.fileName;
        return {};
    });
}

std::optional<QString> SettingsTemplateList::freeFileName() const
{
    QSet<QString> used;
    for (const SettingsTemplate &item : items_)
        used.insert(item.fileName);
    // A file of another copy's template, or one left behind, is never overwritten.
    QSet<QString> onDisk;
    for (const QString &file : QDir(settingsFolder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        onDisk.insert(file.toLower());
    for (int n = 1; n <= kMaxTemplateNumber; ++n) {
        const QString candidate =
            (QStringLiteral("tml") + QString::number(n) + kind_->extension())
                .left(kTemplateFileNameMaxLength);
        if (!used.contains(candidate) && !onDisk.contains(candidate.toLower()))
            return candidate;
    }
    return std::nullopt;
}

QString SettingsTemplateList::settingsFilePath(const QString &fileName) const
{
    return store::resolveInFolder(settingsFolder_, fileName);
}

LabelTemplateList::LabelTemplateList(FieldNameList &fieldNames)
    : SettingsTemplateList(std::make_unique<FieldNameTemplateKind>(fieldNames), kLabelTemplatesFile)
{
}

} // namespace numora::settings
