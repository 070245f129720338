#pragma once

#include <QJsonObject>

// True when a scan result is a completed live session of at least 60
// seconds with packet activity from a programmed USB device: the schema
// "halcyrentix.vorn.scan-result.v1", not a demo or intake-only result, status
// "complete", duration at least 60 s, packets counted, device state "on",
// hardware id, session id and client name present, and, when recorded, an
// elapsed time of at least 60000 ms and a largest packet gap of at most
// 5000 ms. Missing or wrongly typed members fail the test; the record is only
// read. Safe to call from any thread.
bool isCompletedUsbScanResult(const QJsonObject &record);
