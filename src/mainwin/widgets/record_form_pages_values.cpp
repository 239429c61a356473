// The record form's values: moving a record into the controls and back, emptiness, the
// checks before a save and the editable state.

#include "mainwin/widgets/record_form_pages.h"

#include "core/help_topics.h"
#include "core/prompt.h"
#include "database/record_schema.h"
#include "editors/widgets/date_edit.h"
#include "editors/widgets/multi_img_control.h"
#include "mainwin/record_templates.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QApplication>

namespace numora::mainwin {

// A damaged field is reported once and left empty; the other fields are still loaded, so
// that no field keeps the previous record's value and writes it into this one.
bool RecordFormPages::loadFrom(const store::Table &table)
{
    highlighted_ = nullptr;
    applyColours();
    bool whole = true;
    for (const FormField &field : fields_) {
        const auto damaged = [&] {
            field.clearValue();
            if (whole)
                reportDamagedRecord(table);
            whole = false;
        };
        try {
            field.loadValue(table);
        } catch (const store::EngineError &) {
            damaged();
        } catch (const store::DatabaseError &) {
            damaged();
        }
        // Painting goes on during a long load; the user's input waits until it is done.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return whole;
}

bool RecordFormPages::loadTemplate(const store::Table &table, QDate today)
{
    const bool whole = loadFrom(table);
    for (const FormField &field : fields_) {
        if (field.kind == ControlKind::Date && table.fields()[size_t(field.column())].type == store::FieldType::Date
            && table.date(field.column()) == kTodayMarker)
            static_cast<editors::TDateEdit *>(field.control)->setDate(today);
    }
    return whole;
}

bool RecordFormPages::writeTo(store::Table &table) { return writeFields(table, PictureWrite::WhenChanged); }

bool RecordFormPages::copyTo(store::Table &table) { return writeFields(table, PictureWrite::Always); }

bool RecordFormPages::writeFields(store::Table &table, PictureWrite pictures)
{
    takeTypedNumbers();
    for (size_t p = 0; p < fields_.size(); ++p) {
        try {
            fields_[p].writeValue(table, pictures, todayDefaultFields.contains(int(p)));
        } catch (const store::EngineError &) {
            reportDamagedRecord(table);
            return false;
        }
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

void RecordFormPages::reportDamagedRecord(const store::Table &table)
{
    // Field 2 names the record in the engine's layouts.
    QString title;
    try {
        title = table.text(database::record_column::fieldColumn(2));
    } catch (const store::EngineError &) {
    } catch (const store::DatabaseError &) {
    }
    context_.prompt.ask(QStringLiteral("Corrupt Memo Field!!! You should delete record: ") + title + u'\r'
                            + QStringLiteral("You may have to use Advanced/Maintenance/Repair Data File function."),
                        MessageKind::Error, Button::Ok | Button::Help, help::CorruptMemoField);
}

void RecordFormPages::clear()
{
    for (const FormField &field : fields_)
        field.clearValue();
}

bool RecordFormPages::isEmpty() const
{
    return std::none_of(fields_.begin(), fields_.end(), [](const FormField &field) { return field.isFilled(); });
}

bool RecordFormPages::requiredFieldsFilled() const
{
    return std::all_of(requiredFields.begin(), requiredFields.end(), [this](int position) {
        return position < 0 || position >= fieldCount() || field(position).hasRequiredValue();
    });
}

// A command may run with the caret still in a number field (its key, a menu, the speed
// bar): what the field shows is what the user means to store, and what decides whether
// the record is empty.
void RecordFormPages::takeTypedNumbers()
{
    for (const FormField &field : fields_)
        field.takeTypedText();
}

bool RecordFormPages::checkValues()
{
    takeTypedNumbers();
    for (editors::TDateEdit *edit : dateControls_) {
        if (edit->isReadable())
            continue;
        showField(positionOf(edit));
        edit->setFocus(Qt::OtherFocusReason);
        return edit->checkDate();
    }
    return true;
}

void RecordFormPages::setEditable(bool editable)
{
    editable_ = editable;
    for (const FormField &field : fields_)
        field.setEditable(editable);
    applyColours();
}

void RecordFormPages::focusFirstField()
{
    if (QWidget *control = showField(0))
        control->setFocus(Qt::OtherFocusReason);
}

} // namespace numora::mainwin
