/*
 * Implements the registration tab's command host with the terminal grid held in plain lists that a
 * test fills: rows, selected rows and the current row. The tab's logic reads them through the
 * overrides. showTermRow makes the row current and appends it to shown, and reloadLists counts its
 * calls. The other calls do nothing or return fixed values: terminal code T0001, and empty text,
 * zero or false elsewhere.
 */
#pragma once
// VSFGTermCard as data for the registration tab's logic: its rows, selection and current row; the
// rows shown and the reloads are recorded.
#include "registration/RegCommands.h"

namespace regtest {

struct TermGrid : users::RegCommandHost {
    bool connectionShown() const override { return false; }
    void resetProgress() override {}
    QString termCode() const override { return "T0001"; }
    QString versionText() const override { return {}; }
    QString termKind() const override { return {}; }
    int dataCardRows() const override { return 0; }
    users::TermUser dataCardCurrent() const override { return {}; }
    int termCardRows() const override { return int(rows.size()); }
    // Grid rows are numbered from 1, so row 1 is rows[0]. QList::value gives an empty TermUser for
    // row 0 or any row past the end.
    users::TermUser termCardRow(int row) const override { return rows.value(row - 1); }
    QList<int> termCardSelection() const override { return selection; }
    int termCardCurrentRow() const override { return current; }
    void setTermRowBlack(int) override {}
    void showTermRow(int row) override
    {
        current = row;
        shown << row;
    }
    void setMessage(const QString&) override {}
    void setBusy(bool) override {}
    void User_RegDataAdd(int) override {}
    void User_RegDataDelete() override {}
    void setWriteSlot(int) override {}
    void startJob(const QString&, int) override {}
    void User_DisconnStart() override {}
    void oneSendKX1() override {}
    void reloadLists() override { ++reloads; }

    QList<users::TermUser> rows;
    QList<int> selection;
    // The first row is current until showTermRow moves it.
    int current = 1;
    QList<int> shown;
    int reloads = 0;
};

} // namespace regtest
