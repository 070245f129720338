/*
 * Lays out the client's recorded values and the scenarios of a consultation as cards, connectors
 * and plain texts in a graphics scene. The builder works downwards with running heights: title and
 * notice, then the client card beside one row of cards per scenario, then the prevention review
 * and the closing text below whichever side reaches lower. A card's height follows from its
 * wrapped text, so it must be built before the next position is known. Translation works on a copy
 * of the consultation, while the client card reads the untranslated client object.
 */
#include "consultation/HealthMindMapScene.h"

#include "consultation/ConsultationColors.h"
#include "consultation/ConsultationConstants.h"
#include "consultation/core/CollectJsonStrings.h"
#include "consultation/core/ReportTranslation.h"
#include "platform/ClientValue.h"
#include "platform/PaperFonts.h"
#include "platform/ShownClientText.h"
#include "sections/PreventionReviewText.h"
#include "storage/JsonValues.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QJsonArray>
#include <QPainterPath>
#include <QPen>
#include <QStringList>
#include <QTextDocument>
#include <QTextOption>

namespace C = ConsultationConstants;
namespace Colors = ConsultationColors;

namespace {

// A fixed text in the report language. Fixed texts carry no client words,
// so no terms need protecting.
QString fixedText(const char *english, const QString &languageCode)
{
    return translateText(QString::fromUtf8(english), languageCode, {});
}

// A width of 0 leaves the text without a wrapping width, as the title uses it. The scene owns the
// returned item.
QGraphicsTextItem *addPlainText(QGraphicsScene *scene, const QString &text, const QFont &font, qreal width,
                                const QPointF &position)
{
    QGraphicsTextItem *item = scene->addText(text, font);
    // A word wider than the card (a long name typed without a blank) breaks
    // inside, so no card widens the map and shrinks its print.
    QTextOption option = item->document()->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    item->document()->setDefaultTextOption(option);
    if (width > 0)
        item->setTextWidth(width);
    item->setPos(position);
    return item;
}

qreal bottomOf(const QGraphicsItem *item)
{
    return item->pos().y() + item->boundingRect().height();
}

} // namespace

QString mindMapValueText(const QJsonValue &value)
{
    // The 'g' format drops trailing zeros, so 7.0 reads "7".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', C::kValueSignificantDigits);
    // A client's answer as every output shows it.
    if (value.isString())
        return shownClientText(value.toString()).trimmed();
    if (value.isArray()) {
        QStringList lines;
        for (const QJsonValue &element : value.toArray()) {
            const QString text = shownClientLine(element.toString());
            if (!text.trimmed().isEmpty())
                lines.append(text);
        }
        return lines.join(QLatin1Char('\n'));
    }
    // Booleans, objects, null and missing values end here; the client card then shows "Not
    // recorded".
    return QString();
}

MindMapCard addMindMapCard(QGraphicsScene *scene, qreal x, qreal y, const QString &title, const QString &body,
                           const QColor &colour)
{
    auto *text = new QGraphicsTextItem;
    text->setTextWidth(C::kCardTextWidth);
    // Escaping has to come before the line breaks are put in, or the inserted tags would be
    // escaped as well and shown as text.
    QString html = body.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    // arg() fills only the fixed opening part. Title and body are joined on afterwards, so a "%1"
    // typed inside them stays as it is.
    text->setHtml(QStringLiteral("<div style=\"font-family: %1; font-size:16px; color:%2\"><b>")
                      .arg(paperFontFamilyCss(QStringLiteral("DejaVu Sans")), QLatin1String(Colors::mindMap::kText))
                  + title.toHtmlEscaped() + QLatin1String("</b><br/><br/>") + html + QLatin1String("</div>"));
    // The toolkit breaks a word at its room's end only within one run of
    // direction: a long value whose letters alternate with direction marks
    // is one unbreakable word to it. Such a card breaks anywhere, so that it
    // never widens the map and shrinks its print.
    if (text->document()->idealWidth() > C::kCardTextWidth + 1) {
        QTextOption option = text->document()->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAnywhere);
        text->document()->setDefaultTextOption(option);
    }
    // Measured after the wrap mode is settled, since other breaks change the number of lines. The
    // inset counts twice, for top and bottom, and a short text still gets the minimum height.
    const qreal height = qMax(text->boundingRect().height() + 2 * C::kCardInset, C::kCardMinimumHeight);

    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, C::kCardWidth, height), C::kCardCornerRadius, C::kCardCornerRadius);
    QPen outline(colour.darker(C::kCardOutlineDarker), C::kCardOutlineWidth, Qt::SolidLine, Qt::SquareCap,
                 Qt::BevelJoin);
    QGraphicsPathItem *card = scene->addPath(shape, outline, QBrush(colour));
    // The flag does more than allow selection: the dialog's search and its double-click rely on it
    // to tell cards from connectors and plain texts.
    card->setFlag(QGraphicsItem::ItemIsSelectable, true);
    // Kept as plain text, not as the escaped HTML, because the search matches against it and the
    // details pane shows it.
    card->setData(0, title + QLatin1String("\n\n") + body);
    card->setToolTip(title + QLatin1Char('\n') + body);

    // Clicks go to the card, so the whole card selects.
    text->setAcceptedMouseButtons(Qt::NoButton);
    // As a child the text moves with the card, fades with it and is deleted with it.
    text->setParentItem(card);
    text->setPos(C::kCardInset, C::kCardInset);
    card->setPos(x, y);
    return {card, height};
}

void addMindMapEdge(QGraphicsScene *scene, QGraphicsPathItem *from, QGraphicsPathItem *to)
{
    // The outline widens the bounds evenly, so it does not shift the centre. The points are
    // computed once: both cards must already be in their final place, as the curve does not follow
    // a later move.
    const QPointF start = from->sceneBoundingRect().center() + QPointF(C::kEdgeHalfCard, 0);
    const QPointF end = to->sceneBoundingRect().center() - QPointF(C::kEdgeHalfCard, 0);
    QPainterPath path(start);
    // The control points are shifted only sideways, so the curve leaves and arrives level even
    // when the two centres differ in height.
    path.cubicTo(start + QPointF(C::kEdgeControlOffset, 0), end - QPointF(C::kEdgeControlOffset, 0), end);
    QGraphicsPathItem *edge = scene->addPath(
        path,
        QPen(QColor(QLatin1String(Colors::mindMap::kRule)), C::kEdgeWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
        Qt::NoBrush);
    // Connectors are added after the cards they join, and among equal z-values the later item is
    // painted on top.
    edge->setZValue(C::kEdgeZ);
}

void buildHealthMindMapScene(QGraphicsScene *scene, const QJsonObject &client, const QJsonObject &consultation,
                             const QString &languageCode)
{
    if (!scene)
        return;
    // Deletes the items of the previous build, so a card pointer kept from it is invalid from here
    // on.
    scene->clear();
    QFont font;
    font.setPixelSize(C::kSceneFontPixelSize);
    scene->setFont(font);
    scene->setBackgroundBrush(QColor(QLatin1String(Colors::mindMap::kSurface)));

    // The consultation is translated once, as a whole, with the client's
    // words protected; the client's values are shown as recorded.
    const QStringList protectedTerms = collectClientTextForms(client);
    const QJsonObject doc = translateJsonValue(consultation, languageCode, protectedTerms).toObject();
    auto tr = [&](const char *english) { return fixedText(english, languageCode); };

    QFont titleFont = font;
    titleFont.setPixelSize(C::kTitleFontPixelSize);
    titleFont.setBold(true);
    QGraphicsTextItem *title = addPlainText(scene, tr(C::kMindMapTitle), titleFont, 0, QPointF(0, 0));
    QGraphicsTextItem *notice =
        addPlainText(scene,
                     tr("Recorded intake only. Not a diagnosis, organ measurement or disease prediction. Missing "
                        "answers are not normal "
                        "findings."),
                     font, C::kNoticeTextWidth, QPointF(0, title->boundingRect().height() + C::kNoticeGap));
    const qreal top = bottomOf(notice) + C::kAfterNoticeGap;

    // Each line of a client's value set apart, so that it never turns the
    // labels of the card around it: the lines of a card are one paragraph.
    // A value longer than the card's budget ends in "…", so the card keeps
    // its size and the map its print size.
    auto clientValue = [&](const char *key) {
        const QString text = mindMapValueText(client.value(QLatin1String(key)));
        if (text.isEmpty())
            return tr("Not recorded");
        QStringList lines;
        // The budget holds for each line by itself, not for the value as a whole.
        for (const QString &line : text.split(QLatin1Char('\n')))
            lines << ClientValue(line).quotedCut(C::kClientCardValueBudget, QString::fromUtf8("\u2026"));
        return lines.join(QLatin1Char('\n'));
    };
    const QString separator = QLatin1String(": ");
    const QString clientBody =
        tr("Client") + separator + clientValue(C::kKeyClientName) + QLatin1String("\n\n")
        + tr("Reported conditions (not confirmed here)") + QLatin1Char('\n') + clientValue(C::kKeyClientConditions)
        + QLatin1String("\n\n") + tr("Client's main concern") + QLatin1Char('\n') + clientValue(C::kKeyClientConcerns)
        + QLatin1String("\n\n") + tr("Blood pressure") + separator + clientValue(C::kKeyClientBloodPressure)
        + QLatin1Char('\n') + tr("Blood sugar") + separator + clientValue(C::kKeyClientBloodSugar);
    const MindMapCard clientCard = addMindMapCard(scene, C::kClientColumnX, top, tr("Recorded health context"),
                                                  clientBody, QColor(QLatin1String(Colors::mindMap::kContextSurface)));

    qreal y = top;
    const QJsonArray scenarios =
        doc.value(QLatin1String(C::kKeyScenarioSection)).toObject().value(QLatin1String(C::kKeyScenarios)).toArray();
    for (const QJsonValue &entry : scenarios) {
        const QJsonObject scenario = entry.toObject();
        const MindMapCard pattern =
            addMindMapCard(scene, C::kPatternColumnX, y, tr("If this pattern continues"),
                           stringMember(scenario, C::kKeyTitle) + QLatin1String("\n\n") + tr("Recorded pattern")
                               + separator + ClientValue(stringMember(scenario, C::kKeyRecordedPattern)).quotedLines(),
                           QColor(QLatin1String(Colors::mindMap::kInfoSurface)));
        const MindMapCard risk = addMindMapCard(
            scene, C::kRiskColumnX, y, tr("Possible associated health risks"),
            mindMapValueText(scenario.value(QLatin1String(C::kKeyPotentialTopics))) + QLatin1String("\n\n")
                + tr("Association only; not an individual forecast.") + QLatin1String("\n\n") + tr("Sources")
                + separator + mindMapValueText(scenario.value(QLatin1String(C::kKeySourceIds))),
            QColor(QLatin1String(Colors::mindMap::kWarningSurface)));
        // The population association is searchable and in the tooltip, but
        // kept off the card face so it is not read as a personal forecast.
        const QString riskSearch = risk.item->data(0).toString() + QLatin1String("\n\n")
                                   + stringMember(scenario, C::kKeyPopulationAssociation);
        risk.item->setData(0, riskSearch);
        risk.item->setToolTip(riskSearch);
        const MindMapCard changes = addMindMapCard(scene, C::kChangesColumnX, y, tr("Changes to discuss"),
                                                   stringMember(scenario, C::kKeyProtectiveDirection),
                                                   QColor(QLatin1String(Colors::mindMap::kActionSurface)));
        addMindMapEdge(scene, clientCard.item, pattern.item);
        addMindMapEdge(scene, pattern.item, risk.item);
        addMindMapEdge(scene, risk.item, changes.item);
        // The tallest card sets the step, so rows do not overlap: heights of 120, 200 and 90 move
        // the next row down by 200 plus the gap.
        y += qMax(pattern.height, qMax(risk.height, changes.height)) + C::kRowGap;
    }
    // A missing section lands here too, as it reads as an empty array. The one card takes the
    // place of a row and moves y on in the same way.
    if (scenarios.isEmpty()) {
        const MindMapCard more = addMindMapCard(
            scene, C::kPatternColumnX, y, tr("More context may be needed"),
            tr("No reviewed lifestyle association was triggered. This does not mean there is no health risk."),
            QColor(QLatin1String(Colors::mindMap::kInfoSurface)));
        addMindMapEdge(scene, clientCard.item, more.item);
        y += more.height + C::kRowGap;
    }

    // Both sides already include one row gap. With top at 100 and a gap of 20, a client card 500
    // high gives 620 and rows ending at 400 give 420, so the next text starts at 620.
    qreal next = qMax(top + clientCard.height + C::kRowGap, y);
    const QString prevention =
        formatPreventionReview(doc.value(QLatin1String(C::kKeyPreventionReview)).toObject()).trimmed();
    // An empty review adds neither an item nor a gap, and the closing text moves up.
    if (!prevention.isEmpty()) {
        QGraphicsTextItem *review = addPlainText(scene, prevention, font, C::kNoticeTextWidth, QPointF(0, next));
        next += review->boundingRect().height() + C::kPreventionGap;
    }
    // The last line is joined without tr(), so translation cannot alter the address in it.
    const QString closing =
        tr("Review symptoms and reported conditions with a qualified clinician. Lifestyle changes do not replace "
           "medical "
           "care.")
        + QLatin1Char('\n')
        + tr("Personal probability and time to illness are not estimated. VORN readings are not used.")
        + QLatin1Char('\n') + QLatin1String("WHO: ")
        + QLatin1String("https://www.who.int/news-room/fact-sheets/detail/noncommunicable-diseases");
    addPlainText(scene, closing, font, C::kClosingTextWidth, QPointF(0, next));

    // Comes last because it measures the finished items. The dialog's fit and the export's page
    // orientation and scale depend on this rectangle. A scene left to track its own bounds only
    // grows, so after the full map a single branch would be fitted into the old, larger area.
    scene->setSceneRect(
        scene->itemsBoundingRect().adjusted(-C::kSceneMargin, -C::kSceneMargin, C::kSceneMargin, C::kSceneMargin));
}
