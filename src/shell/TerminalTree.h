#pragma once
// The dashboard's terminal tree (logic of VSFGTree): the company name as root and one row per
// registered terminal in code order, with the lamp of each networked terminal's shared link.
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

namespace shell {

enum class TreeLamp {
    Root,    // the company name
    Serial,  // a serial terminal: blue, never lit (no shared link)
    Offline, // a networked terminal whose link has not answered: red
    Online,  // a networked terminal that answered on its link: black
};

struct TreeRow {
    QString text;
    TreeLamp lamp = TreeLamp::Root;
};

class TerminalTree : public QObject {
    Q_OBJECT
public:
    explicit TerminalTree(QObject* parent = nullptr);

    // The row text of a terminal: the code filled with blanks to five characters, " : ", the
    // place ("A01   : 본관").
    static QString rowText(const QString& code, const QString& place);
    // The terminal code of a row text: its first five characters without blanks.
    static QString codeOf(const QString& rowText);
    static QColor textColor(TreeLamp lamp);

    // Rebuilds the rows from gCompanyName and 단말기정보; every networked terminal is offline.
    void GroupSetting();
    // Lights (connected) or darkens the lamp of every row of that terminal code.
    void GroupSetting_Connect(const QString& code, bool connected);

    const QList<TreeRow>& rows() const { return rows_; }
    // The pop-up menu is offered on a terminal row that is not red: a serial terminal or a
    // networked one that answered.
    bool offersMenu(int row) const;

signals:
    void rebuilt();
    void lampChanged(int row);

private:
    QList<TreeRow> rows_;
};

} // namespace shell
