/*
 * Opens and configures a link's QSerialPort and forwards what happens on it to SerialLinkEvents.
 * Each readyRead that yields bytes goes to serialData, an error on the open port goes to
 * serialFailed, and each tmrRcvEnd tick goes to serialFrameEndTick. The timer is only stopped
 * here; the owner starts it.
 */
#include "link/SerialLink.h"

#include "core/Install.h"

namespace links {

SerialLink::SerialLink(SerialLinkEvents* events, QObject* parent) : QObject(parent), events_(events)
{
    tmrRcvEnd.setInterval(50);
    connect(&tmrRcvEnd, &QTimer::timeout, this, [this] { events_->serialFrameEndTick(); });
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = port_.readAll();
        if (!bytes.isEmpty())
            events_->serialData(bytes);
    });
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // Timeouts, and errors on a port that is already closed, are ignored, so closing the port
        // or a read timeout never reports a failed link.
        if (e != QSerialPort::NoError && port_.isOpen() && e != QSerialPort::TimeoutError)
            events_->serialFailed();
    });
}

bool SerialLink::open(const QString& port, const QString& termCode, int baud)
{
    // Reopening always starts from a closed port with the timer stopped, the buffer empty and the
    // names cleared.
    close();
    port_.setPortName(core::serialDevice(port));
    port_.setBaudRate(baud);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    // When the open fails, the names stay cleared from close(), so portName() and termCode() read
    // empty.
    if (!port_.open(QIODevice::ReadWrite))
        return false;
    portName_ = port.trimmed();
    termCode_ = termCode.trimmed();
    buffer_.clear();
    return true;
}

void SerialLink::close()
{
    tmrRcvEnd.stop();
    if (port_.isOpen())
        port_.close();
    portName_.clear();
    termCode_.clear();
    buffer_.clear();
}

bool SerialLink::write(const QByteArray& frame)
{
    if (!port_.isOpen())
        return false;
    // A short write counts as a failure, but the flush still runs for whatever was accepted.
    const bool written = port_.write(frame) == frame.size();
    port_.flush(); // out at once, as on the sockets
    return written;
}

} // namespace links
