#pragma once
// The LAN finder of frmFinder: finds the networked terminals by a UDP broadcast, lists those of
// the registrable model, keeps the device number of every terminal that answered, shows the
// settings of the chosen one, and registers the listed terminals with fresh network settings.
//
// The finder speaks on UDP port 23 to 255.255.255.255; Install.INI may move it:
//   [Finder]  Port=23                  the local port and the port requests go to
//             Broadcast=255.255.255.255  the address requests go to
//             LocalAddress=            the PC's own address (default: the first IPv4 address
//                                      of an interface that is up, not the loopback)
// Binding a port below 1024 needs root or the capability to bind low ports; a port that cannot
// be bound is told and nothing is searched.
//
// Nothing of the finder goes into any log, and nothing of it stays when its window closes.
#include "link/proto/FinderPacket.h"
#include "link/proto/FinderRecord.h"

#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QUdpSocket>

#include <string>
#include <vector>

namespace terminals {

inline const QString kFinderName = QStringLiteral("frmFinder");
inline const QString kFinderCaption = QStringLiteral(" VORAN KX1   자동등록 작업");
inline const QString kHostErrorText = QStringLiteral("네트워크 정보를 확인후 정확한 정보를 설정후 사용하십시오.");
inline const QString kHostErrorTitle = QStringLiteral("호스트 오류");
inline const QString kFinderPortText =
    QStringLiteral("단말기 검색에 사용하는 UDP %1번 포트를 열 수 없습니다.\r\n\r\n"
                   "다른 프로그램(단말기 검색 프로그램 등)이 사용중이거나, 1024번 아래의 포트를 열 권한이 없습니다.");
inline const QString kFinderPortTitle = QStringLiteral("포트 오류");
inline const QString kNoLineText = QStringLiteral("등록할 단말기를 목록에서 선택하십시오.");
inline const QString kNoEntryText =
    QStringLiteral("선택한 단말기의 검사 정보가 없습니다. 다시 검사후 작업을 수행하십시오.");
inline const QString kChooseTitle = QStringLiteral("단말기 선택");
inline const QString kWriteFailedText =
    QStringLiteral("단말기에 네트워크 설정을 보내지 못했습니다. 네트워크 정보를 확인후 다시 작업을 수행하십시오.");
inline const QString kWriteFailedTitle = QStringLiteral("설정 오류");

// Where the finder speaks (Install.INI [Finder]).
struct FinderConfig {
    quint16 port = 23;
    QHostAddress broadcast{QHostAddress::Broadcast};
    QString ownAddress; // "" when the PC has no address
};
FinderConfig finderConfig();
// The first IPv4 address of an interface that is up and running, not the loopback; "".
QString firstOwnAddress();

// The detail boxes (display only) are the finder fields that termfinder has too: filled by the
// PC's defaults (proto::finder::startFields) and by the chosen line.
using FinderBoxes = proto::finder::FinderFields;

// The buttons by edition: "검 사" everywhere but QELM and Orlev_Comp, which show "개별등록"
// in its place; "전체등록" always.
struct FinderButtons {
    bool search = true;
    bool oneSave = false;
};
FinderButtons finderButtons();

class LanFinder : public QObject {
    Q_OBJECT
public:
    explicit LanFinder(FinderConfig config = finderConfig(), QObject* parent = nullptr);

    // The window's load: binds the socket, fills the defaults and runs the first search. False
    // when the port could not be bound (told; nothing searched then or later).
    bool load();
    bool bound() const { return bound_; }
    const FinderConfig& config() const { return config_; }

    // "검 사": both tables and the list made anew, then a search request from the boxes.
    void search();
    // One datagram that arrived on the socket.
    void Winsock_DataArrival(const QByteArray& datagram);
    // A line chosen in the list (-1: none): its terminal's settings fill the boxes.
    void selectLine(int row);

    // "전체등록": every listed terminal; "개별등록": the one of the chosen line. Administrators
    // only; refused while a terminal job holds a link.
    void cmdAllSave();
    void cmdOneSave();

    // --- What the window shows ---------------------------------------------------------------
    const QStringList& lines() const { return lines_; } // List
    int selectedLine() const { return selected_; }
    const FinderBoxes& boxes() const { return boxes_; }

    // --- The tables, for the registration and for tests ------------------------------------------
    std::vector<std::string> FoundEntries;      // one record per listed terminal (101)
    int FoundCount = 0;
    std::vector<std::string> AnsweredDeviceNos; // the device number of every answer (101)
    int AnsweredCount = 0;
    int NextOctet = 0;
    int NextPort = 0;
    QString txtDeviceID;    // the terminal being registered
    QStringList probeLines; // a diagnostic line of every address probe

signals:
    void linesChanged();
    void selectionChanged(int row);
    void boxesChanged();
    // A request could not be sent: the window closes (tmrEnd).
    void sendFailed();
    // A registration ran: the register's list is read again where its window is open.
    void registerChanged();

private:
    void readPending();
    bool send(const proto::FinderPacket& packet);
    bool sendBytes(const std::array<proto::Byte, proto::finder::kRequestSize>& bytes);
    void clearTables();
    void registerFound(const std::vector<int>& entries);
    bool registerEntry(const std::string& entry);

    FinderConfig config_;
    QUdpSocket Winsock;
    bool bound_ = false;
    QStringList lines_;
    int selected_ = -1;
    FinderBoxes boxes_;
};

} // namespace terminals
