/*
 * Removes product wording from a JSON value by recursive descent. The rewrite function picks a
 * helper by value type, and the array and object helpers call it again for their children. Each
 * helper returns whether something changed and fills its output only then, so a change deep down
 * makes every container above it a new copy while untouched siblings stay shared. The public
 * function returns the input itself when nothing changed.
 */
#include "consultation/core/ProductNeutral.h"

#include "consultation/core/ConsultationCoreConstants.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVector>

#include <utility>

namespace K = ConsultationCoreConstants;

namespace {

struct PhraseRewrite
{
    const char *from;
    const char *to;
};
constexpr PhraseRewrite kPhraseRewrites[] = {
    {"Product-safety context", "Consultation safety context"},
    {"Before discussing products, can we complete", "Can we complete"},
    {"Record current medicines and allergies before discussing any product", "Record current medicines and allergies"},
    {"Do not treat a catalog match as treatment for a reported condition",
     "Confirm the client's current concerns and goals"}};

struct Rewrite
{
    QString from;
    QString to;
};

// Built once: the texts are compared against every string of a document.
const QVector<Rewrite> &phraseRewrites()
{
    static const QVector<Rewrite> rewrites = [] {
        QVector<Rewrite> list;
        for (const PhraseRewrite &rewrite : kPhraseRewrites)
            list.append({QString::fromUtf8(rewrite.from), QString::fromUtf8(rewrite.to)});
        return list;
    }();
    return rewrites;
}

// The keys are ASCII snake case, where a case-insensitive search equals a
// search in the lower-cased key and needs no copy of it.
bool isDroppedKey(const QString &key)
{
    // "reproductive" itself contains "product", hence the exception: "product_name" is dropped,
    // "reproductive_history" passes this test. A key passing here can still be dropped by the
    // checks below.
    if (key.contains(QLatin1String(K::kKeyProduct), Qt::CaseInsensitive)
        && !key.contains(QLatin1String(K::kKeyReproductive), Qt::CaseInsensitive))
        return true;
    for (const char *fragment : K::kDroppedKeyFragments)
        if (key.contains(QLatin1String(fragment), Qt::CaseInsensitive))
            return true;
    return key.compare(QLatin1String(K::kDroppedKey), Qt::CaseInsensitive) == 0;
}

// Sets *out and returns true only when the value changes, so unchanged
// subtrees are shared with the input instead of being rebuilt: most of a
// document holds no product wording at all.
bool rewrite(const QJsonValue &value, QJsonValue *out);

bool rewriteText(const QString &text, QJsonValue *out)
{
    bool changed = false;
    QString result = text;
    // This matches the whole string only; the phrases below are replaced wherever they occur in a
    // text.
    if (text == QLatin1String(K::kProductSafetyValue)) {
        result = QString::fromUtf8(K::kConsultationSafetyValue);
        changed = true;
    }
    // Phrases apply in table order to the text as rewritten so far, so a later one sees the output
    // of an earlier one.
    for (const Rewrite &phrase : phraseRewrites()) {
        if (result.contains(phrase.from)) {
            result.replace(phrase.from, phrase.to);
            changed = true;
        }
    }
    if (changed)
        *out = result;
    return changed;
}

bool rewriteArray(const QJsonArray &array, QJsonValue *out)
{
    QJsonArray result;
    bool changed = false;
    for (int i = 0; i < array.size(); ++i) {
        QJsonValue element;
        if (!rewrite(array.at(i), &element))
            continue;
        // The first change takes the full array, so elements already passed over are present and
        // index i stays valid for the replacement. Elements are never removed, only replaced.
        if (!changed)
            result = array;
        changed = true;
        result.replace(i, element);
    }
    if (changed)
        *out = result;
    return changed;
}

bool rewriteObject(const QJsonObject &object, QJsonValue *out)
{
    QVector<std::pair<QString, QJsonValue>> replaced;
    QStringList dropped;
    // Changes are only collected during the loop and applied to a copy afterwards. A dropped
    // member is not descended into and never enters the replaced list, so the inserts below cannot
    // bring it back.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (isDroppedKey(it.key())) {
            dropped.append(it.key());
            continue;
        }
        QJsonValue member;
        if (rewrite(it.value(), &member))
            replaced.append({it.key(), member});
    }
    if (dropped.isEmpty() && replaced.isEmpty())
        return false;
    QJsonObject result = object;
    for (const QString &key : dropped)
        result.remove(key);
    for (const auto &member : replaced)
        result.insert(member.first, member.second);
    *out = result;
    return true;
}

bool rewrite(const QJsonValue &value, QJsonValue *out)
{
    switch (value.type()) {
    case QJsonValue::String: return rewriteText(value.toString(), out);
    case QJsonValue::Array: return rewriteArray(value.toArray(), out);
    case QJsonValue::Object: return rewriteObject(value.toObject(), out);
    // Numbers, booleans and null carry no text and stay as they are.
    default: return false;
    }
}

} // namespace

QJsonValue makeProductNeutral(const QJsonValue &value)
{
    QJsonValue result;
    // On false the local result is still a null value, so the input must be returned instead.
    return rewrite(value, &result) ? result : value;
}
