/*
 * Works from socket signals, so the thread's event loop must run for anything to be accepted or
 * answered. Bytes gather per socket in m_buffers until the headers and the announced body are
 * complete; then the request is recorded and the current canned answer sent. A new answer()
 * therefore applies to requests completed after it.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A one-request-per-connection HTTP server on 127.0.0.1 that records each
// raw request and answers with the canned status and body set beforehand.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // The first header of that name wins, in any letter case; a missing one reads the same as
        // an empty one.
        QByteArray header(const QByteArray &name) const
        {
            for (const auto &pair : headers)
                if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
                    return pair.second;
            return {};
        }
    };

    LocalHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is drained.
            // Connections that never send a full request are counted too.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // Without a port argument the system picks a free one, so port() and baseUrl() are of use only
    // after this has succeeded.
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    void answer(int status, const QByteArray &body)
    {
        m_status = status;
        m_body = body;
    }
    // Takes requests and never answers them (a service that hangs).
    void stayQuiet() { m_quiet = true; }

    QList<Request> requests;
    int connections = 0;

private:
    void serve(QTcpSocket *socket)
    {
        // A request may arrive in pieces. This reference is valid only until the entry is removed
        // below, after the body has been copied out.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Request request;
        // "POST /a HTTP/1.1" gives POST and /a; value() yields empty text where a part is missing.
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        int length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            if (colon < 0)
                continue;
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            if (line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
                length = line.mid(colon + 1).trimmed().toInt();
        }
        // The 4 is the blank line's own bytes: with headers ending at 120 and a length of 30, 154
        // bytes are needed. Until then nothing is recorded, and the headers are parsed again when
        // more arrives.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        requests.append(request);
        m_buffers.remove(socket);
        if (m_quiet)
            return;
        QByteArray response = "HTTP/1.1 " + QByteArray::number(m_status)
                              + " Canned\r\n"
                                "Content-Type: application/json\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body;
        socket->write(response);
        // Closes only after the pending response is written; the disconnected signal then deletes
        // the socket.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_status = 200;
    bool m_quiet = false;
    QByteArray m_body;
};
