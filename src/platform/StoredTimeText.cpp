#include "platform/StoredTimeText.h"

#include <QLocale>

QString storedTimeText(const QDateTime &time, const QString &format)
{
    return QLocale::c().toString(time, format);
}

QString storedTimeText(const QDateTime &time, Qt::DateFormat format)
{
    // The ISO forms are written in plain digits by the toolkit itself.
    return time.toString(format);
}

QString withPlainDigits(const QString &text)
{
    QString plain = text;
    for (QChar &character : plain) {
        const int value = character.digitValue();
        if (value >= 0 && character.category() == QChar::Number_DecimalDigit)
            character = QChar(u'0' + value);
    }
    return plain;
}

QDateTime storedTimeFromText(const QString &text, const QString &format, Qt::TimeSpec zone)
{
    // Read with the C locale: the system locale's reader expects its own
    // digits and names.
    QDateTime time = QLocale::c().toDateTime(withPlainDigits(text), format);
    if (time.isValid())
        time.setTimeSpec(zone);
    return time;
}

QDateTime storedTimeFromText(const QString &text)
{
    const QString plain = withPlainDigits(text.trimmed());
    QDateTime time = QDateTime::fromString(plain, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(plain, Qt::ISODate);
    return time;
}
