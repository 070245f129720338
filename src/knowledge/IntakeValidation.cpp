/*
 * Checks an intake against the enabled field rules in the database and reports how complete and
 * plausible it is. Each rule sorts its field into missing, invalid or valid; missing and invalid
 * values are removed from a cleaned copy, and the counts become three percentages that combine
 * into one quality score and level. The cleaned copy and the report are returned together, and the
 * intake passed in stays unchanged.
 */
#include "knowledge/IntakeValidation.h"

#include "knowledge/KnowledgeConstants.h"
#include "knowledge/TermText.h"

#include <QHash>
#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace {

// validateIntake reads the columns by position, 0 to 5, so their order here must match it. The
// sort order also sets the order of the missing and invalid lists.
const char kFieldRulesQuery[] =
    "SELECT field_name,label,data_type,minimum,maximum,required FROM intake_field_rules WHERE enabled=1 "
    "ORDER BY display_order,field_name";

// The allowed normalised answers of the structured fields.
const QHash<QString, QStringList> &structuredCategories()
{
    // Built once and returned by reference, so the find and the end test in validateIntake work on
    // the same hash.
    static const QHash<QString, QStringList> categories = {
        {QStringLiteral("smoking"), {QStringLiteral("no"), QStringLiteral("occasionally"), QStringLiteral("yes")}},
        {QStringLiteral("alcohol"),
         {QStringLiteral("no"), QStringLiteral("rarely"), QStringLiteral("occasionally"),
          QStringLiteral("frequently")}},
        {QStringLiteral("activity"),
         {QStringLiteral("sedentary"), QStringLiteral("light"), QStringLiteral("active"),
          QStringLiteral("very active")}},
        {QStringLiteral("diet"),
         {QStringLiteral("balanced"), QStringLiteral("high fat"), QStringLiteral("high carb"),
          QStringLiteral("vegetarian"), QStringLiteral("fast food"), QStringLiteral("keto"), QStringLiteral("other")}},
        {QStringLiteral("sleep"),
         {QStringLiteral("poor"), QStringLiteral("average"), QStringLiteral("good"), QStringLiteral("excellent")}},
        {QStringLiteral("stress"), {QStringLiteral("low"), QStringLiteral("moderate"), QStringLiteral("high")}},
    };
    return categories;
}

// Gives numbers and strings one text form. Null, a missing key, an array and an object all give
// empty text, so in a field that is not an array they count as not supplied.
QString variantText(const QJsonValue &value)
{
    return value.toVariant().toString();
}

// Checks a supplied value; returns true when valid, else sets message.
bool checkValue(const QString &dataType, const QJsonValue &value, double minimum, double maximum, QString *message)
{
    using namespace KnowledgeConstants;
    if (dataType == QLatin1String("number")) {
        bool ok = false;
        const double number = variantText(value).trimmed().toDouble(&ok);
        if (ok && std::isfinite(number) && minimum <= number && number <= maximum)
            return true;
        *message = QString::fromUtf8("Enter a number from %1 to %2.")
                       .arg(QString::number(minimum, 'g', 6), QString::number(maximum, 'g', 6));
        return false;
    }
    if (dataType == QLatin1String("blood_pressure")) {
        double systolic = 0;
        double diastolic = 0;
        // Only a string can pass. Besides both ranges, systolic must be strictly higher, so
        // 120/120 fails.
        if (value.isString() && parseBloodPressure(value.toString(), &systolic, &diastolic) && systolic >= kSystolicMin
            && systolic <= kSystolicMax && diastolic >= kDiastolicMin && diastolic <= kDiastolicMax
            && systolic > diastolic)
            return true;
        *message = QString::fromUtf8("Use a plausible systolic/diastolic entry such as 120/80.");
        return false;
    }
    if (dataType == QLatin1String("array"))
        return value.isArray() && !value.toArray().isEmpty();
    // Text, and any data type this version does not know.
    return value.isString() && !value.toString().trimmed().isEmpty();
}

} // namespace

// Rounds half up in whole numbers: 1 of 8 is (200 + 8) / 16 = 13, from 12.5. The long long factors
// keep the product from overflowing int. A whole of zero or less gives 0.
int roundedPercent(int part, int whole)
{
    if (whole <= 0)
        return 0;
    return static_cast<int>((200LL * part + whole) / (2LL * whole));
}

// If the rules cannot be read, returns early with the intake uncleaned and an empty result, and
// puts the database message in error when that is not null. On success error is not touched.
IntakeValidation validateIntake(QSqlDatabase database, const QJsonObject &intake, QString *error)
{
    using namespace KnowledgeConstants;
    IntakeValidation outcome;
    // Starts as a full copy, so fields without an enabled rule stay in it unchecked.
    outcome.cleanedIntake = intake;

    QSqlQuery query(database);
    if (!query.exec(QLatin1String(kFieldRulesQuery))) {
        if (error)
            *error = query.lastError().text();
        return outcome;
    }

    int configured = 0;
    int required = 0;
    int supplied = 0;
    int valid = 0;
    int validRequired = 0;
    QJsonArray missingRequired;
    QJsonArray missingOptional;
    QJsonArray invalidFields;

    while (query.next()) {
        const QString field = query.value(0).toString();
        const QString label = query.value(1).toString();
        const QString dataType = query.value(2).toString();
        const double minimum = query.value(3).toDouble();
        const double maximum = query.value(4).toDouble();
        const bool isRequired = query.value(5).toBool();

        ++configured;
        if (isRequired)
            ++required;

        const QJsonValue value = intake.value(field);
        // Blanks alone count as not supplied, but a 0 counts as supplied and goes on to the range
        // check.
        const bool isSupplied = dataType == QLatin1String("array") ? (value.isArray() && !value.toArray().isEmpty())
                                                                   : !variantText(value).trimmed().isEmpty();
        if (!isSupplied) {
            outcome.cleanedIntake.remove(field);
            QJsonObject item{{QStringLiteral("field"), field}, {QStringLiteral("label"), label}};
            if (isRequired) {
                item.insert(QStringLiteral("message"), QLatin1String("Required intake information was not supplied."));
                missingRequired.append(item);
            } else {
                missingOptional.append(item);
            }
            // A missing field counts only as configured, so it lowers completeness but not
            // validity.
            continue;
        }

        ++supplied;
        QString message = QStringLiteral("");
        bool isValid = checkValue(dataType, value, minimum, maximum, &message);
        const auto categories = structuredCategories().constFind(field);
        // Runs only after the type check has passed, so it never replaces that check's message.
        // Fields without a category list skip it.
        if (isValid && categories != structuredCategories().constEnd()
            && !categories->contains(normalizeTermText(variantText(value)))) {
            isValid = false;
            message =
                QLatin1String("Unrecognized structured category; confirm the intake selection before interpretation.");
        }

        if (isValid) {
            ++valid;
            if (isRequired)
                ++validRequired;
            continue;
        }
        // An invalid required field goes into both lists, so the summary counts it once as an
        // invalid value and once as a required field.
        outcome.cleanedIntake.remove(field);
        const QJsonObject item{
            {QStringLiteral("field"), field}, {QStringLiteral("label"), label}, {QStringLiteral("message"), message}};
        invalidFields.append(item);
        if (isRequired)
            missingRequired.append(item);
    }

    // Validity is measured against the supplied fields, completeness against all configured ones.
    // With 10 configured, 8 supplied, 6 valid and 3 of 4 required valid, they are 75 and 60, the
    // required share is 75, and quality is (1500 + 3375 + 2250 + 50) / 100 = 71, "partial".
    const int validity = roundedPercent(valid, supplied);
    const int completeness = roundedPercent(valid, configured);
    // Without required fields nothing required can be lacking, so this part counts in full instead
    // of the 0 that roundedPercent would give.
    const int requiredPercent = required > 0 ? roundedPercent(validRequired, required) : 100;
    // 0.25 x completeness + 0.45 x validity + 0.30 x required, rounded half up
    // without floating-point error.
    const int quality = (25 * completeness + 45 * validity + 30 * requiredPercent + 50) / 100;

    QString level;
    if (quality < 60)
        level = QStringLiteral("limited");
    else if (quality < 85)
        level = QStringLiteral("partial");
    else
        level = missingRequired.isEmpty() ? QStringLiteral("strong") : QStringLiteral("partial");

    const QString summary =
        invalidFields.isEmpty() && missingRequired.isEmpty()
            ? QString::fromUtf8(
                "Supplied intake values passed plausibility checks. Optional blank fields remain visible as gaps.")
            : QString::fromUtf8("%1 invalid value(s) were excluded and %2 required field(s) need review.")
                  .arg(invalidFields.size())
                  .arg(missingRequired.size());

    // A reference into outcome, so the inserts below fill the returned object directly.
    QJsonObject &result = outcome.result;
    result.insert(QStringLiteral("quality_percent"), quality);
    result.insert(QStringLiteral("quality_level"), level);
    result.insert(QStringLiteral("validity_percent"), validity);
    result.insert(QStringLiteral("completeness_percent"), completeness);
    result.insert(QStringLiteral("required_fields_percent"), requiredPercent);
    result.insert(QStringLiteral("configured_field_count"), configured);
    result.insert(QStringLiteral("supplied_count"), supplied);
    result.insert(QStringLiteral("valid_count"), valid);
    result.insert(QStringLiteral("missing_required"), missingRequired);
    result.insert(QStringLiteral("missing_optional"), missingOptional);
    result.insert(QStringLiteral("invalid_fields"), invalidFields);
    // The same list under a second key: the invalid fields are the ones whose supplied values were
    // taken out of the cleaned copy.
    result.insert(QStringLiteral("excluded_fields"), invalidFields);
    result.insert(QStringLiteral("summary"), summary);
    result.insert(QStringLiteral("validation_source"), QLatin1String(kValidationSource));
    return outcome;
}
