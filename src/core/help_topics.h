#pragma once
// The help pages shipped with the program, one per help context number. Commands, menus
// and Help buttons name a context; the help window turns it into a page through this
// table, so adding a page means one line here and one file in platform/help (listed in
// src/CMakeLists.txt). The header needs nothing but the language, so core code can name
// contexts too.

#include <string_view>

namespace numora::help {

// The numbers are fixed: settings, menus and messages refer to them by number.
enum Context : int {
    MainWindow = 1, // also "Help Contents"
    QuickViewDamagedMemo = 2,
    Find = 21,
    SortDialog = 22,
    SetFilter = 23,
    Import = 25, // the import options, source and table name
    Export = 26, // the export options, target and table name
    Maintenance = 28, // the Database Maintenance window and the maintenance reminder
    MaintenanceReminder = 129, // the Reminder window's own page; its Help opens Maintenance
    DisplayOptions = 29, // the background popup
    ProgramOptions = 40, // the Options window, all its pages
    RecordFormMenu = 31,
    FieldEditing = 36, // text, lookup and date fields of the record form
    CorruptMemoField = 62,
    FieldFilter = 85,
    RecordTemplates = 99, // the template selector and the copy buffer
    FilterTemplates = 100,
    SaveRecordTemplate = 100, // the templates page serves both template dialogs
    SortBar = 103,
    ListHeader = 104,
    RecordList = 105, // rows, paging, letter tabs and the row popup
    BrowserNotFound = 113, // how the desktop picks the web browser
    Summary = 115, // the Summary window and the summary graph
    UncleanEnd = 123,
    MaintenanceLog = 128,
    Replace = 130,
    PictureField = 132, // picture and bitmap fields of the record form
    AddressFields = 133, // phone, e-mail and web address fields
    AttachmentField = 134, // attachment fields and the Attachment window
    HtmlReport = 140, // the HTML report wizard and its template window
    HtmlAttributes = 141, // "Define Attributes" of the HTML report
    Tips = 160, // the Tips window; a number of our own, no window names it
    SetColors = 150, // the Set Colors window and the colour grid
    ColorTemplates = 151, // "Load Color Template"
    Login = 170, // the Login window, also as the security check
    UserAccounts = 171,
    UserAccount = 172,
    PasswordDialog = 173, // changing a password
    LoadDatabase = 180, // "Load Database" and the database information window
    TableViewer = 181, // the Table Viewer and its field editors
    CollectionImport = 182, // Import Collection: the field choice and the report
    PrintReport = 190, // "Print Report", its preview and the "Print" chooser
    PrintLabels = 191, // "Print Labels" and its preview
};

struct Topic {
    int context;
    std::string_view page;  // file name under platform/help
    std::string_view title; // the page's <title>, also its line in the contents
};

inline constexpr Topic topics[] = {
    {MainWindow, "main-window.html", "The main window"},
    {QuickViewDamagedMemo, "damaged-memo.html", "A damaged memo field"},
    {SortDialog, "sort-dialog.html", "The Sort Options dialog"},
    {DisplayOptions, "display-options.html", "Display options"},
    {ProgramOptions, "options.html", "The Options window"},
    {RecordFormMenu, "record-form-menu.html", "The record form menu"},
    {FieldEditing, "field-editing.html", "Editing the record's fields"},
    {CorruptMemoField, "corrupt-memo-field.html", "A record with damaged notes or pictures"},
    {SortBar, "sort-bar.html", "Sorting and the sort bar"},
    {ListHeader, "list-header.html", "The list header"},
    {RecordList, "record-list.html", "The record list and letter tabs"},
    {UncleanEnd, "unclean-end.html", "After an unclean end"},
    {Summary, "summary.html", "The summary and its graph"},
    {Find, "find.html", "Finding text"},
    {Replace, "replace.html", "Replacing a field in many records"},
    {SetFilter, "filter.html", "Setting a filter"},
    {FieldFilter, "field-filter.html", "A field's filter condition"},
    {FilterTemplates, "filter-templates.html", "Filter templates"},
    {RecordTemplates, "record-templates.html", "Record templates and the copy buffer"},
    {PictureField, "picture-field.html", "Picture fields"},
    {BrowserNotFound, "web-browser.html", "Your web browser"},
    {AddressFields, "address-fields.html", "Phone, e-mail and web address fields"},
    {AttachmentField, "attachment-field.html", "Attachment fields"},
    {Import, "import.html", "Importing records"},
    {Export, "export.html", "Exporting records"},
    {HtmlReport, "html-report.html", "The HTML Report Wizard"},
    {HtmlAttributes, "html-attributes.html", "Defining how HTML pages look"},
    {MaintenanceReminder, "maintenance-reminder.html", "The maintenance reminder"},
    {Tips, "tips.html", "Tips"},
    {SetColors, "set-colors.html", "Setting colours"},
    {ColorTemplates, "color-templates.html", "Colour templates"},
    {Login, "login.html", "Logging in"},
    {UserAccounts, "user-accounts.html", "User accounts"},
    {UserAccount, "user-account.html", "One user account"},
    {PasswordDialog, "password.html", "Changing your password"},
    {LoadDatabase, "load-database.html", "Loading, creating and deleting databases"},
    {TableViewer, "table-viewer.html", "The Table Viewer"},
    {CollectionImport, "collection-import.html", "Importing a collection from another program"},
    {Maintenance, "maintenance.html", "Database maintenance"},
    {MaintenanceLog, "maintenance-log.html", "The maintenance log"},
    {PrintReport, "print-report.html", "Printing a report"},
    {PrintLabels, "print-labels.html", "Printing labels"},
};

// The topic of a context, or nullptr when no page covers it.
constexpr const Topic *findTopic(int context)
{
    for (const Topic &topic : topics)
        if (topic.context == context)
            return &topic;
    return nullptr;
}

} // namespace numora::help
