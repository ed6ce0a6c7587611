#pragma once
// Form1, termfinder's one window: the list of found terminals on the left, the settings fields
// on the right, "검 사" (search) and "설 정" (settings write) under them. Closing it ends the
// program. The logic lives in FinderForm.h; this binds the widgets and the socket.
#include "finder/FinderForm.h"

#include <QUdpSocket>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace termfinder {

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(const Options& options, QWidget* parent = nullptr);

    bool bound() const { return bound_; }
    // The fields as the user left them, and filling them.
    FinderFields fields() const;
    void setFields(const FinderFields& f);

    // The two buttons.
    void Command2_Click(); // "검 사"
    void Command1_Click(); // "설 정"

    // --- For tests ------------------------------------------------------------------------------
    QListWidget* list() const { return List; }
    QLineEdit* field(Field f) const;
    QButtonGroup* modeOptions() const { return optMODE; }
    QCheckBox* dhcpBox() const { return chkDHCP; }
    QPushButton* searchButton() const { return Command2; }
    QPushButton* writeButton() const { return Command1; }
    const ReplyList& replies() const { return replies_; }

private:
    void send(proto::Byte command);
    void readPending();
    void Winsock_DataArrival(const QByteArray& datagram);
    void fill(const std::optional<proto::finder::RecordFill>& f);
    void showList();

    Options options_;
    QUdpSocket Winsock;
    bool bound_ = false;
    ReplyList replies_;

    QListWidget* List = nullptr;
    QLineEdit* txtID = nullptr;
    QButtonGroup* optMODE = nullptr;
    QLineEdit* txtIP = nullptr;
    QLineEdit* txtPort = nullptr;
    QCheckBox* chkDHCP = nullptr;
    QLineEdit* txtLocalIP = nullptr;
    QLineEdit* txtLocalSubnet = nullptr;
    QLineEdit* txtLocalGateway = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace termfinder
