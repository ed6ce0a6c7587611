#pragma once
// The shared part of a workbook: its sheets and the table of formats that their cells refer to
// by number. Internal to the workbook model, its writer and its reader.
#include "core/xlsx/Workbook.h"

#include <QHash>

#include <unordered_map>

namespace core::xlsx {

size_t qHash(const Border& b, size_t seed = 0);
size_t qHash(const Style& s, size_t seed = 0);

struct BookData {
    std::vector<std::unique_ptr<Sheet>> sheets;
    int active = 0;
    int sheetsEverAdded = 0;

    // Formats by id; id 0 is the default format.
    std::vector<Style> styles;
    QHash<Style, quint32> styleIds;
    // Texts that format changes name (fonts, number formats), by id.
    QHash<QString, quint32> strings;

    quint32 intern(const Style& style);
    quint32 stringId(const QString& text);

    // The format that a change (key) makes of format `from`; each pair is worked out once.
    template <class Change> quint32 transition(quint32 from, quint64 key, const Change& change)
    {
        const auto it = transitions.find({from, key});
        if (it != transitions.end())
            return it->second;
        Style s = styles[from];
        change(s);
        const quint32 to = intern(s);
        transitions.emplace(std::pair<quint32, quint64>{from, key}, to);
        return to;
    }

    struct PairHash {
        size_t operator()(const std::pair<quint32, quint64>& p) const noexcept
        {
            return std::hash<quint64>()(p.second * 0x9E3779B97F4A7C15ULL ^ p.first);
        }
    };
    std::unordered_map<std::pair<quint32, quint64>, quint32, PairHash> transitions;
};

} // namespace core::xlsx
