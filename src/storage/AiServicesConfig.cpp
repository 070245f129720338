/*
 * Reads the AI service settings by starting from the struct's defaults and overwriting fields from
 * the settings file. A failed read gives an empty object, and the error text is not asked for, so
 * the caller simply gets the defaults.
 */
#include "storage/AiServicesConfig.h"

#include "storage/AppConfigStore.h"
#include "storage/JsonValues.h"
#include "storage/StorageConstants.h"

#include <QJsonObject>

namespace {
using namespace storage;

// The target's present value serves as the fallback, so it must hold the default before the call.
void takeString(const QJsonObject &object, const char *key, QString *target)
{
    *target = stringMember(object, key, *target);
}

void takeInt(const QJsonObject &object, const char *key, int *target)
{
    // A local takes the number, so a refused value cannot disturb the default.
    int number = 0;
    if (integralValue(object.value(QLatin1String(key)), &number))
        *target = number;
}
} // namespace

AiServicesConfig readAiServicesConfig()
{
    AiServicesConfig config;
    const QJsonObject services = readAppConfig().value(QLatin1String(kKeyAiServices)).toObject();
    takeString(services, kKeyOpenAiModel, &config.openaiModel);
    takeString(services, kKeyElevenLabsModel, &config.elevenlabsModel);
    takeString(services, kKeyElevenLabsFemaleVoice, &config.elevenlabsFemaleVoiceId);
    takeString(services, kKeyElevenLabsMaleVoice, &config.elevenlabsMaleVoiceId);
    takeString(services, kKeyAudioFormat, &config.audioFormat);
    takeInt(services, kKeyMaxOutputTokens, &config.maxOutputTokens);
    takeInt(services, kKeyMaxSpeechCharacters, &config.maxSpeechCharacters);
    // Only a JSON true or false counts; the text "true" leaves the default.
    const QJsonValue cache = services.value(QLatin1String(kKeyCacheSpeech));
    if (cache.isBool())
        config.cacheSpeech = cache.toBool();
    return config;
}

QString reasoningEffortForModel(const QString &model)
{
    Q_UNUSED(model)
    return QString::fromUtf8(kReasoningEffort);
}
