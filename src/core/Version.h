/*
 * Holds the program's version numbers and versionCode, which joins them into one text with the
 * revision written directly after the minor number.
 */
#pragma once
#include <QString>

namespace core {

inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 8;

// Major "." minor and revision run together: 3, 1, 8 -> "3.18"; 3, 1, 12 -> "3.112".
inline QString versionCode(int major = kVersionMajor, int minor = kVersionMinor, int revision = kVersionRevision)
{
    return QStringLiteral("%1.%2%3").arg(major).arg(minor).arg(revision);
}

} // namespace core
