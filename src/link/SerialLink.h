#pragma once
// The main window's serial port commMain with its frame-end timer tmrRcvEnd (50 ms) and its
// receive buffer. It is opened at 115200 baud, 8 data bits, no parity, 1 stop bit for one
// serial terminal at a time, on that terminal's 포트번호.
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

    // Opens the port of this COM number (or device path) for the terminal of termCode.
    bool open(const QString& port, const QString& termCode);
    void close();
    // The open port now serves the terminal of termCode (another terminal on the same port).
    void serve(const QString& termCode) { termCode_ = termCode.trimmed(); }
    bool isOpen() const { return port_.isOpen(); }
    // The COM port number or device path the port is open on, and the terminal it serves.
    QString portName() const { return portName_; }
    QString termCode() const { return termCode_; }
    bool write(const QByteArray& frame);

    ReceiveBuffer& buffer() { return buffer_; }
    QTimer tmrRcvEnd;

private:
    SerialLinkEvents* events_;
    QSerialPort port_;
    QString portName_;
    QString termCode_;
    ReceiveBuffer buffer_;
};

} // namespace links
