#include "PrintSystemRelay.h"

#include <QByteArray>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <list>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace vornexa::test {

namespace {

using Clock = std::chrono::steady_clock;

// The size of one piece of an answer passed back slowly.
constexpr int kSlowPieceBytes = 16384;

// Where a client's byte stream stands: which part of an HTTP request the
// next byte belongs to.
class RequestReader
{
public:
    // Feeds one byte; true when it is the first byte of a new request.
    bool feed(char byte)
    {
        switch (m_state) {
        case State::Idle:
            m_state = State::Headers;
            m_line.clear();
            m_headers.clear();
            // With m_head empty, operation() is -1 again until this request's own body comes, so
            // the previous request's operation is not taken for it.
            m_head.clear();
            m_headers.append(byte);
            return true;
        case State::Headers:
            m_headers.append(byte);
            if (m_headers.endsWith("\r\n\r\n"))
                headersDone();
            return false;
        case State::Body:
            keepHead(byte);
            // The byte that brings the count to 0 is the body's last one; from Idle the next byte
            // on a kept-open connection starts a new request.
            if (--m_remaining <= 0)
                m_state = State::Idle;
            return false;
        case State::ChunkSize:
            m_line.append(byte);
            if (m_line.endsWith("\r\n")) {
                const QByteArray size = m_line.left(m_line.indexOf(';')).trimmed();
                m_remaining = size.split('\r').first().toLongLong(nullptr, 16);
                m_line.clear();
                m_state = m_remaining > 0 ? State::ChunkData : State::Trailer;
            }
            return false;
        case State::ChunkData:
            keepHead(byte);
            if (--m_remaining <= 0) {
                m_state = State::ChunkEnd;
                // The line break after a chunk's data is two bytes, which ChunkEnd counts off
                // without looking at them.
                m_remaining = 2;
            }
            return false;
        case State::ChunkEnd:
            if (--m_remaining <= 0)
                m_state = State::ChunkSize;
            return false;
        case State::Trailer:
            m_line.append(byte);
            if (m_line.endsWith("\r\n")) {
                // A line holding nothing but its line break ends the trailer and with it the
                // request; a trailer field leaves the state as it is.
                const bool last = m_line == "\r\n";
                m_line.clear();
                if (last)
                    m_state = State::Idle;
            }
            return false;
        }
        return false;
    }

    // The IPP operation of the request under way, once its body's first
    // four bytes (version, operation) came; -1 before.
    int operation() const
    {
        // Big-endian, as IPP sends it: the bytes 01 01 00 09 give operation 9. The uchar casts
        // keep a byte of 0x80 or more from turning negative.
        return m_head.size() < 4 ? -1 : (int(uchar(m_head.at(2))) << 8) | int(uchar(m_head.at(3)));
    }

private:
    enum class State { Idle, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

    void keepHead(char byte)
    {
        if (m_head.size() < 4)
            m_head.append(byte);
    }

    void headersDone()
    {
        // Header names may come in any case, so the search runs on a lower-case copy. The line
        // break in front of each searched name ties the match to the start of a header line.
        const QByteArray lower = m_headers.toLower();
        // Stays Idle when neither header below announces a body, or when the length is 0: such a
        // request ends with its headers, and operation() stays -1 for it.
        m_state = State::Idle;
        if (lower.contains("\r\ntransfer-encoding: chunked")) {
            m_state = State::ChunkSize;
            return;
        }
        const int at = lower.indexOf("\r\ncontent-length:");
        if (at >= 0) {
            const int end = lower.indexOf("\r\n", at + 2);
            // 17 is the length of the searched text, line break and colon included:
            // "content-length: 120" leaves " 120", trimmed to 120.
            m_remaining = lower.mid(at + 17, end - at - 17).trimmed().toLongLong();
            if (m_remaining > 0)
                m_state = State::Body;
        }
    }

    State m_state = State::Idle;
    QByteArray m_head;
    QByteArray m_headers;
    QByteArray m_line;
    qint64 m_remaining = 0;
};

// A piece of an answer and the earliest moment it may go to the client. Due times never decrease
// along a connection's queue, so looking at its front is enough.
struct Pending
{
    Clock::time_point due;
    QByteArray bytes;
};

// One client and its own link to the scheduler. run() sets done and closes both descriptors at the
// end of the same pass.
struct Connection
{
    int client = -1;
    int server = -1;
    RequestReader reader;
    // Requests started on this connection.
    int requests = 0;
    // A swallowed request: nothing more passes either way.
    bool swallowed = false;
    // The request under way: its operation was counted; its bytes are held
    // until its operation says whether it passes (CutsTheFirstLook,
    // LosesTwoLooks).
    bool counted = false;
    // True from a request's first byte until its operation is known; meanwhile its bytes go to
    // held instead of to the scheduler.
    bool deciding = false;
    QByteArray held;
    // The answer is cut half-way: gathered until its body starts.
    bool cutAnswer = false;
    QByteArray cutBuffer;
    std::deque<Pending> answers;
    // When the last piece queued is due (AnswersSlowly).
    Clock::time_point lastDue;
    bool done = false;
};

// Setting the descriptor to -1 makes a second call harmless and lets poll() skip the entry.
void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Sends everything or returns false once the peer is gone; a partial send goes on from where it
// stopped. MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would
// end the whole test process.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd wait{fd, POLLOUT, 0};
                ::poll(&wait, 1, 1000);
                continue;
            }
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

PrintSystemRelay::~PrintSystemRelay()
{
    stop();
}

// The upstream is not contacted here but once per accepted client, so a missing scheduler does not
// make this fail. Call stop() before starting again: replacing a thread that is still joinable
// ends the process.
bool PrintSystemRelay::start(Mode mode, const QString &upstream, QString *error, int delayMs)
{
    m_mode = mode;
    m_lostFollowUp = false;
    m_spoiledLooks = 0;
    {
        std::lock_guard<std::mutex> locker(m_operationsLock);
        m_operations.clear();
    }
    m_upstream = upstream;
    m_delayMs = delayMs;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so the system picks a free one at bind() and getsockname() writes it
    // back into address. Listening begins before the thread exists, so a client may connect as
    // soon as start() returns.
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 64) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0
        || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        if (error)
            *error = QStringLiteral("relay: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        closeFd(m_listener);
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::make_unique<std::thread>([this] { run(); });
    return true;
}

// Does nothing when the relay is not running, so the destructor may follow an explicit call.
void PrintSystemRelay::stop()
{
    if (!m_thread)
        return;
    const char stopByte = 0;
    (void)!::write(m_wake[1], &stopByte, 1);
    // The thread still polls the listener and the pipe, so they are closed only after it has
    // ended.
    m_thread->join();
    m_thread.reset();
    closeFd(m_listener);
    closeFd(m_wake[0]);
    closeFd(m_wake[1]);
}

// 0 for an operation not seen. Requests swallowed by the relay are not counted; the counts outlive
// stop() and are cleared by the next start().
int PrintSystemRelay::operations(int operation) const
{
    std::lock_guard<std::mutex> locker(m_operationsLock);
    const auto found = m_operations.find(operation);
    return found == m_operations.end() ? 0 : found->second;
}

QString PrintSystemRelay::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QStringList PrintSystemRelay::environment() const
{
    return {QStringLiteral("CUPS_SERVER=") + address()};
}

void PrintSystemRelay::run()
{
    std::list<Connection> connections;
    for (;;) {
        // Rebuilt on each pass: the pipe at 0, the listener at 1, then two entries per connection
        // in list order, so the second connection's client is at 4 and its server at 5.
        std::vector<pollfd> fds;
        fds.push_back({m_wake[0], POLLIN, 0});
        fds.push_back({m_listener, POLLIN, 0});
        for (const Connection &connection : connections) {
            fds.push_back({connection.client, POLLIN, 0});
            fds.push_back({connection.server, short(connection.server >= 0 ? POLLIN : 0), 0});
        }
        // -1 waits without limit when no answer is queued; otherwise the earliest due one decides:
        // fronts due in 30 and 12 ms give 12.
        int timeoutMs = -1;
        const Clock::time_point now = Clock::now();
        for (const Connection &connection : connections) {
            if (!connection.answers.empty()) {
                const auto wait =
                    std::chrono::duration_cast<std::chrono::milliseconds>(connection.answers.front().due - now).count();
                // An overdue answer would give a negative number, which poll() takes as no limit
                // at all, hence the floor of 0.
                const int due = int(std::max<long long>(0, wait));
                timeoutMs = timeoutMs < 0 ? due : std::min(timeoutMs, due);
            }
        }
        // An interrupted poll leaves every revents at the 0 it was given, so the pass goes on and
        // just sends what is due.
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR)
            break;
        if (fds.at(0).revents)
            break;
        if (fds.at(1).revents & POLLIN) {
            Connection connection;
            connection.client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection.client >= 0) {
                ++m_connections;
                if (m_mode != Mode::Silent) {
                    connection.server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    sockaddr_un target{};
                    target.sun_family = AF_UNIX;
                    const QByteArray path = m_upstream.toLocal8Bit();
                    std::strncpy(target.sun_path, path.constData(), sizeof target.sun_path - 1);
                    // Without a scheduler the server stays -1, and the check at the end of this
                    // pass closes the client's connection.
                    if (::connect(connection.server, reinterpret_cast<sockaddr *>(&target), sizeof target) != 0)
                        closeFd(connection.server);
                }
                connections.push_back(std::move(connection));
            }
        }
        size_t index = 2;
        for (Connection &connection : connections) {
            // A connection accepted in this pass has no entry in fds yet; it counts as having no
            // events and is polled from the next pass on.
            const short clientEvents = index < fds.size() ? fds.at(index).revents : 0;
            const short serverEvents = index + 1 < fds.size() ? fds.at(index + 1).revents : 0;
            index += 2;
            if (connection.done)
                continue;
            char buffer[16384];
            if (clientEvents) {
                const ssize_t got = ::recv(connection.client, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    connection.done = true;
                    continue;
                }
                if (m_mode == Mode::Silent || connection.swallowed)
                    continue;
                const bool byOperation = m_mode == Mode::CutsTheFirstLook || m_mode == Mode::LosesTwoLooks;
                // Bytes up to the start of a swallowed request pass on.
                QByteArray out;
                for (ssize_t at = 0; at < got; ++at) {
                    if (connection.reader.feed(buffer[at])) {
                        // Counted over all connections, whereas connection.requests counts on this
                        // one: with LosesEverySecondRequest the relay's 2nd and 4th requests are
                        // lost, whichever connections they come on.
                        const int count = ++m_requests;
                        const bool followUp = ++connection.requests == 2;
                        const bool loseFollowUp =
                            m_mode == Mode::LosesTheFirstFollowUpRequest && followUp && !m_lostFollowUp;
                        if (loseFollowUp)
                            m_lostFollowUp = true;
                        if ((m_mode == Mode::LosesEverySecondRequest && count % 2 == 0)
                            || (m_mode == Mode::LosesEveryFirstOfTwoRequests && count % 2 == 1) || loseFollowUp) {
                            // Leaving the loop here keeps even this request's first byte out of
                            // what is sent. The connection stays open, so the client waits for an
                            // answer instead of seeing a close.
                            connection.swallowed = true;
                            break;
                        }
                        connection.counted = false;
                        connection.deciding = byOperation;
                    }
                    (connection.deciding ? connection.held : out).append(buffer[at]);
                    const int operation = connection.reader.operation();
                    if (connection.counted || operation < 0)
                        continue;
                    // Later bytes of the same request still report the operation; this flag keeps
                    // them from counting it again.
                    connection.counted = true;
                    if (connection.deciding) {
                        connection.deciding = false;
                        // A look: the job's record asked first on its
                        // connection.
                        const bool look = operation == kGetJobAttributes && connection.requests == 1;
                        if (look && m_mode == Mode::LosesTwoLooks && m_spoiledLooks.load() < 2) {
                            ++m_spoiledLooks;
                            // The scheduler never sees this look, and the break skips the count
                            // below. A look whose answer is to be cut does pass on and is counted.
                            connection.swallowed = true;
                            connection.held.clear();
                            break;
                        }
                        if (look && m_mode == Mode::CutsTheFirstLook && m_spoiledLooks.load() < 1) {
                            ++m_spoiledLooks;
                            connection.cutAnswer = true;
                        }
                        out += connection.held;
                        connection.held.clear();
                    }
                    std::lock_guard<std::mutex> locker(m_operationsLock);
                    ++m_operations[operation];
                }
                if (!out.isEmpty()
                    && (connection.server < 0 || !writeAll(connection.server, out.constData(), out.size())))
                    connection.done = true;
            }
            if (serverEvents && connection.server >= 0) {
                const ssize_t got = ::recv(connection.server, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    // Answers still queued outlive the scheduler's end of the connection; the
                    // check after the sending loop ends it once they are gone.
                    closeFd(connection.server);
                    if (connection.answers.empty())
                        connection.done = true;
                } else if (connection.cutAnswer) {
                    // The headers and half of what came of the body, then
                    // the connection closes.
                    connection.cutBuffer += QByteArray(buffer, int(got));
                    const int headersEnd = connection.cutBuffer.indexOf("\r\n\r\n");
                    const int body = headersEnd < 0 ? 0 : connection.cutBuffer.size() - headersEnd - 4;
                    // Headers and body may come in separate reads, so nothing is sent until 16
                    // body bytes are there. With headersEnd at 200 and 304 bytes gathered, the
                    // body is 100 and 254 bytes go out.
                    if (headersEnd >= 0 && body >= 16) {
                        writeAll(connection.client, connection.cutBuffer.constData(), headersEnd + 4 + body / 2);
                        connection.done = true;
                    }
                } else if (!connection.swallowed && m_mode == Mode::AnswersSlowly) {
                    // Pieces of kSlowPieceBytes, whatever sizes the scheduler
                    // writes in, so the answer's time does not depend on them.
                    QByteArray bytes(buffer, int(got));
                    while (!bytes.isEmpty()) {
                        if (connection.answers.empty() || connection.answers.back().bytes.size() >= kSlowPieceBytes) {
                            // Counting from the previous piece's due time spaces the pieces
                            // m_delayMs apart even when the scheduler writes them all at once.
                            const Clock::time_point due =
                                std::max(Clock::now(), connection.lastDue) + std::chrono::milliseconds(m_delayMs);
                            connection.lastDue = due;
                            connection.answers.push_back({due, QByteArray()});
                        }
                        QByteArray &piece = connection.answers.back().bytes;
                        // The last queued piece is filled up before a new one starts: two reads of
                        // 10000 bytes give a piece of 16384 and one of 3616.
                        const int room = kSlowPieceBytes - piece.size();
                        piece += bytes.left(room);
                        bytes.remove(0, room);
                    }
                } else if (!connection.swallowed) {
                    // With no delay the piece is due at once, and the loop below sends it in this
                    // same pass.
                    connection.answers.push_back(
                        {Clock::now() + std::chrono::milliseconds(m_mode == Mode::AnswersLate ? m_delayMs : 0),
                         QByteArray(buffer, int(got))});
                }
            }
            while (!connection.answers.empty() && connection.answers.front().due <= Clock::now()) {
                // Copied first, because pop_front() destroys the queued piece.
                const QByteArray bytes = connection.answers.front().bytes;
                connection.answers.pop_front();
                if (!writeAll(connection.client, bytes.constData(), bytes.size()))
                    connection.done = true;
            }
            if (connection.server < 0 && connection.answers.empty() && m_mode != Mode::Silent && !connection.swallowed)
                connection.done = true;
        }
        // Finished connections are removed only now, since taking one out during the loop above
        // would complicate matching the rest to their entries in fds.
        for (auto it = connections.begin(); it != connections.end();) {
            if (it->done) {
                closeFd(it->client);
                closeFd(it->server);
                it = connections.erase(it);
            } else
                ++it;
        }
    }
    // Reached on the stop byte or a failed poll: answers still queued are dropped, and clients
    // left waiting see their connection close.
    for (Connection &connection : connections) {
        closeFd(connection.client);
        closeFd(connection.server);
    }
}

} // namespace vornexa::test
