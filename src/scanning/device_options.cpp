#include "scanning/device_options.h"

#include <sane/saneopts.h>

#include <cstring>
#include <vector>

namespace numora::scanning {

namespace {

bool isUsable(const SANE_Option_Descriptor *option)
{
    return option && SANE_OPTION_IS_ACTIVE(option->cap) && SANE_OPTION_IS_SETTABLE(option->cap);
}

double asNumber(const SANE_Option_Descriptor *option, SANE_Word word)
{
    return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
}

double rangeMaximum(const SANE_Option_Descriptor *option)
{
    if (!option || option->unit != SANE_UNIT_MM || option->constraint_type != SANE_CONSTRAINT_RANGE)
        return 0;
    return asNumber(option, option->constraint.range->max);
}

} // namespace

const SANE_Option_Descriptor *DeviceOptions::find(const char *name, int *index) const
{
    SANE_Int count = 0;
    if (sane_.controlOption(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return nullptr;
    for (int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *option = sane_.optionDescriptor(handle_, i);
        if (option && option->name && std::strcmp(option->name, name) == 0) {
            if (index)
                *index = i;
            return option;
        }
    }
    return nullptr;
}

DeviceCapabilities DeviceOptions::capabilities() const
{
    DeviceCapabilities found;
    const SANE_Option_Descriptor *resolution = find(SANE_NAME_SCAN_RESOLUTION, nullptr);
    if (isUsable(resolution) && resolution->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word *words = resolution->constraint.word_list;
        for (int i = 1; i <= words[0]; ++i)
            found.resolutions.append(int(asNumber(resolution, words[i])));
    } else if (isUsable(resolution) && resolution->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range *range = resolution->constraint.range;
        found.resolutions = resolutionsInRange(asNumber(resolution, range->min), asNumber(resolution, range->max),
                                               asNumber(resolution, range->quant));
    }
    const SANE_Option_Descriptor *mode = find(SANE_NAME_SCAN_MODE, nullptr);
    if (isUsable(mode) && mode->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (const SANE_String_Const *text = mode->constraint.string_list; *text; ++text)
            found.modes.append(QString::fromUtf8(*text));
    found.bed = QSizeF(rangeMaximum(find(SANE_NAME_SCAN_BR_X, nullptr)),
                       rangeMaximum(find(SANE_NAME_SCAN_BR_Y, nullptr)));
    return found;
}

SANE_Status DeviceOptions::setNumber(const char *name, double value) const
{
    int index = 0;
    const SANE_Option_Descriptor *option = find(name, &index);
    if (!isUsable(option) || (option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED))
        return SANE_STATUS_GOOD;
    SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(value) : SANE_Word(value + 0.5);
    return sane_.controlOption(handle_, index, SANE_ACTION_SET_VALUE, &word, nullptr);
}

SANE_Status DeviceOptions::setText(const char *name, const QString &value) const
{
    int index = 0;
    const SANE_Option_Descriptor *option = find(name, &index);
    if (value.isEmpty() || !isUsable(option) || option->type != SANE_TYPE_STRING)
        return SANE_STATUS_GOOD;
    // The device may write back into the buffer, up to the option's size.
    std::vector<char> text(size_t(std::max<SANE_Int>(option->size, 1)), '\0');
    const QByteArray utf8 = value.toUtf8();
    std::memcpy(text.data(), utf8.constData(), std::min(size_t(utf8.size()), text.size() - 1));
    return sane_.controlOption(handle_, index, SANE_ACTION_SET_VALUE, text.data(), nullptr);
}

SANE_Status DeviceOptions::apply(const ScanRequest &request) const
{
    // Mode first: on many devices it changes which resolutions and areas are allowed.
    SANE_Status status = setText(SANE_NAME_SCAN_MODE, request.mode);
    if (status == SANE_STATUS_GOOD && request.dpi > 0)
        status = setNumber(SANE_NAME_SCAN_RESOLUTION, request.dpi);
    ScanArea area = request.area;
    if (area.isEmpty()) {
        const QSizeF bed = capabilities().bed;
        area = {0, 0, bed.width(), bed.height()};
    }
    if (area.isEmpty())
        return status;
    // The far corner first moves the area out of the way of a near corner set past it.
    for (const auto &[name, value] : {std::pair{SANE_NAME_SCAN_BR_X, area.right}, {SANE_NAME_SCAN_BR_Y, area.bottom},
                                      {SANE_NAME_SCAN_TL_X, area.left}, {SANE_NAME_SCAN_TL_Y, area.top}}) {
        if (status == SANE_STATUS_GOOD)
            status = setNumber(name, value);
    }
    return status;
}

} // namespace numora::scanning
