// The prevention review as plain text: line order, lenient reading and the
// empty review.

#include "TestSupport.h"

#include "sections/PreventionReviewText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Parses short JSON texts and compares the whole string that formatPreventionReview returns, so
// one line feed too many or too few fails a row.
class PreventionReviewTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this function first and then calls the function without the _data suffix once
    // for each row added here.
    void reviewBecomesOneItemPerLine_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty object") << QByteArray("{}") << QString();
        // The object is not empty, yet none of its keys is read: the four note lines are still
        // written, empty, which leaves three line feeds. The row above differs, as an object
        // without keys gives no line feed at all.
        QTest::newRow("no key read") << QByteArray(
            R"({"schema":"x","opportunities":[{"title":"t"}],"clarify":["a: b"]})")
                                     << QStringLiteral("\n\n\n");
        QTest::newRow("notes only") << QByteArray(
            R"({"confirmations":[],"screening_note":"S","review_note":"R","urgent_note":"U","scope":"C"})")
                                    << QStringLiteral("S\nR\nU\nC");
        QTest::newRow("one confirmation") << QByteArray(
            R"({"confirmations":[{"id":"bp","field":"blood_pressure","title":"Confirm the entered blood pressure","recorded":"182/112","why":"Why","action":"Act","source_ids":["who"]}],"screening_note":"S","review_note":"R","urgent_note":"U","scope":"C","confirmation_count":1})")
                                          << QStringLiteral(
                                                 "Confirm the entered blood pressure: 182/112\nWhy\nAct\nS\nR\nU\nC");
        // The number 3 reads as an object without fields: ": " from an empty title and recorded
        // value, empty why and action lines, three empty notes, then C. That makes seven lines and
        // six line feeds.
        QTest::newRow("element not an object")
            << QByteArray(R"({"confirmations":[3],"scope":"C"})") << QStringLiteral(": \n\n\n\n\n\nC");
        // Only text is accepted for recorded, so 140 is dropped while the colon and the blank
        // after the title stay.
        QTest::newRow("numeric recorded")
            << QByteArray(R"({"confirmations":[{"title":"T","recorded":140,"why":"W","action":"A"}]})")
            << QStringLiteral("T: \nW\nA\n\n\n\n");
        QTest::newRow("confirmations not an array")
            << QByteArray(R"({"confirmations":{"title":"T"},"scope":"C"})") << QStringLiteral("\n\n\nC");
        QTest::newRow("wrong types read as empty")
            << QByteArray(R"({"screening_note":1,"review_note":null,"urgent_note":["x"],"scope":{"a":"b"}})")
            << QStringLiteral("\n\n\n");
        // The JSON parser turns \n into a real line feed, so scope covers two output lines. The
        // blanks around u are kept, and urgent_note comes before scope although the input names
        // scope first.
        QTest::newRow("line feeds copied")
            << QByteArray(R"({"scope":"a\nb","urgent_note":" u "})") << QStringLiteral("\n\n u \na\nb");
    }

    void reviewBecomesOneItemPerLine()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Text that fails to parse gives an empty object here, so a mistyped row would behave like
        // the "empty object" row.
        const QJsonObject review = QJsonDocument::fromJson(json).object();
        QCOMPARE(formatPreventionReview(review), expected);
    }
};

VORNEXA_TEST_MAIN_CORE(PreventionReviewTextTest)
#include "tst_sections_preventionreviewtext.moc"
