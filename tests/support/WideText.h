#pragma once

#include <QString>

namespace TestSupport {

// Expected texts are written with a plain blank where the full-width space U+3000 goes.
inline QString wide(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char(' '), QChar(0x3000));
}

} // namespace TestSupport
