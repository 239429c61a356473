// A running copy for the tests of several users on one folder: it starts on the program
// folder given as the program does (the program-wide options, the public database's
// options and its three template lists), then follows stdin, one command a line, and
// answers each on stdout:
//   password TEXT               the supervisor sets "Password Required" and the password
//   users multi                 "Multi-User System"
//   hints hide                  the database option "Hint Messages" set to "Hide"
//   template KIND NAME          saves the current filter, list header or field names
//                               (KIND filters, headers or labels), made to hold NAME, as
//                               template NAME: "saved", or "failed" and the messages
//   quit                        runs the end sequence: "ended", or "failed" and the steps
// The copy ends after quit, or without saving when stdin closes.

#include "lifecycle/end_sequence.h"
#include "mainwin/list_header_model.h"
#include "mainwin/template_saving.h"
#include "search/filter_templates.h"
#include "settings/startup_settings.h"
#include "settings/template_list.h"
#include "support/scripted_prompt.h"

#include <QDir>

#include <iostream>
#include <map>
#include <string>

namespace {

using namespace numora;

struct TemplateLists {
    search::FilterList filter;
    mainwin::ListHeaderModel header{{}};
    search::FilterTemplateList filters{filter};
    mainwin::HeaderTemplateList headers{header};
    settings::LabelTemplateList labels;

    explicit TemplateLists(settings::FieldNameList &names) : labels(names) {}

    void load(const QString &settingsFolder)
    {
        for (settings::SettingsTemplateList *list : {static_cast<settings::SettingsTemplateList *>(&filters),
                                                     static_cast<settings::SettingsTemplateList *>(&headers),
                                                     static_cast<settings::SettingsTemplateList *>(&labels)}) {
            list->setSettingsFolder(settingsFolder);
            list->loadList(list->listPath());
        }
    }
};

// Makes the current settings of `kind` hold `name`, so each template's file shows whose it is.
settings::SettingsTemplateList *holding(TemplateLists &lists, settings::RunSettings &run, const std::string &kind,
                                        const QString &name)
{
    if (kind == "filters") {
        lists.filter.clear();
        if (!lists.filter.edit(lists.filter.add(2), search::field_kind::Text, search::FilterOperator::Equal, name, {}, {}))
            return nullptr;
        return &lists.filters;
    }
    if (kind == "headers") {
        lists.header.setFields({mainwin::ListField{name}});
        lists.header.resetToDefault();
        return &lists.headers;
    }
    if (kind == "labels") {
        run.fieldNames.setNames({name});
        return &lists.labels;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    settings::RunSettings run;
    TemplateLists lists(run.fieldNames);
    test::ScriptedPrompt prompt;
    const settings::StartupSettings start(
        prompt, [](settings::RunSettings &) { return true; },
        {[&lists](const QString &folder) { lists.load(folder); }, {}},
        {.programFolder = QString::fromLocal8Bit(argv[1]), .databasePath = {}});
    start(run);
    lifecycle::RunningMarker marker;
    static_cast<void>(marker.markRunning(run.folders.settingsFolder));
    std::cout << "started" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line);
        const QStringList words = command.split(u' ');
        if (words.value(0) == "password") {
            run.programOptions.passwordMode = settings::PasswordMode::Required;
            run.programOptions.supervisorPassword = words.value(1);
        } else if (command == "users multi") {
            run.programOptions.usersCount = settings::UsersCount::MultiUser;
        } else if (command == "hints hide") {
            run.databaseOptions.hintMessages = settings::HintMessages::Hide;
        } else if (words.value(0) == "template") {
            const QString name = command.section(u' ', 2);
            settings::SettingsTemplateList *list = holding(lists, run, words.value(1).toStdString(), name);
            const bool saved = list && mainwin::saveAsTemplate(*list, name, prompt);
            std::cout << (saved ? "saved" : "failed " + prompt.texts().join(u'|').toStdString()) << std::endl;
            continue;
        } else if (command == "quit") {
            const QStringList failed = lifecycle::runEndSequence(run, marker, {}, {});
            std::cout << (failed.isEmpty() ? "ended" : "failed " + failed.join(u'|').toStdString()) << std::endl;
            return 0;
        } else {
            std::cout << "unknown" << std::endl;
            continue;
        }
        std::cout << "done" << std::endl;
    }
    return 0;
}
