#pragma once
// The terminal pop-up menu of the dashboard's tree (logic of frmZMenu's menu "Popup"): its
// items with their edition and site variants, and what each item checks, logs, hands over and
// starts for the terminal of the tree's current row.
#include <QList>
#include <QString>
#include <functional>

namespace shell {

enum class MenuItem {
    EventRead,    // subEventRead
    Line1,        // subLine1
    CardReg,      // subCardReg
    Config,       // subConfig
    Line2,        // subLine2
    DoorOpen,     // subDoorOpen
    DoorOpenLong, // subDoorOpenLong
    DoorClose,    // subDoorClose
    TimeSet,      // subTimeSet
    Line3,        // subLine3
    TermReset,    // subTermReset
};

struct MenuEntry {
    MenuItem item;
    QString name;    // "subEventRead", ...
    QString caption; // "-" for a separator
    bool visible = true;
};

class TerminalMenu {
public:
    // Sends a remote door or clock command ("DOOR", "DOORLONG", "DOORCLOSE", "RTC") to a terminal.
    using RemoteStart = std::function<void(const QString& command, const QString& termCode)>;

    explicit TerminalMenu(RemoteStart remoteStart = {});

    // False in the edition that offers no menu ("WEX").
    static bool popsUp();
    // The items in menu order, with the variants of the site and the edition applied.
    static QList<MenuEntry> entries();

    // The item chosen for the terminal of that code.
    void choose(MenuItem item, const QString& termCode);

    // The terminal of the item last chosen.
    const QString& termCode() const { return termCode_; }

private:
    void remote(const QString& logText, const QString& command, const QString& termCode);

    RemoteStart remoteStart_;
    QString termCode_;
};

} // namespace shell
