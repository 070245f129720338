// The device endpoint parser on arbitrary text (UTF-8 of the input).
//
// Properties: a refused endpoint says why; an accepted one has a transport
// name, a frame length that is not negative, and a port in range where a
// network transport needs one.

#include "FuzzSupport.h"

#include "device/core/DeviceEndpoint.h"

#include <cstdint>

using fuzzsupport::require;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    DeviceEndpoint endpoint;
    QString error;
    if (!parseDeviceEndpoint(text, &endpoint, &error)) {
        require(!error.isEmpty(), "a refused endpoint says why");
        return 0;
    }
    require(!transportName(endpoint.transport).isEmpty(), "an accepted endpoint names its transport");
    require(endpoint.frameLength >= 0, "the frame length is not negative");
    if (endpoint.transport == DeviceEndpoint::Transport::Tcp)
        require(endpoint.port > 0 && endpoint.port <= 65535 && !endpoint.host.isEmpty(),
                "a TCP peer has host and port");
    if (endpoint.transport == DeviceEndpoint::Transport::Udp)
        require(endpoint.port >= 0 && endpoint.port <= 65535, "a UDP port is in range");

    // The helpers the transports call directly.
    QByteArray delimiter;
    decodeHexDelimiter(text, &delimiter);
    isIpAddressLiteral(text);
    isValidBluetoothAddress(text);
    return 0;
}
