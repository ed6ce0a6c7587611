#pragma once
// A serial port with its frame-end timer tmrRcvEnd and its receive buffer: the main window's
// commMain (115200 baud, 8 data bits, no parity, 1 stop bit, a 50 ms frame-end tick, for one
// serial terminal at a time on that terminal's 포트번호), or the port of a job link.
#include "link/ReceiveBuffer.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>

namespace links {

class SerialLinkEvents {
public:
    virtual ~SerialLinkEvents() = default;
    virtual void serialData(const QByteArray& bytes) = 0;
    virtual void serialFailed() = 0;          // the port failed while open
    virtual void serialFrameEndTick() = 0;    // tmrRcvEnd
};

class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(SerialLinkEvents* events, QObject* parent = nullptr);

    // Opens the port of this COM number (or device path) for the terminal of termCode, 8N1.
    bool open(const QString& port, const QString& termCode, int baud = 115200);
    void close();
    // The open port now serves the terminal of termCode (another terminal on the same port).
    void serve(const QString& termCode) { termCode_ = termCode.trimmed(); }
    bool isOpen() const { return port_.isOpen(); }
    // The COM port number or device path the port is open on, and the terminal it serves.
    QString portName() const { return portName_; }
    QString termCode() const { return termCode_; }
    bool write(const QByteArray& frame);

    ReceiveBuffer& buffer() { return buffer_; }
    const ReceiveBuffer& buffer() const { return buffer_; }
    QTimer tmrRcvEnd;

private:
    SerialLinkEvents* events_;
    QSerialPort port_;
    QString portName_;
    QString termCode_;
    ReceiveBuffer buffer_;
};

} // namespace links
