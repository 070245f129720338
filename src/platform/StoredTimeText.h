#pragma once

#include <QDateTime>
#include <QString>

// Times and names the program stores (a backup's stamp, a report's time, a
// record's creation) are written in plain digits 0-9 whatever the system's
// locale: the toolkit's own formatting writes the locale's digits (Arabic-
// Indic under ar_EG, Devanagari under mr_IN), which no stamp reader, name
// pattern or text order expects. Every stored time is written through
// storedTimeText and read through storedTimeFromText, which also reads what
// an older version wrote in a locale's digits.

// time in format ("yyyyMMdd-HHmmss-zzz", "yyyy-MM-ddTHH:mm:ss") with the
// C locale's digits and names; Qt::ISODate for an ISO time with its zone.
QString storedTimeText(const QDateTime &time, const QString &format);
QString storedTimeText(const QDateTime &time, Qt::DateFormat format = Qt::ISODate);

// text with every decimal digit of any script as the plain digit of the
// same value; every other character as it is.
QString withPlainDigits(const QString &text);

// A stored time in format, its digits of any script; zone is the time zone the
// text is in (a format without a zone). Invalid when it does not read.
QDateTime storedTimeFromText(const QString &text, const QString &format, Qt::TimeSpec zone);
// A stored ISO 8601 time (with or without milliseconds and zone), its
// digits of any script; one without a zone is local time. Invalid when it
// does not read.
QDateTime storedTimeFromText(const QString &text);
