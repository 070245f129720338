// The health mind map canvas built from small hand-made documents: cards,
// connectors, heights, texts in the report language and lenient reading.

#include "TestSupport.h"

#include "MindMapFixtures.h"
#include "consultation/HealthMindMapScene.h"
#include "platform/TextCharacters.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QJsonArray>

namespace {

// Ascending order lists items with equal stacking value in the order they were added, which lets
// cardTitled count rows from the top. The cast relies on selectable items being path items, as the
// cards are.
QList<QGraphicsPathItem *> cards(QGraphicsScene &scene)
{
    QList<QGraphicsPathItem *> out;
    for (QGraphicsItem *item : scene.items(Qt::AscendingOrder)) {
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            out.append(static_cast<QGraphicsPathItem *>(item));
    }
    return out;
}

// Cards are path items too, so the type alone is not enough: a connector is a path item that
// cannot be selected.
QList<QGraphicsPathItem *> connectors(QGraphicsScene &scene)
{
    QList<QGraphicsPathItem *> out;
    for (QGraphicsItem *item : scene.items(Qt::AscendingOrder)) {
        if (item->type() == QGraphicsPathItem::Type && !(item->flags() & QGraphicsItem::ItemIsSelectable))
            out.append(static_cast<QGraphicsPathItem *>(item));
    }
    return out;
}

// The title must be followed by the blank line that parts it from the body, so a longer title with
// the same beginning does not match. The counter drops only on a title match, because && stops
// earlier otherwise: with nth = 1 the first match lowers it to 0 and the second is returned. The
// result is null when there are too few matches.
QGraphicsPathItem *cardTitled(QGraphicsScene &scene, const QString &title, int nth = 0)
{
    for (QGraphicsPathItem *card : cards(scene)) {
        if (card->data(0).toString().startsWith(title + QLatin1String("\n\n")) && nth-- == 0)
            return card;
    }
    return nullptr;
}

// The text inside a card is a child of the card, so the parent test leaves only the texts placed
// directly on the canvas. They come in build order: the heading, the note on the intake, the
// prevention review when there is one, and the closing text last.
QStringList plainTexts(QGraphicsScene &scene)
{
    QStringList out;
    for (QGraphicsItem *item : scene.items(Qt::AscendingOrder)) {
        if (item->type() == QGraphicsTextItem::Type && !item->parentItem())
            out.append(static_cast<QGraphicsTextItem *>(item)->toPlainText());
    }
    return out;
}

} // namespace

// Most tests build a whole map into a fresh scene and read it back through the helpers above; the
// rest call addMindMapCard and mindMapValueText directly. Item data 0 is the full text of a card,
// while its first child is the face that is drawn.
class HealthMindMapSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeScenariosGiveTenCardsAndNineConnectors()
    {
        QGraphicsScene scene;
        buildHealthMindMapScene(&scene, mindMapClient(), mindMapConsultation(), QStringLiteral("en"));
        // One client card and three cards for each of the three scenarios make ten. There is one
        // connector fewer than there are cards.
        QCOMPARE(cards(scene).size(), 10);
        QCOMPARE(connectors(scene).size(), 9);
        // The value lies below the default of 0, so the lines run behind the cards.
        for (QGraphicsPathItem *edge : connectors(scene))
            QCOMPARE(edge->zValue(), -1.0);
        for (QGraphicsPathItem *card : cards(scene)) {
            // The bounding rectangle of a path item includes its pen, here 1.5 in all, on top of
            // the card width of 294. The heights are taken from the path itself, which leaves the
            // pen out.
            QCOMPARE(card->boundingRect().width(), 294.0 + 1.5);
            QVERIFY(card->path().boundingRect().height() >= 110);
        }
        // Scenario rows sit in their columns, each row below the tallest card
        // of the row before plus the gap.
        const QGraphicsPathItem *first = cardTitled(scene, QStringLiteral("If this pattern continues"), 0);
        const QGraphicsPathItem *second = cardTitled(scene, QStringLiteral("If this pattern continues"), 1);
        QVERIFY(first && second);
        qreal tallest = 0;
        for (QGraphicsPathItem *card : cards(scene)) {
            // The test on x leaves out the client card, which stands in column 0 and has no part
            // in the row height.
            if (qFuzzyCompare(card->pos().y(), first->pos().y()) && card->pos().x() > 0)
                tallest = qMax(tallest, card->path().boundingRect().height());
        }
        // A row that starts at 200 with a tallest card of 150 puts the next row at 200 + 150 + 38
        // = 388.
        QCOMPARE(second->pos().y(), first->pos().y() + tallest + 38);
        // Columns start 340 apart, at 0, 340, 680 and 1020. With cards 294 wide this leaves 46
        // between them for the connectors.
        QCOMPARE(first->pos().x(), 340.0);
        QCOMPARE(cardTitled(scene, QStringLiteral("Possible associated health risks"))->pos().x(), 680.0);
        QCOMPARE(cardTitled(scene, QStringLiteral("Changes to discuss"))->pos().x(), 1020.0);
        QCOMPARE(scene.sceneRect(), scene.itemsBoundingRect().adjusted(-20, -20, 20, 20));
    }

    void aConsultationWithoutScenariosAsksForMoreContext()
    {
        QGraphicsScene scene;
        buildHealthMindMapScene(&scene, mindMapClient(), mindMapConsultationWithScenarios(-1), QStringLiteral("en"));
        QCOMPARE(cards(scene).size(), 2);
        QCOMPARE(connectors(scene).size(), 1);
        QGraphicsPathItem *more = cardTitled(scene, QStringLiteral("More context may be needed"));
        QVERIFY(more);
        QVERIFY(more->path().boundingRect().height() >= 110.0);
        // Missing scenarios must not be taken for a good result, so this sentence has to close the
        // card.
        QVERIFY(more->data(0).toString().endsWith(QStringLiteral("This does not mean there is no health risk.")));
    }

    void clientCardShowsValuesAsRecorded()
    {
        QGraphicsScene scene;
        buildHealthMindMapScene(&scene, mindMapClient(), mindMapConsultation(), QStringLiteral("en"));
        QGraphicsPathItem *client = cardTitled(scene, QStringLiteral("Recorded health context"));
        QVERIFY(client);
        // Only x is fixed by this check. The card's own y is handed back because it depends on the
        // layout.
        QCOMPARE(client->pos(), QPointF(0, client->pos().y()));
        // A list is shown with one entry to a line and blank lines part the blocks. A value that
        // is absent reads "Not recorded" instead of being left out, and a number appears without
        // an added unit.
        QCOMPARE(client->data(0).toString(),
                 QStringLiteral("Recorded health context\n\nClient: Ana Reyes\n\nReported conditions (not confirmed "
                                "here)\nAsthma\nSleep\n\nClient's main concern\nTired most afternoons\nKnee pain on "
                                "stairs\n\nBlood pressure: Not recorded\nBlood sugar: 5.6"));
        // The tooltip differs from the full text only after the title, where one line break
        // replaces the blank line. toString() returns a copy, so the replacement does not touch
        // the card.
        QCOMPARE(client->toolTip(),
                 client->data(0).toString().replace(QStringLiteral("\n\nClient:"), QStringLiteral("\nClient:")));
    }

    void aLongUnbrokenNameKeepsTheMapsPrintSize_data()
    {
        QTest::addColumn<QString>("name");
        // The word has 15 letters, so 134 repeats give 2,010 and left() cuts them to 2,000.
        // Without a blank there is no word boundary at which the text could wrap.
        QTest::newRow("2,000 Latin letters") << QStringLiteral("Mariaconcepcion").repeated(134).left(2000);
        QTest::newRow("2,000 Arabic letters") << QString::fromUtf8("\u0645\u0631\u064A\u0645").repeated(500);
        // Each emoji lies outside the basic plane and takes two UTF-16 units, so these 1,000
        // characters have a QString size of 2,000. The next row mixes in marks that take up units
        // but show nothing.
        QTest::newRow("1,000 emoji") << QString::fromUtf8("\U0001F33A").repeated(1000);
        QTest::newRow("letters among 1,000 direction marks") << QString::fromUtf8("Ana\u200F").repeated(1000);
    }

    // A 2,000-character name without a blank ends in "…" within the client
    // card's budget: the card and so the whole map keep the size a short
    // name gives them, and the map, fitted to its sheet, prints every text
    // at its usual size.
    void aLongUnbrokenNameKeepsTheMapsPrintSize()
    {
        QFETCH(QString, name);
        QGraphicsScene shortScene;
        buildHealthMindMapScene(&shortScene, mindMapClient(), mindMapConsultation(), QStringLiteral("en"));
        // Only the name differs between the two scenes, so every difference in size or font comes
        // from it.
        QJsonObject client = mindMapClient();
        client.insert(QStringLiteral("name"), name);
        QGraphicsScene longScene;
        buildHealthMindMapScene(&longScene, client, mindMapConsultation(), QStringLiteral("en"));

        QGraphicsPathItem *card = cardTitled(longScene, QStringLiteral("Recorded health context"));
        QVERIFY(card);
        const QString text = card->data(0).toString();
        // "Client: " has 8 characters, and the name runs from there to the next line break. This
        // works because the full text holds the name on one line however often the face wraps it.
        const int from = text.indexOf(QStringLiteral("Client: ")) + 8;
        const QString shownName = text.mid(from, text.indexOf(QLatin1Char('\n'), from) - from);
        QVERIFY2(shownName.endsWith(QString::fromUtf8("\u2026")), qPrintable(shownName));
        // The limit includes the closing "…", and size() would not do for it: 160 emoji and the
        // "…" are 161 shown characters but 321 UTF-16 units.
        QVERIFY2(shownCharacterCount(shownName) <= 161, qPrintable(QString::number(shownCharacterCount(shownName))));

        // The same width as with a short name, so the same print scale; the
        // cut name adds a few lines to its card only.
        const QRectF shortBounds = shortScene.itemsBoundingRect();
        const QRectF longBounds = longScene.itemsBoundingRect();
        QCOMPARE(longBounds.width(), shortBounds.width());
        QVERIFY2(longBounds.height() < shortBounds.height() * 1.5,
                 qPrintable(QStringLiteral("%1 against %2").arg(longBounds.height()).arg(shortBounds.height())));
        // Every other text of the map at the size the short map draws it.
        QStringList shortFonts;
        QStringList longFonts;
        for (QGraphicsItem *item : shortScene.items(Qt::AscendingOrder)) {
            if (item->type() == QGraphicsTextItem::Type)
                shortFonts << static_cast<QGraphicsTextItem *>(item)->font().toString();
        }
        for (QGraphicsItem *item : longScene.items(Qt::AscendingOrder)) {
            if (item->type() == QGraphicsTextItem::Type)
                longFonts << static_cast<QGraphicsTextItem *>(item)->font().toString();
        }
        // Equal lists also mean an equal number of texts in the same order. Unlike plainTexts,
        // these loops take in the faces of the cards.
        QCOMPARE(longFonts, shortFonts);
    }

    void riskCardSearchesThePopulationAssociationItDoesNotShow()
    {
        QGraphicsScene scene;
        buildHealthMindMapScene(&scene, mindMapClient(), mindMapConsultation(), QStringLiteral("en"));
        QGraphicsPathItem *risk = cardTitled(scene, QStringLiteral("Possible associated health risks"));
        QVERIFY(risk);
        const QString association = QStringLiteral("Population studies link long-term short sleep");
        QVERIFY(risk->data(0).toString().contains(association));
        QVERIFY(risk->toolTip().contains(association));
        // Topics stand one to a line, and the ampersand is plain here, since item data is not
        // HTML.
        QVERIFY(risk->data(0).toString().contains(QStringLiteral("Blood pressure\nSleep & recovery\n\n")));
        QVERIFY(risk->data(0).toString().contains(QStringLiteral("Sources: who-ncd\ndoh-sleep")));
        // value(0) gives null for a card without children, so the next check fails cleanly where
        // an index would read past the end of the list.
        auto *face = static_cast<QGraphicsTextItem *>(risk->childItems().value(0));
        QVERIFY(face);
        QVERIFY(!face->toPlainText().contains(association));
        QCOMPARE(face->pos(), QPointF(12, 12));
        // The face is inset by 12 on each side, which adds 24 to its height. A face of 80 gives
        // 104 and is raised to 110, while a face of 100 gives 124.
        QCOMPARE(risk->path().boundingRect().height(), qMax(110.0, face->boundingRect().height() + 24));
    }

    void aCardWithOneShortLineIsAtLeast110High()
    {
        QGraphicsScene scene;
        const MindMapCard small = addMindMapCard(&scene, 5, 7, QStringLiteral("T"), QStringLiteral("x"), Qt::white);
        QCOMPARE(small.height, 110.0);
        QCOMPARE(small.item->pos(), QPointF(5, 7));
        QCOMPARE(small.item->data(0).toString(), QStringLiteral("T\n\nx"));
        QCOMPARE(small.item->toolTip(), QStringLiteral("T\nx"));
        QString longBody;
        // Twelve lines push the text past the minimum. From there the card follows the height of
        // its face, so no text is cut off.
        for (int i = 0; i < 12; ++i)
            longBody += QStringLiteral("line\n");
        const MindMapCard tall = addMindMapCard(&scene, 0, 0, QStringLiteral("T"), longBody, Qt::white);
        auto *face = static_cast<QGraphicsTextItem *>(tall.item->childItems().value(0));
        QCOMPARE(tall.height, face->boundingRect().height() + 24);
        QVERIFY(tall.height > 110);
    }

    void htmlInATitleShowsAsText()
    {
        QGraphicsScene scene;
        buildHealthMindMapScene(&scene, mindMapClient(), mindMapConsultation(), QStringLiteral("en"));
        QGraphicsPathItem *pattern = cardTitled(scene, QStringLiteral("If this pattern continues"));
        auto *face = static_cast<QGraphicsTextItem *>(pattern->childItems().value(0));
        // The tags can be found in the plain text only if the title was escaped before it went
        // into the face. Read as HTML they would have vanished and left bold words.
        QVERIFY(face->toPlainText().contains(QStringLiteral("Short sleep <b>on work nights</b>")));
    }

    void tagalogTranslatesFixedAndDocumentTextsButNotTheClient()
    {
        QGraphicsScene scene;
        // The language is given here by its name, while the dialog test uses the code "tl". Both
        // must lead to the Tagalog texts.
        buildHealthMindMapScene(&scene, mindMapClient(), mindMapConsultation(), QStringLiteral("Tagalog"));
        const QStringList texts = plainTexts(scene);
        QCOMPARE(texts.value(0), QStringLiteral("Mapa ng kalusugan at pamumuhay"));
        QVERIFY(texts.value(1).startsWith(QStringLiteral("Batay lamang sa naitalang intake.")));
        // Not in the table: stays English.
        QVERIFY(cardTitled(scene, QStringLiteral("If this pattern continues")));
        QGraphicsPathItem *client = cardTitled(scene, QStringLiteral("Recorded health context"));
        QVERIFY(client);
        const QString body = client->data(0).toString();
        QVERIFY(body.contains(QStringLiteral("Kliyente: Ana Reyes")));
        QVERIFY(body.contains(QStringLiteral("Presyon ng dugo: Hindi naitala")));
        QVERIFY(body.contains(QStringLiteral("Asukal sa dugo: 5.6")));
        // "Sleep" is the client's own condition: it stays as entered on the
        // client card, while a scenario title holding a table phrase turns.
        QVERIFY(body.contains(QStringLiteral("Asthma\nSleep\n")));
        // Index 1 picks the second scenario. Its translated title is the same wording that the
        // dialog offers as the third entry of its branch filter.
        QVERIFY(cardTitled(scene, QStringLiteral("If this pattern continues"), 1)
                    ->data(0)
                    .toString()
                    .contains(QStringLiteral("Matatamis na inumin at puro na asukal")));
        const QString review = texts.value(2);
        QVERIFY2(review.startsWith(QStringLiteral("Kumpirmahin ang inilagay na presyon ng dugo: 182/112")),
                 qPrintable(review));
        // The source line closes the last text, and its address must come through translation
        // unchanged.
        QVERIFY(texts.last().endsWith(
            QStringLiteral("WHO: https://www.who.int/news-room/fact-sheets/detail/noncommunicable-diseases")));
    }

    void anEmptyPreventionReviewLeavesNoGap()
    {
        QJsonObject consultation = mindMapConsultationWithScenarios(1);
        consultation.remove(QStringLiteral("prevention_review"));
        QGraphicsScene scene;
        buildHealthMindMapScene(&scene, mindMapClient(), consultation, QStringLiteral("en"));
        const QStringList texts = plainTexts(scene);
        // The three texts are the heading, the note and the closing text. No empty text item is
        // left behind for the missing review.
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts.last().startsWith(QStringLiteral("Review symptoms and reported conditions")));
        qreal lowestCard = 0;
        for (QGraphicsPathItem *card : cards(scene))
            lowestCard = qMax(lowestCard, card->pos().y() + card->path().boundingRect().height());
        QGraphicsItem *closing = nullptr;
        for (QGraphicsItem *item : scene.items(Qt::AscendingOrder)) {
            // Each match replaces the one before, so the loop ends with the last text on the
            // canvas, which is the closing one.
            if (item->type() == QGraphicsTextItem::Type && !item->parentItem())
                closing = item;
        }
        // The closing text follows the lowest card at the same gap of 38 that parts the rows, as
        // if the review had never had a place.
        QCOMPARE(closing->pos().y(), lowestCard + 38);
    }

    void wrongTypesReadAsEmpty()
    {
        // Each field has a type the map does not expect: a number as the name, an object where
        // text or a list belongs, and a list of conditions without one usable string.
        const QJsonObject client{{QStringLiteral("name"), 7},
                                 {QStringLiteral("concerns"), QJsonObject()},
                                 {QStringLiteral("conditions"), QJsonArray{1, true, QStringLiteral(" ")}}};
        const QJsonObject consultation{
            {QStringLiteral("lifestyle_continuation_scenarios"),
             QJsonObject{{QStringLiteral("scenarios"),
                          QJsonArray{QStringLiteral("not an object"),
                                     QJsonObject{{QStringLiteral("title"), 12},
                                                 {QStringLiteral("potential_topics"), QJsonObject()}}}}}},
            {QStringLiteral("prevention_review"), QStringLiteral("not an object")}};
        QGraphicsScene scene;
        buildHealthMindMapScene(&scene, client, consultation, QStringLiteral("cb"));
        // The client card and two rows of three make seven. The entry that is no object therefore
        // still gets a row, with nothing read from it, and is not dropped.
        QCOMPARE(cards(scene).size(), 7);
        QGraphicsPathItem *clientCard = cardTitled(scene, QStringLiteral("Recorded health context"));
        // A number given as the name is printed as text, and the language "cb" selects a label
        // other than the English one.
        QVERIFY(clientCard->data(0).toString().contains(QStringLiteral("Kliyente: 7")));

        const QJsonObject notAList{{QStringLiteral("lifestyle_continuation_scenarios"),
                                    QJsonObject{{QStringLiteral("scenarios"), QStringLiteral("x")}}}};
        // The second map goes into the scene that already holds seven cards. A count of 2 shows
        // that building clears the scene first, and a scenario value that is no list counts as no
        // scenarios.
        buildHealthMindMapScene(&scene, QJsonObject(), notAList, QStringLiteral("en"));
        QCOMPARE(cards(scene).size(), 2);
        QVERIFY(cardTitled(scene, QStringLiteral("More context may be needed")));
    }

    void valuesBecomeCardText_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        // Numbers keep at most six significant digits. Trailing zeros go, and 1234567 turns into
        // exponent form.
        QTest::newRow("number") << QJsonValue(5.60) << QStringLiteral("5.6");
        QTest::newRow("long number") << QJsonValue(1234567.0) << QStringLiteral("1.23457e+06");
        QTest::newRow("string trimmed") << QJsonValue(QStringLiteral("  120/80 ")) << QStringLiteral("120/80");
        // Only the strings of a list count: the empty one and the number 3 are skipped. Entries
        // keep their outer blanks, while a single string is trimmed.
        QTest::newRow("array") << QJsonValue(QJsonArray{QStringLiteral(" a "), QString(), 3, QStringLiteral("b")})
                               << QStringLiteral(" a \nb");
        // Control characters such as the bell and escape vanish without a gap, while a carriage
        // return or paragraph separator becomes a blank, so the words on either side stay apart.
        QTest::newRow("typed control and breaks") << QJsonValue(QStringLiteral("Lu\u0007cia\rBer\u001Bnal\u2029Rosas"))
                                                  << QStringLiteral("Lucia Bernal Rosas");
        // The second entry is empty once its control character is gone. It is then dropped, so no
        // line break trails the first entry.
        QTest::newRow("array with a control-only entry")
            << QJsonValue(QJsonArray{QStringLiteral("Asthma\u2028care"), QStringLiteral("\u0007")})
            << QStringLiteral("Asthma care");
        QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("a"), QStringLiteral("b")}}) << QString();
        QTest::newRow("bool") << QJsonValue(true) << QString();
        QTest::newRow("null") << QJsonValue() << QString();
    }

    void valuesBecomeCardText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(mindMapValueText(value), text);
    }
};

VORNEXA_TEST_MAIN_WIDGETS(HealthMindMapSceneTest)
#include "tst_healthmindmapscene.moc"
