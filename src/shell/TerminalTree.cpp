/*
 * Keeps the tree's rows: row 0 is always the company name, followed by one row per terminal.
 * GroupSetting rebuilds them from the database and emits rebuilt. GroupSetting_Connect changes the
 * lamps and emits lampChanged for each row it changes.
 */
#include "shell/TerminalTree.h"

#include "core/Database.h"
#include "core/State.h"

#include <QSqlQuery>
#include <QVariant>

namespace shell {

TerminalTree::TerminalTree(QObject* parent) : QObject(parent) {}

QString TerminalTree::rowText(const QString& code, const QString& place)
{
    // Codes longer than five characters are cut, so codeOf, which reads the first five characters,
    // gets back the same code.
    return code.trimmed().leftJustified(5, QLatin1Char(' '), true) + QStringLiteral(" : ") + place.trimmed();
}

QString TerminalTree::codeOf(const QString& rowText) { return rowText.left(5).trimmed(); }

QColor TerminalTree::textColor(TreeLamp lamp)
{
    switch (lamp) {
    case TreeLamp::Serial: return QColor(0, 0, 255);
    case TreeLamp::Offline: return QColor(255, 0, 0);
    case TreeLamp::Root:
    case TreeLamp::Online: break;
    }
    return QColor(0, 0, 0);
}

void TerminalTree::GroupSetting()
{
    rows_.clear();
    rows_.append({core::G().gCompanyName, TreeLamp::Root});
    QSqlQuery q(core::mainConn());
    q.exec(QStringLiteral("Select 단말기코드, 설치장소, 통신구분 From 단말기정보 Order By 단말기코드"));
    while (q.next()) {
        bool numeric = false;
        // A blank, non-numeric or nonzero link type counts as networked and starts out offline.
        const int linkType = q.value(2).toString().trimmed().toInt(&numeric);
        const TreeLamp lamp = numeric && linkType == 0 ? TreeLamp::Serial : TreeLamp::Offline;
        rows_.append({rowText(q.value(0).toString(), q.value(1).toString()), lamp});
    }
    emit rebuilt();
}

void TerminalTree::GroupSetting_Connect(const QString& code, bool connected)
{
    const QString wanted = code.trimmed();
    // Starts at row 1 so the root row is never matched. Every row with that code is updated.
    for (int i = 1; i < rows_.size(); ++i) {
        if (codeOf(rows_[i].text) != wanted)
            continue;
        rows_[i].lamp = connected ? TreeLamp::Online : TreeLamp::Offline;
        emit lampChanged(i);
    }
}

bool TerminalTree::offersMenu(int row) const
{
    // The root row and rows out of range never offer the menu.
    return row > 0 && row < rows_.size() && rows_[row].lamp != TreeLamp::Offline;
}

} // namespace shell
