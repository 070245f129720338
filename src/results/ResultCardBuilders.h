#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLayout;
class QVBoxLayout;
class QWidget;

// Small factories of the repeated cards and cells of the result workspace.
// Every widget's look comes from dynamic properties and object names that the
// workspace style sheet selects on. Labels are plain text: the client's and
// the document's words never turn into markup.
class ResultCardBuilders
{
public:
    // The fixed text through the workspace translation call.
    static QString tr(const char *text);
    // A sentence composed from English parts (a template and the words put
    // into it), translated as one text: it reads wholly in the report
    // language or wholly in English, as the language pass would give it.
    static QString trSentence(const QString &english);

    // A plain-text label. objectName may be empty; property (when not null)
    // is set to value.
    static QLabel *label(const QString &text, const QString &objectName = QString(), bool wrap = true);
    static QLabel *propertyLabel(const QString &text, const char *property, const QVariant &value, bool wrap = true);
    static QFrame *frame(const QString &objectName = QString());
    static QVBoxLayout *vbox(QWidget *widget, int left, int top, int right, int bottom, int spacing);
    static QHBoxLayout *hbox(QWidget *widget, int left, int top, int right, int bottom, int spacing);

    // The common card header: a text column (spacing 3) of eyebrow, title and
    // intro, and the badge to its right aligned to the top. Empty texts give
    // no label. Returns the row (added to layout).
    static QHBoxLayout *addCardHeader(QBoxLayout *layout, const QString &prefix, const QString &eyebrow,
                                      const QString &title, const QString &intro, const QString &badge,
                                      const QString &introSuffix = QStringLiteral("Intro"), int columnSpacing = 3);

    static QFrame *makeLifestyleItemCard(const QJsonObject &item, int number, const QString &tone);
    static QFrame *makeLifestylePanel(const QString &caption, const QString &title, const QString &tone,
                                      QVBoxLayout **layout);
    // Marks the labels under root that show one of the client's answers as
    // it stands (a blank answer marks nothing): the language pass leaves
    // them as written, even when an answer reads like a program text.
    static void keepClientWords(QWidget *root, const QStringList &answers);
    static QFrame *makeExplanationCard(const QString &number, const QString &caption, const QString &title,
                                       const QString &body, const QString &kind);
    static QFrame *makeTransparencyMetric(const QString &caption, const QString &value, const QString &detail,
                                          const QString &level);
    static void addLanguageCheckLine(QLayout *layout, const QJsonObject &entry, const QString &label);
    static QFrame *makeBodySystemQualityCell(const QString &caption, const QString &value);

    // "strong" at 85 or more, "partial" at 60 to 84, else "limited".
    static QString metricLevel(int score);
};
