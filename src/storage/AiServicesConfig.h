/*
 * Carries the model, voice, audio and limit settings for the AI services.
 */
#pragma once

#include <QString>

// The ai_services object of config.json over its defaults.
struct AiServicesConfig
{
    QString openaiModel = QStringLiteral("gpt-5-mini");
    QString elevenlabsModel = QStringLiteral("eleven_flash_v2_5");
    // Neither voice id has a built-in value, so both stay empty until the settings supply them.
    QString elevenlabsFemaleVoiceId;
    QString elevenlabsMaleVoiceId;
    QString audioFormat = QStringLiteral("mp3_44100_128");
    int maxOutputTokens = 1400;
    int maxSpeechCharacters = 5000;
    bool cacheSpeech = true;
};

AiServicesConfig readAiServicesConfig();
QString reasoningEffortForModel(const QString &model);
