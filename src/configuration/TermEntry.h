#pragma once
// The entries of the terminal combos cboTerm of the user registration window's registration and
// configuration tabs: one line per terminal of 단말기정보, its code first, so that the tabs read
// the terminal of an entry back from it.
#include <QString>
#include <QStringList>

namespace users {

// One entry of cboTerm: the code cut or padded to 5 characters, the place padded and cut to 30
// bytes of CP949, and the link ("RS-232C [1]", "TCP/IP [10.0.0.5 / 5005]", "Server [5005]").
QString termComboEntry(const QString& code, const QString& place, int linkType, const QString& comPort,
                       const QString& address, const QString& tcpPort);
// The terminal code of an entry: its first 5 characters, trimmed.
QString termCodeOfEntry(const QString& entry);
// Every terminal of 단말기정보 in code order as combo entries (User_TermComboSet). A query that
// fails is logged and gives no entry (*ok false).
QStringList termComboEntries(bool* ok = nullptr);

} // namespace users
