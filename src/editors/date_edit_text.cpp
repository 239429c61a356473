/*
 * Implements the date field's text model. A table of layouts gives each DatePattern its day, month
 * and year groups with their widths, and write and read turn a QDate into that shape and back. The
 * editing keys move a caret that skips separators and overwrite "_" placeholders. paddedText fills
 * leading gaps with zeros before any reading, so reading, date and pad agree on half-typed texts.
 * The free functions map QLocale short date formats and settings formats onto patterns, and
 * readTypedDate reuses a DateEditText to parse free text.
 */
#include "editors/date_edit_text.h"

#include <algorithm>
#include <array>

namespace numora::editors {

namespace {

enum class Part { Day, Month, Year };

struct Group {
    Part part;
    int width;
};

struct Layout {
    const char *name; // normalised system format, compared ignoring letter case
    std::array<Group, 3> groups;
    int groupCount;
};

// In the order of DatePattern.
constexpr std::array<Layout, 7> kLayouts = {{
    {"mm/dd/yyyy", {{{Part::Month, 2}, {Part::Day, 2}, {Part::Year, 4}}}, 3},
    {"dd/mm/yyyy", {{{Part::Day, 2}, {Part::Month, 2}, {Part::Year, 4}}}, 3},
    {"yyyy/mm/dd", {{{Part::Year, 4}, {Part::Month, 2}, {Part::Day, 2}}}, 3},
    {"mm/dd/yy", {{{Part::Month, 2}, {Part::Day, 2}, {Part::Year, 2}}}, 3},
    {"dd/mm/yy", {{{Part::Day, 2}, {Part::Month, 2}, {Part::Year, 2}}}, 3},
    {"yy/mm/dd", {{{Part::Year, 2}, {Part::Month, 2}, {Part::Day, 2}}}, 3},
    {"yyyy", {{{Part::Year, 4}, {}, {}}}, 1},
}};

// The table is indexed by the enum's value, so its rows must stay in DatePattern order. Year fills
// only its first group.
const Layout &layoutOf(DatePattern pattern) { return kLayouts[size_t(pattern)]; }

// read refuses this placeholder, so only a fully typed or padded group reads as a number.
constexpr QChar kEmpty = u'_';

// A two-digit year is taken in the hundred years that end twenty years from now, so
// "50" is a year already past for a coin minted then, and "30" is soon.
int fullYear(int shortYear)
{
    const int latest = QDate::currentDate().year() + 20;
    // latest minus its last two digits starts latest's century. With latest 2045, "50" gives 2050,
    // which is past 2045 and so becomes 1950, while "30" stays 2030.
    int year = latest - latest % 100 + shortYear;
    if (year > latest)
        year -= 100;
    return year;
}

} // namespace

DatePattern patternFromSystemFormat(const QString &systemFormat)
{
    QString normalised;
    for (qsizetype i = 0; i < systemFormat.size(); ++i) {
        const QChar c = systemFormat.at(i);
        // Blanks count as separators too, so "dd.MM.yyyy" normalises to "dd/MM/yyyy".
        if (!c.isLetter()) {
            normalised += u'/';
            continue;
        }
        // A letter is single when neither neighbour is the same letter, so "M/d/yy" becomes
        // "MM/dd/yy". That matches "mm/dd/yy" and gives MonthDayShortYear.
        const bool single = (i == 0 || systemFormat.at(i - 1) != c) &&
                            (i + 1 == systemFormat.size() || systemFormat.at(i + 1) != c);
        const bool dayOrMonth = c.toLower() == u'd' || c.toLower() == u'm';
        normalised += single && dayOrMonth ? QString(2, c) : QString(c);
    }
    // DatePattern(i) holds only because kLayouts follows the enum's order.
    for (size_t i = 0; i < kLayouts.size(); ++i)
        if (normalised.compare(QLatin1String(kLayouts[i].name), Qt::CaseInsensitive) == 0)
            return DatePattern(i);
    return DatePattern::MonthDayYear;
}

QChar separatorFromSystemFormat(const QString &systemFormat)
{
    // "d.M.yyyy" gives ".", and "yyyy-MM-dd" gives "-".
    for (QChar c : systemFormat)
        if (!c.isLetter() && !c.isSpace())
            return c;
    return u'/';
}

DatePattern patternOf(settings::DateFormat format)
{
    switch (format) {
    case settings::DateFormat::DayMonthYear:
        return DatePattern::DayMonthYear;
    case settings::DateFormat::YearMonthDay:
        return DatePattern::YearMonthDay;
    case settings::DateFormat::Year:
        return DatePattern::Year;
    case settings::DateFormat::MonthDayYear:
        break;
    }
    // MonthDayYear and any value outside the listed enumerators both end here.
    return DatePattern::MonthDayYear;
}

settings::DateFormat formatOf(DatePattern pattern)
{
    // Short-year patterns fold onto the four-digit format of the same order, so both day-first
    // patterns give DayMonthYear.
    switch (pattern) {
    case DatePattern::DayMonthYear:
    case DatePattern::DayMonthShortYear:
        return settings::DateFormat::DayMonthYear;
    case DatePattern::YearMonthDay:
    case DatePattern::ShortYearMonthDay:
        return settings::DateFormat::YearMonthDay;
    case DatePattern::Year:
        return settings::DateFormat::Year;
    case DatePattern::MonthDayYear:
    case DatePattern::MonthDayShortYear:
        break;
    }
    return settings::DateFormat::MonthDayYear;
}

DateEditText::DateEditText(DatePattern pattern, QChar separator)
    : pattern_(pattern), separator_(separator), text_(emptyText())
{
}

QString DateEditText::emptyText() const
{
    const Layout &layout = layoutOf(pattern_);
    QString text;
    // The groups are joined by the separator, so DayMonthYear with "." gives "__.__.____".
    for (int g = 0; g < layout.groupCount; ++g) {
        if (g > 0)
            text += separator_;
        text += QString(layout.groups[size_t(g)].width, kEmpty);
    }
    return text;
}

bool DateEditText::isSeparatorAt(int position) const
{
    // Bounds are checked here, so callers may test positions just past either end of the text.
    return position >= 0 && position < text_.size() && text_.at(position) == separator_;
}

void DateEditText::typeDigit(QChar digit)
{
    // A caret equal to the text's size sits after the last position, and a digit typed there is
    // dropped.
    if (digit < u'0' || digit > u'9' || caret_ >= text_.size())
        return;
    text_[caret_] = digit;
    // Moving right after writing skips a following separator. In "__/__/____", typing at 1 leaves
    // the caret at 3.
    right();
}

void DateEditText::backspace()
{
    if (caret_ == 0)
        return;
    // Moving left first skips the separator, so from caret 3 it is position 1 that is blanked, and
    // the caret stays there.
    left();
    text_[caret_] = kEmpty;
}

void DateEditText::left()
{
    if (caret_ == 0)
        return;
    --caret_;
    // The text never begins with a separator and no two separators are adjacent, so one skip
    // suffices and the caret stays at or above 0.
    if (isSeparatorAt(caret_))
        --caret_;
}

void DateEditText::right()
{
    if (caret_ >= text_.size())
        return;
    ++caret_;
    if (isSeparatorAt(caret_))
        ++caret_;
}

void DateEditText::placeCaret(int position)
{
    caret_ = std::clamp(position, 0, int(text_.size()));
    // A click on a separator lands left of it: position 2 of "__/__/____" becomes 1.
    if (isSeparatorAt(caret_))
        --caret_;
}

void DateEditText::clear()
{
    text_ = emptyText();
    caret_ = 0;
}

void DateEditText::setDate(const QDate &date)
{
    text_ = write(date);
    // For one pattern the text length never changes, so the caret normally stays where it was.
    caret_ = std::min(caret_, int(text_.size()));
}

bool DateEditText::setText(const QString &text)
{
    if (text.isEmpty()) {
        clear();
        return true;
    }
    // The text is read exactly as given, without padding, so "_5/07/1999" is refused here.
    if (!read(text))
        return false;
    text_ = text;
    caret_ = std::min(caret_, int(text_.size()));
    return true;
}

bool DateEditText::restore(const QString &text)
{
    const QString shape = emptyText();
    if (text.size() != shape.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only the shape is checked: separators where the pattern has them, and a digit or "_"
        // elsewhere.
        const bool fits = shape.at(i) == separator_ ? c == separator_
                                                    : c == kEmpty || (c >= u'0' && c <= u'9');
        if (!fits)
            return false;
    }
    text_ = text;
    caret_ = std::min(caret_, int(text_.size()));
    return true;
}

void DateEditText::setPattern(DatePattern pattern)
{
    // The date must be read before pattern_ changes, because date() reads under pattern_. A null
    // date writes as the empty pattern.
    const QDate kept = date();
    pattern_ = pattern;
    text_ = write(kept);
    caret_ = 0;
}

QString DateEditText::paddedText() const
{
    QString padded = text_;
    bool seenDigit = false;
    // Groups are walked between separators, and only the "_" positions before a group's first
    // digit become "0". So "1_/07/1999" stays unreadable.
    for (qsizetype groupStart = 0; groupStart < padded.size();) {
        qsizetype groupEnd = padded.indexOf(separator_, groupStart);
        if (groupEnd < 0)
            groupEnd = padded.size();
        qsizetype firstDigit = groupStart;
        while (firstDigit < groupEnd && padded.at(firstDigit) == kEmpty)
            ++firstDigit;
        if (firstDigit < groupEnd) {
            seenDigit = true;
            for (qsizetype i = groupStart; i < firstDigit; ++i)
                padded[i] = u'0';
        }
        groupStart = groupEnd + 1;
    }
    // When no group holds a digit, the text is returned untouched rather than partly altered.
    return seenDigit ? padded : text_;
}

void DateEditText::pad()
{
    if (reading() == Reading::Date)
        text_ = paddedText();
}

DateEditText::Reading DateEditText::reading() const
{
    if (isEmpty())
        return Reading::Empty;
    return read(paddedText()) ? Reading::Date : Reading::Invalid;
}

QDate DateEditText::date() const
{
    if (isEmpty())
        return {};
    return read(paddedText()).value_or(QDate());
}

QString DateEditText::write(const QDate &date) const
{
    // Years outside 1 to 9999 cannot fit the four-digit groups, so they write as empty.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return emptyText();
    const Layout &layout = layoutOf(pattern_);
    QString text;
    for (int g = 0; g < layout.groupCount; ++g) {
        const Group &group = layout.groups[size_t(g)];
        int value = 0;
        switch (group.part) {
        case Part::Day:
            value = date.day();
            break;
        case Part::Month:
            value = date.month();
            break;
        case Part::Year:
            // 1999 writes as "99". Reading it back goes through fullYear, which can pick another
            // century.
            value = group.width == 2 ? date.year() % 100 : date.year();
            break;
        }
        if (g > 0)
            text += separator_;
        // Values are zero-padded to the group width, so month 7 gives "07".
        text += QStringLiteral("%1").arg(value, group.width, 10, QChar(u'0'));
    }
    return text;
}

std::optional<QDate> DateEditText::read(const QString &text) const
{
    // The size check comes first, so the position walk below cannot run past the text.
    if (text.size() != emptyText().size())
        return std::nullopt;
    const Layout &layout = layoutOf(pattern_);
    // Day and month start at 1, so the Year pattern reads "1999" as the first of January 1999.
    int day = 1, month = 1, year = 0;
    qsizetype position = 0;
    for (int g = 0; g < layout.groupCount; ++g) {
        const Group &group = layout.groups[size_t(g)];
        // The separator is consumed between groups, and any other character there refuses the
        // text.
        if (g > 0 && text.at(position++) != separator_)
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < group.width; ++i) {
            const QChar c = text.at(position++);
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + c.digitValue();
        }
        switch (group.part) {
        case Part::Day:
            day = value;
            break;
        case Part::Month:
            month = value;
            break;
        case Part::Year:
            year = group.width == 2 ? fullYear(value) : value;
            break;
        }
    }
    // QDate knows no year 0, so "0000" is refused here like any impossible day.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

namespace {

// The system's order with a year as wide as the one typed: people write the whole year
// where the system's short date has two digits ("12/25/1999" under "M/d/yy"), and the
// short one where it has four.
DatePattern withYearOfWidth(DatePattern system, qsizetype typedDigits)
{
    // This gives the four-digit pattern of the system's order, and Year stays Year whatever is
    // typed.
    const DatePattern fourDigits = patternOf(formatOf(system));
    if (typedDigits > 2)
        return fourDigits;
    switch (fourDigits) {
    case DatePattern::DayMonthYear:
        return DatePattern::DayMonthShortYear;
    case DatePattern::YearMonthDay:
        return DatePattern::ShortYearMonthDay;
    case DatePattern::MonthDayYear:
        return DatePattern::MonthDayShortYear;
    default:
        return fourDigits;
    }
}

} // namespace

QDate readTypedDate(const QString &text, const QString &systemFormat)
{
    const DatePattern system = patternFromSystemFormat(systemFormat);
    const QChar separator = separatorFromSystemFormat(systemFormat);
    QStringList groups = text.trimmed().split(separator);
    // The year group comes first in year-first orders and last otherwise. split always returns at
    // least one group, so the index is in range.
    const qsizetype yearAt = formatOf(system) == settings::DateFormat::YearMonthDay ? 0 : groups.size() - 1;
    // Under "M/d/yy", "4/3/2020" has a four-digit year and so uses MonthDayYear, with widths 2, 2
    // and 4.
    DateEditText field(withYearOfWidth(system, groups[yearAt].size()), separator);
    const QStringList widths = field.emptyText().split(field.separator());
    // A wrong number of groups, such as "4/3", reads as no date.
    if (groups.size() != widths.size())
        return {};
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QString &group = groups[g];
        const qsizetype width = widths[g].size();
        const bool digitsOnly = std::all_of(group.begin(), group.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        // An empty group, a group wider than its slot, or any non-digit is refused.
        if (group.isEmpty() || group.size() > width || !digitsOnly)
            return {};
        // "4" becomes "04", so the joined text takes the field's exact shape.
        group = group.rightJustified(width, u'0');
    }
    // setText does the real validation, refusing impossible days such as "02/30/2020".
    if (!field.setText(groups.join(field.separator())))
        return {};
    return field.date();
}

bool acceptOnLeave(const DateEditText &text, Prompt &prompt)
{
    // An empty field and a readable date may both be left. Only an unreadable text is reported.
    if (text.reading() != DateEditText::Reading::Invalid)
        return true;
    prompt.inform(QString::fromLatin1(kInvalidDate), MessageKind::Error);
    return false;
}

} // namespace numora::editors
