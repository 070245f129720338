#pragma once

#include "consultation/core/ReportLanguageUi.h"

#include <QJsonObject>

#include <atomic>

class WorkspaceLanguagePass;

// The report-language translator of a shown workspace. While the workspace
// builds a part of its page it is held, so the part is made of English
// sources that the language pass then translates (and can translate again
// into another language); otherwise it translates like the report-language
// translator and tells the pass each translation it gives out, so a text
// the program sets from it later is traced back to its English. A source
// text is the program's own: an answer of the client's that reads the same
// as it, or as one of its lines, does not keep it English.
//
// Every workspace's translator is installed, English too, and answers every
// text: in its language, or as the English source where the language has
// no other words or the translator is held. So a translator of another
// workspace still open (in whatever language) never reads this one's texts;
// while a workspace builds part of its page, every other workspace's
// translator stands aside for it.
class WorkspaceTranslator : public ReportLanguageUi
{
public:
    WorkspaceTranslator(const QString &languageCode, const QStringList &protectedTerms, WorkspaceLanguagePass *pass);
    ~WorkspaceTranslator() override;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;

    // The workspace's copy of the report in the language: translated as the
    // documents are, except that a member the engine copied from one of the
    // client's answers (the review time from the follow-up answer) keeps
    // the answer as typed wherever it holds it, even when the answer reads
    // as a text of the table ("Overview"). "en" gives the report unchanged.
    static QJsonObject reportInLanguage(const QJsonObject &report, const QString &languageCode,
                                        const QStringList &protectedTerms, const QJsonObject &client);

    void setHeld(bool held) { m_held = held; }
    bool isHeld() const { return m_held; }

    // Holds the translator for a scope (nothing when there is none).
    class Hold
    {
    public:
        explicit Hold(WorkspaceTranslator *translator);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        WorkspaceTranslator *m_translator = nullptr;
        WorkspaceTranslator *m_wasBuilding = nullptr;
        bool m_wasHeld = false;
    };

private:
    // The translator of the workspace building part of its page now, if
    // any: set on the window's thread, read wherever a text is looked up.
    static std::atomic<WorkspaceTranslator *> s_building;

    WorkspaceLanguagePass *m_pass = nullptr;
    bool m_held = false;
};
