#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

// While it lives, every tr() text of the application comes out in the report
// language: it installs itself (unless the language is English) and routes
// each looked-up text through translateText with the client's words as
// protected terms. Destroying it removes it again.
class ReportLanguageUi : public QTranslator
{
public:
    explicit ReportLanguageUi(const QString &languageCode, const QStringList &protectedTerms = {},
                              QObject *parent = nullptr);
    ~ReportLanguageUi() override;

    QString languageCode() const { return m_languageCode; }
    QStringList protectedTerms() const { return m_protectedTerms; }

    // A null string when the text has no translation, so the application
    // shows the source text (or asks the next translator).
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    QString m_languageCode;
    QStringList m_protectedTerms;
};
