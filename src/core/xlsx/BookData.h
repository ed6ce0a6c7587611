#pragma once
// The shared part of a workbook: its sheets and the table of formats that their cells refer to
// by number. Internal to the workbook model, its writer and its reader.
#include "core/xlsx/Workbook.h"

#include <QHash>

#include <deque>
#include <unordered_map>

class QFile;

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
    // The sheets by their names' keys (nameKey): sheets whose names are the same but for letter
    // case share a key.
    QMultiHash<QString, const Sheet*> names;
    static QString nameKey(const QString& name);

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

    // --- The cells' memory (Workbook.h) ---------------------------------------------------------
    BookData();
    ~BookData();

    static constexpr size_t kDefaultMemoryLimit = size_t(16) << 20;
    size_t memoryLimit = kDefaultMemoryLimit;
    size_t resident = 0; // bytes the blocks in memory hold
    int residentBlocks = 0;
    // The block used last, which stays in memory whatever the limit: a cell of it may be in hand.
    const Sheet* currentSheet = nullptr;
    int currentBlock = -1;
    // Blocks in the order they were used; an entry whose block has been used since, or has gone
    // to the file, is stale and skipped.
    struct Use {
        const Sheet* sheet;
        int block;
        quint64 touched;
    };
    std::deque<Use> uses;
    quint64 touches = 0;

    // The temporary file, made when the first block goes there.
    std::unique_ptr<QFile> spillFile;
    qint64 spillEnd = 0;
    bool spillRefused = false; // the file could not be made or written: rows stay in memory
    qint64 spilledBytes = 0;   // written into the file in all
    // Rows that could not be read back from the file: the workbook is no longer whole.
    bool rowsLost = false;

    // The path of the temporary file, empty while there is none.
    QString spillPath() const;
    // Writes a block's bytes at the end of the file (made when there is none) and tells where;
    // false when it cannot (the file is then refused from here on).
    bool append(const QByteArray& data, qint64& at);
    // The bytes written at `at`; a null array when they cannot be read whole.
    QByteArray readBack(qint64 at, qint64 size) const;
    // Counts a block as used now.
    void use(const Sheet* sheet, int block, quint64& touched);
    // Moves blocks used longest ago into the file until the memory is under the limit again.
    void relieve();
    // Moves every block into the file (as far as it takes them).
    void relieveAll();
};

} // namespace core::xlsx
