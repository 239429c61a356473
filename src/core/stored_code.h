#pragma once
// Codes read from a definition file. A stored code outside its range is damage; the
// default serves instead of a value no switch over the enumeration expects.

#include <QtGlobal>

namespace numora {

template <typename Enum>
Enum codeOrDefault(qint32 code, Enum last, Enum fallback)
{
    return code >= 0 && code <= qint32(last) ? Enum(code) : fallback;
}

} // namespace numora
