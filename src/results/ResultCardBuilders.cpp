/*
 * Assembles the widgets of the result cards from a few primitives: a frame gets one box layout,
 * and labels with a dynamic property go into it. The card makers run through frame(), vbox() or
 * hbox() and propertyLabel(), which itself relies on label(), so a change in label() reaches all
 * the cards built here. No state is kept between calls. Widgets start without a parent and get one
 * when their layout belongs to a widget, so a returned card belongs to the caller until it is
 * placed.
 */
#include "results/ResultCardBuilders.h"

#include "consultation/core/ReportTranslation.h"
#include "platform/ClientValue.h"
#include "platform/PlainTextWidgets.h"
#include "results/PageLabel.h"
#include "results/ResultsConstants.h"
#include "storage/JsonValues.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace K = vornexa::results;

// Looks the text up in one shared context and, as Qt does, returns the source text when no
// translation is found.
QString ResultCardBuilders::tr(const char *text)
{
    return QCoreApplication::translate(K::kTrContext, text);
}

QString ResultCardBuilders::trSentence(const QString &english)
{
    // translate() takes UTF-8 bytes, and this local array keeps them alive for the call.
    const QByteArray text = english.toUtf8();
    return QCoreApplication::translate(K::kTrContext, text.constData());
}

QLabel *ResultCardBuilders::label(const QString &text, const QString &objectName, bool wrap)
{
    auto *result = new PageLabel;
    // A QLabel otherwise guesses from the content whether its text is markup, so the plain-text
    // mode is set before the text goes in.
    showPlainText(result);
    result->setText(text);
    result->setWordWrap(wrap);
    if (!objectName.isEmpty())
        result->setObjectName(objectName);
    return result;
}

// Leaves the object name empty, so the property is what a style rule can select on. It is set
// before the label is shown, because Qt does not restyle a widget by itself when a dynamic
// property changes after styling.
QLabel *ResultCardBuilders::propertyLabel(const QString &text, const char *property, const QVariant &value, bool wrap)
{
    QLabel *result = label(text, QString(), wrap);
    result->setProperty(property, value);
    return result;
}

QFrame *ResultCardBuilders::frame(const QString &objectName)
{
    auto *result = new QFrame;
    if (!objectName.isEmpty())
        result->setObjectName(objectName);
    return result;
}

// Installs the layout on the widget. A QWidget holds one layout, so call vbox() or hbox() once for
// a given widget.
QVBoxLayout *ResultCardBuilders::vbox(QWidget *widget, int left, int top, int right, int bottom, int spacing)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout *ResultCardBuilders::hbox(QWidget *widget, int left, int top, int right, int bottom, int spacing)
{
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout *ResultCardBuilders::addCardHeader(QBoxLayout *layout, const QString &prefix, const QString &eyebrow,
                                               const QString &title, const QString &intro, const QString &badge,
                                               const QString &introSuffix, int columnSpacing)
{
    auto *row = new QHBoxLayout;
    auto *column = new QVBoxLayout;
    column->setSpacing(columnSpacing);
    // The test is for null, not for empty: QString() leaves the label out, while a non-null empty
    // string still makes a label that takes up its row. The same holds for the title, intro and
    // badge. With the prefix "summary" the names become "summaryEyebrow", "summaryTitle" and so
    // on.
    if (!eyebrow.isNull())
        column->addWidget(label(eyebrow, prefix + QStringLiteral("Eyebrow")));
    if (!title.isNull())
        column->addWidget(label(title, prefix + QStringLiteral("Title")));
    if (!intro.isNull())
        column->addWidget(label(intro, prefix + introSuffix));
    // The stretch of 1 gives the text column all the spare width, which keeps the badge,
    // unwrapped, at the right edge.
    row->addLayout(column, 1);
    if (!badge.isNull())
        row->addWidget(label(badge, prefix + QStringLiteral("Badge"), false), 0, Qt::AlignTop);
    layout->addLayout(row);
    return row;
}

// Shows the number beside a title, a detail and at most one meta line. An item with no detail but
// with a recipe, an intake_basis and a frequency shows the recipe and the WHY line; its frequency
// is not shown.
QFrame *ResultCardBuilders::makeLifestyleItemCard(const QJsonObject &item, int number, const QString &tone)
{
    QFrame *card = frame();
    card->setProperty("lifestyleItem", tone);
    QHBoxLayout *row = hbox(card, 9, 7, 9, 8, 9);
    QLabel *numberLabel = propertyLabel(QString::number(number), "lifestyleItemNumber", tone, false);
    numberLabel->setAlignment(Qt::AlignCenter);
    numberLabel->setFixedSize(25, 25);
    row->addWidget(numberLabel, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(propertyLabel(stringMember(item, "title"), "lifestyleItemTitle", true));
    const QString detail = stringMember(item, "detail");
    column->addWidget(
        propertyLabel(detail.isEmpty() ? stringMember(item, "recipe") : detail, "lifestyleItemDetail", true));
    // The basis wins over the frequency, and with both empty no meta label is made.
    const QString basis = stringMember(item, "intake_basis");
    const QString frequency = stringMember(item, "frequency");
    if (!basis.isEmpty())
        column->addWidget(propertyLabel(tr("WHY  \u00b7  %1").arg(basis), "lifestyleItemMeta", true));
    else if (!frequency.isEmpty())
        column->addWidget(propertyLabel(tr("USE  \u00b7  %1").arg(frequency), "lifestyleItemMeta", true));
    row->addLayout(column, 1);
    return card;
}

QFrame *ResultCardBuilders::makeLifestylePanel(const QString &caption, const QString &title, const QString &tone,
                                               QVBoxLayout **layout)
{
    QFrame *panel = frame();
    panel->setProperty("lifestylePanel", tone);
    QVBoxLayout *column = vbox(panel, 12, 11, 12, 12, 7);
    // This property carries the tone where the title's carries just true, so the caption can be
    // styled by tone on its own.
    column->addWidget(propertyLabel(caption, "lifestylePanelCaption", tone));
    column->addWidget(propertyLabel(title, "lifestylePanelTitle", true));
    // Hands out the column so that the caller can add items below the title. The panel owns it, so
    // the pointer is good only while the panel lives; pass null when it is not needed.
    if (layout)
        *layout = column;
    return panel;
}

// Must run once the labels under root hold their final text and before the language pass reads the
// mark.
void ResultCardBuilders::keepClientWords(QWidget *root, const QStringList &answers)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        // Trimming serves only the blank test. The match itself is exact, so the answer "Yes "
        // does not mark a label that reads "Yes".
        if (!label->text().trimmed().isEmpty() && answers.contains(label->text()))
            label->setProperty(vornexa::results::kPropKeepOriginal, true);
    }
}

QFrame *ResultCardBuilders::makeExplanationCard(const QString &number, const QString &caption, const QString &title,
                                                const QString &body, const QString &kind)
{
    QFrame *card = frame();
    card->setProperty("explanationCard", true);
    card->setProperty("explanationKind", kind);
    QVBoxLayout *column = vbox(card, 13, 10, 13, 11, 3);
    auto *row = new QHBoxLayout;
    QLabel *numberLabel = propertyLabel(number, "explanationNumber", true, false);
    numberLabel->setAlignment(Qt::AlignCenter);
    numberLabel->setFixedSize(25, 25);
    row->addWidget(numberLabel);
    row->addWidget(propertyLabel(caption, "explanationCaption", true), 1);
    column->addLayout(row);
    column->addWidget(propertyLabel(title, "explanationTitle", true));
    // The body has the stretch, so when the card is made taller the extra height goes here and the
    // heading stays at the top.
    column->addWidget(propertyLabel(body, "explanationBody", true), 1);
    return card;
}

// The level is stored as given; no score is judged here.
QFrame *ResultCardBuilders::makeTransparencyMetric(const QString &caption, const QString &value, const QString &detail,
                                                   const QString &level)
{
    QFrame *cell = frame();
    cell->setProperty("transparencyMetric", true);
    cell->setProperty("metricLevel", level);
    QVBoxLayout *column = vbox(cell, 10, 7, 10, 8, 1);
    column->addWidget(propertyLabel(caption, "transparencyCaption", true));
    column->addWidget(propertyLabel(value, "transparencyValue", true));
    column->addWidget(propertyLabel(detail, "transparencyDetail", true));
    return cell;
}

// The four values go into a single arg() call, which fills the places in one pass. A "%1" inside
// the client's excerpt therefore stays as written and is not replaced by a later value.
void ResultCardBuilders::addLanguageCheckLine(QLayout *layout, const QJsonObject &entry, const QString &label)
{
    QString field = stringMember(entry, "field");
    // Makes a key readable: "main_concern" is shown as "main concern".
    field.replace(QLatin1Char('_'), QLatin1Char(' '));
    // The excerpt is the client's wording, set off as theirs, so that no
    // sentence of it is translated, and set apart, so that it never turns the
    // program's words before it.
    layout->addWidget(
        propertyLabel(tr("\u2022 %1 \u00b7 \u201c%2\u201d in %3 \u2014 %4")
                          .arg(label, stringMember(entry, "term"), field,
                               markClientText(ClientValue(stringMember(entry, "recorded_excerpt")).quotedLines())),
                      "transparencyText", true));
}

QFrame *ResultCardBuilders::makeBodySystemQualityCell(const QString &caption, const QString &value)
{
    QFrame *cell = frame();
    cell->setProperty("bodySystemQuality", true);
    QVBoxLayout *column = vbox(cell, 10, 7, 10, 7, 1);
    column->addWidget(propertyLabel(caption, "bodySystemQualityCaption", true));
    column->addWidget(propertyLabel(value, "bodySystemQualityValue", true));
    return cell;
}

// Tests the higher bound first, so 84 falls through to "partial" and 59 to "limited". The range is
// not checked: a negative score gives "limited" and one above 100 gives "strong". The words are
// returned untranslated.
QString ResultCardBuilders::metricLevel(int score)
{
    if (score >= 85)
        return QStringLiteral("strong");
    if (score >= 60)
        return QStringLiteral("partial");
    return QStringLiteral("limited");
}
