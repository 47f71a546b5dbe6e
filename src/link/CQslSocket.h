#pragma once
// The login service's client over TCP: a thin adapter that moves bytes between QTcpSocket and
// the codec on the GUI thread. The robot session derives from it and takes the callbacks.

#include "link/QslClient.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <string>

#include <QTcpSocket>
class SettingsStore;

class CQslSocket : public QObject, public QslClient {
    Q_OBJECT
public:
    explicit CQslSocket(const SettingsStore& settings, QObject* parent = nullptr);
    ~CQslSocket() override;

    // Starts connecting to the robot's service manager at a dotted IPv4 address; the result
    // comes through OnOpenConnection. Returns 0 or the socket error when it fails at once.
    int OpenConnection(const std::string& host, std::uint16_t port = qsl::ServiceManagerPort);
    void CloseConnection();

    // The robot closed the connection, after -1 went through the step's callback and it asked
    // to go on.
    virtual void OnClose(int error);

    // The PC's address as the robot sees it, and the robot's, as a.b.c.d values and as text.
    std::uint32_t LocalIPv4() const;
    std::string LocalAddress() const;
    std::string PeerAddress() const;

protected:
    int sendBytes(const std::uint8_t* data, std::size_t size) override;
    void closeTransport() override;

private:
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onError();

    const SettingsStore& settings_;
    QPointer<QTcpSocket> socket_;
    bool connected_ = false;
    std::array<std::uint8_t, qsl::FrameBufferSize> readBuffer_{};
};
