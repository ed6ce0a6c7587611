#pragma once
// A test case of the remote door job: the link fixture's program folder, database and link set,
// terminals with or without their settings row, and what the job saved.
#include "link/LinkFixture.h"
#include "terminals/RemoteDoor.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace doortest {

// Terminal kinds as the register stores them.
constexpr int kTrm2700S = 0;
constexpr int kKx1 = 3;
constexpr int kKdr610 = 4;

struct DoorCase : linktest::LinkCase {
    // A 단말기정보 row; with device >= 0 also its 단말기환경 row with that device number and 예약3.
    void addDoorTerminal(const QString& code, int kind, int type, const QVariant& ip, const QVariant& port,
                         int device = 1, const QString& reserve3 = QString(), int comPort = 0)
    {
        exec("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
             "VALUES (?, '정문', ?, ?, ?, ?, ?, 1)",
             {code, kind, type, comPort, ip, port});
        if (device >= 0 && reserve3.isNull())
            exec("INSERT INTO 단말기환경 (단말기코드, 기기번호) VALUES (?, ?)", {code, device});
        else if (device >= 0)
            exec("INSERT INTO 단말기환경 (단말기코드, 기기번호, 예약3) VALUES (?, ?, ?)", {code, device, reserve3});
    }
    static QString reserve3(const QString& code)
    {
        QSqlQuery q(core::mainConn());
        q.prepare(QStringLiteral("SELECT 예약3 FROM 단말기환경 WHERE 단말기코드 = ?"));
        q.addBindValue(code);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
};

// Modes of both doors.
inline terminals::DoorModes modes(terminals::DoorMode door1, const QString& seconds1, terminals::DoorMode door2,
                                  const QString& seconds2)
{
    terminals::DoorModes m;
    m.door[0] = {door1, seconds1};
    m.door[1] = {door2, seconds2};
    return m;
}

// The speed a serial device was last set to (through another descriptor of the same device).
inline speed_t deviceSpeed(const QString& path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    const bool ok = fd >= 0 && tcgetattr(fd, &t) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok ? cfgetospeed(&t) : B0;
}

inline void setDeviceSpeed(const QString& path, speed_t speed)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    if (fd >= 0 && tcgetattr(fd, &t) == 0) {
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        tcsetattr(fd, TCSANOW, &t);
    }
    if (fd >= 0)
        ::close(fd);
}

} // namespace doortest
