#pragma once
// The settings half of the start-up sequence, kept in one place because later steps rely
// on what earlier ones set:
//   1. set up the folders: the program folder, which is also the data root and current;
//   2. load the program-wide options chain (it may name another data root); a data root
//      that is not there is reported, and the program folder serves for this run;
//   3. make the public database folder the database folder and ensure it and its BACKUP
//      exist; then the login gate runs, when the program-wide options were read, and may
//      choose another database folder;
//   4. load the database options (the settings folder becomes the database folder), then
//      the template lists and the report list from that settings folder; a catalogue the
//      command line names replaces the one the login and the options chose;
//   5. load labels.dat, then date.dat, from that settings folder.

#include "settings/database_options.h"
#include "settings/date_formats.h"
#include "settings/field_names.h"
#include "settings/folders.h"
#include "settings/login_state.h"
#include "settings/program_options.h"
#include "settings/summary_settings.h"

#include <functional>
#include <optional>

namespace numora::settings {

// What the settings files tell the run, and where it works.
struct RunSettings {
    Folders folders;
    ProgramOptions programOptions;
    LoginState login;
    DatabaseOptions databaseOptions;
    QString recordTableFileName = QStringLiteral("data.dbf");
    // Both options as loaded: at the end of the run only what differs from them is
    // written, so a change another user saved meanwhile is not undone.
    ProgramOptions programOptionsRead;
    StoredDatabaseOptions databaseOptionsRead;
    FieldNameList fieldNames;
    DateFormatList dateFormats;
    SummarySettings summary;
};

// What the command line asks of this run; an empty member leaves the usual rules in force.
struct StartRequest {
    // The program folder instead of the one setUpProgramFolder() would choose.
    QString programFolder;
    // The catalogue to open instead of the one the login and the last-used rule choose:
    // a database folder, or a record table (.dbf file) in one.
    QString databasePath;
};

// The lists loaded from the settings folder together with the database options. Their
// owners plug in here: the filter, header and field-name template lists (filters.tml,
// headers.tml, labels.tml) and the report list. An empty hook loads nothing.
struct SettingsListHooks {
    std::function<void(const QString &settingsFolder)> loadTemplateLists;
    std::function<void(const QString &settingsFolder)> loadReportList;
};

// Step 4: the database options of the database folder, then the lists beside them.
// Opening another database folder later repeats it. True when options.dat was read.
bool loadDatabaseSettings(RunSettings &settings, const SettingsListHooks &lists);

// The database options as the run holds them now, the open database as the last used one.
StoredDatabaseOptions databaseOptionsNow(const RunSettings &settings);

class StartupSettings {
public:
    // Decides whether the user may go on; it fills settings.login and may set another
    // database folder.
    using LoginGate = std::function<bool(RunSettings &settings)>;

    struct Outcome {
        ProgramOptionsLoad programOptions;
        // False when the login gate turned the user away: the later steps did not run
        // and the program ends.
        bool loginAccepted = false;
        bool databaseOptionsRead = false;
        // True when the catalogue the request names could not be opened (no access, or
        // none there and the user did not want one made): the program ends.
        bool requestRefused = false;
        // True when a program-wide options.dat could not be read (reported): nobody can
        // say who may use the program, so it ends before the login.
        bool optionsUnreadable = false;
        // The data folder was missing and the user chose to end rather than look again
        // or work read-only in the program folder.
        bool quitChosen = false;
    };

    StartupSettings(Prompt &prompt, LoginGate loginGate, SettingsListHooks lists,
                    StartRequest request = {});

    // Runs the five steps on `settings`, taking the program folder from setUpProgramFolder().
    Outcome operator()(RunSettings &settings) const;

private:
    // Where the request's catalogue is, once the user may open it and it exists or the
    // user agreed to have it made; nothing when the run must end.
    void tellIfUnreadable(const QString &optionsFile, bool read) const;
    std::optional<database::DatabaseLocation> requestedCatalogue(const RunSettings &settings) const;

    Prompt &prompt_;
    LoginGate loginGate_;
    SettingsListHooks lists_;
    StartRequest request_;
};

} // namespace numora::settings
