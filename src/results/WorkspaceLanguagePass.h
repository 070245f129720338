#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QObject;
class QTextEdit;
class QWidget;
class ReportLanguageUi;

// Translates, in place, the texts of a finished workspace that never passed
// through the installed translator: label texts (rich text through the HTML
// translation), button texts, combo items (with signals blocked, so no
// selection handler runs), read-only text views, tool tips and action
// texts. The voice dock and its children, and widgets marked
// keepOriginalLanguage, keep their wording; actions are always translated.
// English changes nothing.
void translateWorkspaceWidgets(const ReportLanguageUi &languageUi, QWidget *root);

// The same pass for a workspace that changes language while it is shown:
// it keeps, per widget, the English text it translated from and the text it
// showed, so a later pass into another language (English included) starts
// from the English again. A text the program set since the last pass is
// taken as the new English source, unless it is a translation the pass or
// the workspace's translator gave out, whose English is known.
class WorkspaceLanguagePass
{
public:
    // Translates what lies under root (and root itself when asked) into
    // the language; "en" restores the English sources.
    void apply(QWidget *root, const QString &code, const QStringList &protectedTerms, bool includeRoot = false);
    // The same, except that the labels later() names, and every read-only
    // text view, keep their text for now and are translated by
    // applyPendingLabels, the labels in the order met, then the views (a
    // new text lays it out again, which costs far more than the pass).
    void apply(QWidget *root, const QString &code, const QStringList &protectedTerms,
               const std::function<bool(const QLabel *)> &later);
    // Translates pending labels into the current language until budgetMs
    // have passed or maxLabels are done (at least one); false when none
    // are left.
    // done, when given, receives the labels translated.
    bool applyPendingLabels(int budgetMs, int maxLabels, QList<QLabel *> *done = nullptr);
    // Labels, and read-only text views, left for later.
    bool hasPendingLabels() const { return !m_pendingLabels.isEmpty() || !m_pendingViews.isEmpty(); }
    bool isPending(const QLabel *label) const { return m_pendingSet.contains(label); }
    // Orders the pending labels by a key, lowest first (stable).
    void sortPendingLabels(const std::function<int(const QLabel *)> &key);
    // Notes that translated stands for source, so a text set from it is
    // traced back to its English.
    void noteTranslation(const QString &source, const QString &translated);
    // Of the client's words (terms), those to keep as typed inside this
    // program text: not one that is the whole text or one of its lines.
    static QStringList clientWordsInside(const QString &source, const QStringList &terms);

private:
    struct Shown
    {
        QString source;
        QString shown;
    };
    QString sourceOf(QHash<const QObject *, Shown> &table, const QObject *object, const QString &current) const;
    QString translated(const QString &source);
    QString translatedTip(const QString &source);
    void applyTo(QWidget *root, const QString &code, const QStringList &protectedTerms, bool includeRoot,
                 const std::function<bool(const QLabel *)> &later);
    void translateLabel(QLabel *label);
    void translateView(QTextEdit *edit);
    void setShown(QHash<const QObject *, Shown> &table, const QObject *object, const QString &source,
                  const QString &shown);

    QHash<const QObject *, Shown> m_texts;
    QHash<const QObject *, Shown> m_tips;
    QHash<const QObject *, QVector<Shown>> m_items;
    QHash<QString, QString> m_english; // a translation given out -> its English
    QHash<QString, QString> m_done;    // English -> translation, for the current pass
    QList<QPair<QPointer<QLabel>, const QLabel *>> m_pendingLabels;
    QSet<const QLabel *> m_pendingSet;
    QList<QPointer<QTextEdit>> m_pendingViews;
    QString m_code;
    QStringList m_terms;
};
