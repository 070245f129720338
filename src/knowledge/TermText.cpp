/*
 * Turns free text and JSON values into the plain forms that matching and rules compare: normalised
 * words, lists, numbers, ranks and a blood-pressure pair. Sentence marking builds on the
 * normaliser, and the matching helpers expect text that has been through one of the two. The
 * functions keep no state beyond constant patterns and sets built on first use. Input that cannot
 * be read gives false, an empty result or the lowest rank.
 */
#include "knowledge/TermText.h"

#include "knowledge/KnowledgeConstants.h"
#include "storage/JsonValues.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>

namespace {

bool isStem(const QString &term)
{
    return term == QLatin1String("digest") || term == QLatin1String("hydrat") || term == QLatin1String("relax");
}

} // namespace

QString normalizeTermText(const QString &text)
{
    const QString lowered = text.toLower().trimmed();
    QString result;
    result.reserve(lowered.size());
    // A separator is only remembered here and written when the next letter or digit arrives, so
    // runs collapse to one blank and none appears at either end. Letters outside a-z separate as
    // well: "naïve" becomes "na ve".
    bool pendingBlank = false;
    for (const QChar ch : lowered) {
        const ushort c = ch.unicode();
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            if (pendingBlank && !result.isEmpty())
                result.append(QLatin1Char(' '));
            pendingBlank = false;
            result.append(ch);
        } else {
            pendingBlank = true;
        }
    }
    return result;
}

QString markSentenceBoundaries(const QString &text)
{
    static const QRegularExpression boundaries(QStringLiteral("[.!?;:\\n\\r]+"));
    QString marked = text;
    // Must happen before normalising, which would erase the punctuation. "No pain. Fever" becomes
    // "no pain sentenceboundary fever"; a decimal point counts too, so "7.5" becomes "7
    // sentenceboundary 5".
    marked.replace(boundaries, QStringLiteral(" sentenceboundary "));
    return normalizeTermText(marked);
}

// The whole answer has to match: "no" is negative, "no pain" is not. "Non-smoker" is covered once
// normalised to "non smoker".
bool isNegativeAnswer(const QString &normalizedText)
{
    static const QSet<QString> negatives = {QStringLiteral("no"),        QStringLiteral("none"),
                                            QStringLiteral("never"),     QStringLiteral("non smoker"),
                                            QStringLiteral("nonsmoker"), QStringLiteral("not currently"),
                                            QStringLiteral("negative")};
    return negatives.contains(normalizedText);
}

bool parseBloodPressure(const QString &text, double *systolic, double *diastolic)
{
    // The intake field is labelled in mmHg and takes free text, so the unit
    // typed after the reading is accepted, as the consultation plan does.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{2,3})\\s*/\\s*(\\d{2,3})(?:\\s*mmHg)?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    bool okSystolic = false;
    bool okDiastolic = false;
    const double high = match.captured(1).toDouble(&okSystolic);
    const double low = match.captured(2).toDouble(&okDiastolic);
    if (!okSystolic || !okDiastolic)
        return false;
    // Written only after both numbers were read, so a failed call leaves the caller's values
    // alone. Either pointer may be null.
    if (systolic)
        *systolic = high;
    if (diastolic)
        *diastolic = low;
    return true;
}

bool isVeryHighBloodPressure(double systolic, double diastolic)
{
    // One value is enough: 185/90 qualifies through the first number alone.
    return systolic >= KnowledgeConstants::kVeryHighSystolic || diastolic >= KnowledgeConstants::kVeryHighDiastolic;
}

bool readJsonNumber(const QJsonValue &value, double *number)
{
    bool ok = false;
    // Going through text lets a number and a typed "12.5" read alike. "12 kg", a boolean, null or
    // an array fails and leaves the output untouched.
    const double parsed = value.toVariant().toString().trimmed().toDouble(&ok);
    if (!ok)
        return false;
    if (number)
        *number = parsed;
    return true;
}

QStringList jsonValueToStringList(const QJsonValue &value)
{
    QStringList result;
    if (!value.isArray())
        return result;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &entry : array) {
        // toString() is empty for anything but a string, so numbers and nested values in the array
        // are skipped.
        const QString item = entry.toString().trimmed();
        if (!item.isEmpty())
            result.append(item);
    }
    return result;
}

// The comparison is case-sensitive, and an empty or unknown level ranks lowest instead of failing.
int priorityLevelRank(const QString &level)
{
    if (level == QLatin1String("priority"))
        return 4;
    if (level == QLatin1String("attention"))
        return 3;
    if (level == QLatin1String("information"))
        return 2;
    return 1;
}

QStringList splitPipeList(const QString &text)
{
    QStringList result;
    const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // SkipEmptyParts drops only parts of no length; the test after trimming also drops blank
        // ones, so "a| |b" gives a and b.
        const QString item = part.trimmed();
        if (!item.isEmpty())
            result.append(item);
    }
    return result;
}

bool matchesTermStem(const QString &token, const QString &term, bool allowStem)
{
    if (token == term)
        return true;
    // Works in one direction: the stem "relax" accepts the token "relaxation", but a longer term
    // does not accept a shorter token.
    return allowStem && isStem(term) && token.startsWith(term);
}

QString jsonValueToText(const QJsonValue &value)
{
    // A number keeps its plain decimal form (1000000, not memberText's
    // 1e+06; an integer beyond 2^53 exactly as stored): the rule tables and
    // section texts compare and show numbers that way.
    if (value.isDouble())
        return value.toVariant().toString();
    return memberText(value);
}
