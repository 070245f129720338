#pragma once

#include <QString>

// Finds "VID_xxxx ... PID_xxxx" (or with colons, any case) anywhere in the
// text. The out-parameters are written only on success.
bool parseVidPid(const QString &text, quint16 *vendorId = nullptr, quint16 *productId = nullptr);

// True only when both texts parse and carry the same vendor and product id.
bool sameHardwareId(const QString &first, const QString &second);

// "5608:0808": both ids as four upper-case hex digits.
QString formatVidPid(quint16 vendorId, quint16 productId);
