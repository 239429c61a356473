#pragma once
// Template lists: a list file (filters.tml, headers.tml, labels.tml) that maps names the
// user gave to one settings file per name, tml<n>.<ext>, in the settings folder. What a
// settings file holds is up to the list's kind: it saves the current settings (the
// filter, the list header, the field names) to a file and loads them back.
//
// List file: a list container of items, each the name and then the file name as tagged
// strings. Names compare exactly, letter case included.

#include "settings/field_names.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace numora::settings {

inline constexpr char kFilterTemplatesFile[] = "filters.tml";
inline constexpr char kHeaderTemplatesFile[] = "headers.tml";
inline constexpr char kLabelTemplatesFile[] = "labels.tml";

// A settings file name holds at most this many characters.
constexpr int kTemplateFileNameMaxLength = 12;

class TemplateKind {
public:
    virtual ~TemplateKind() = default;
    // With its dot, e.g. ".flt".
    virtual QString extension() const = 0;
    // Writes the current settings to `path`; true on success.
    [[nodiscard]] virtual bool save(const QString &path) = 0;
    // Replaces the current settings with those in `path`; true on success.
    [[nodiscard]] virtual bool load(const QString &path) = 0;
};

// One named template and the settings file that holds it ("TTemplate").
struct SettingsTemplate {
    QString name;
    QString fileName;
    bool operator==(const SettingsTemplate &) const = default;
};

// What a change of a template list came to; `path` names the file that failed.
struct [[nodiscard]] TemplateChange {
    enum Outcome { Done, DuplicateName, NoFreeFileName, SettingsNotSaved, ListNotSaved, ReadOnly };
    Outcome outcome = Done;
    QString path;
    explicit operator bool() const { return outcome == Done; }
};

// The templates of one kind, in the order of their list file ("TTemplateList").
//
// Every running copy that uses the settings folder shares the list file and the settings
// files. So each change reads the list file again under its lock (SettingsFileLock),
// makes the change on what it holds now and writes it whole at once, and a new settings
// file gets a name that neither an item nor a file in the folder has: a template another
// copy saved meanwhile is neither dropped from the list nor overwritten. Loading a
// template reads the list file again too, since the file an old list names may since
// belong to another template. Nothing is written at the end of a run.
class SettingsTemplateList {
public:
    // `listFileName` is the list file's name in the settings folder (filters.tml ...).
    SettingsTemplateList(std::unique_ptr<TemplateKind> kind, QString listFileName);
    virtual ~SettingsTemplateList();

    // The folder of the settings files; it changes whenever database options are loaded.
    void setSettingsFolder(const QString &folder) { settingsFolder_ = folder; }
    const QString &settingsFolder() const { return settingsFolder_; }
    // For a user who may only read the settings folder's database: the folder and its
    // templates are every user's, so add() and remove() answer ReadOnly and touch
    // nothing there, not even the list's lock file. Loading stays open.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }
    // The list file in the settings folder.
    QString listPath() const;

    // Replaces the items with those of the list file. A missing file gives an empty list;
    // damage ends the reading silently, keeping the items before it.
    void loadList(const QString &path);

    // Saves the current settings as a new template and lists it. Nothing changes on disk
    // unless the outcome is Done: a duplicate name, no free file name, a settings file or
    // a list that cannot be written leave the list file and the settings files as they were.
    TemplateChange add(const QString &name);
    // Index of the first item called `name`, or -1.
    int find(const QString &name) const;
    // Loads the template called `name` into the current settings; false when the name is
    // unknown or the kind cannot load it.
    [[nodiscard]] bool load(const QString &name);
    // Takes the template called `name` off the list and then deletes its settings file; a
    // name no longer listed (another copy deleted it) is done already.
    TemplateChange remove(const QString &name);

    const SettingsTemplate &item(int index) const { return items_.at(size_t(index)); }
    int count() const { return int(items_.size()); }

    // "tml<n>" + extension, cut to 12 characters, for the smallest n in 1..32000 that no
    // item uses and no file in the settings folder has (in any letter case).
    std::optional<QString> freeFileName() const;

private:
    QString settingsFilePath(const QString &fileName) const;
    // Runs `change` on the list as the file holds it now, under the file's lock.
    TemplateChange changeList(const std::function<TemplateChange()> &change);
    [[nodiscard]] bool writeList() const;

    std::unique_ptr<TemplateKind> kind_;
    QString listFileName_;
    QString settingsFolder_;
    bool readOnly_ = false;
    std::vector<SettingsTemplate> items_;
};

// Field-name templates (".lab", "TLabelTemplateList"): the field-name list as text lines. When a template
// cannot be loaded, the field names are read again from labels.dat beside it.
class LabelTemplateList : public SettingsTemplateList {
public:
    explicit LabelTemplateList(FieldNameList &fieldNames);
};

} // namespace numora::settings
