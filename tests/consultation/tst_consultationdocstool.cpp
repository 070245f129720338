// vornexa-consultation-docs run as a separate process: the table, text and
// document translation with the client's words protected, the mind map PDF
// and its exit codes.

#include "TestSupport.h"

#include "MindMapFixtures.h"

#include "engine/IntakeWellnessEngine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Runs the built command-line tool with the given arguments and judges it by its exit code and its
// two output streams. Input documents are written to a temporary directory that lives as long as
// the test, and the tool gets their paths. For the full-document test the English report is built
// in this process, translated by the tool, and the two are walked side by side to collect changed
// codes and changed strings. Each changed string is then searched for sentences that mix
// languages, using word sets taken from the tool's own table and from the client's answers.
vornexa::test::ProcessResult docs(const QStringList &arguments)
{
    return vornexa::test::runProcess(QStringLiteral(VORNEXA_BIN_DIR "/vornexa-consultation-docs"), arguments);
}

// The path comes back even if the file could not be opened; the tool then ends with code 2 for an
// unreadable file and the caller's exit code check fails. The file is closed when the function
// returns, so its contents are on disk before the tool starts. The caller must keep dir alive, as
// its destructor deletes the files.
QString writeJson(const QTemporaryDir &dir, const QString &name, const QJsonObject &object)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(object).toJson());
    return path;
}

// Words are runs of letters of any script, in lower case, joined over an inner apostrophe or
// hyphen. "Kinatibuk-ang sumaryo" gives "kinatibuk-ang" and "sumaryo", while digits and
// punctuation are skipped. Both sides of each comparison must be split by this function, or equal
// words would not match.
QStringList wordsOf(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}]+(?:['\u2019-][\\p{L}]+)*"));
    QStringList words;
    QRegularExpressionMatchIterator it = word.globalMatch(text);
    while (it.hasNext())
        words << it.next().captured(0).toLower();
    return words;
}

// What a reader sees as two languages in one sentence: a sentence of the
// translation that holds a word the translation brought in (a word of the
// table's Tagalog and Cebuano columns that the English did not hold) next to
// a word left over from the English that neither column uses (the client's
// own words aside). Returns the first such sentence, or empty.
QString mixedSentence(const QString &english, const QString &translated, const QSet<QString> &targetWords,
                      const QSet<QString> &clientWords)
{
    // The lookbehind leaves the full stop, question mark or exclamation mark with its sentence:
    // "Close. Overview" splits into "Close." and "Overview". Line breaks also end a sentence,
    // since headings and list rows often have no closing mark.
    static const QRegularExpression separator(QStringLiteral("(?<=[.!?])\\s+|[\\r\\n]+"));
    const QStringList englishList = wordsOf(english);
    const QSet<QString> englishWords(englishList.cbegin(), englishList.cend());
    for (const QString &sentence : translated.split(separator)) {
        // "<caption>: <table row>": the row is translated and the caption
        // only where the table has it, so each side is one language.
        const int colon = sentence.indexOf(QStringLiteral(": "));
        // Only the first colon followed by a space divides the sentence, and one at the very start
        // is not taken for a caption. "Asoy sa kliyente: Sleep" becomes "Asoy sa kliyente" and
        // "Sleep"; the + 2 skips the colon and the space.
        const QStringList parts = colon > 0 ? QStringList{sentence.left(colon), sentence.mid(colon + 2)}
                                            : QStringList{sentence};
        for (const QString &part : parts) {
            // Both flags start afresh for each part, so a translated caption beside a row left in
            // English is not reported.
            bool brought = false;
            bool left = false;
            for (const QString &word : wordsOf(part)) {
                const bool target = targetWords.contains(word);
                // A word that the English text already held proves nothing about translation, even
                // if the target column has it too, so it does not count as brought in.
                brought = brought || (target && !englishWords.contains(word));
                // A word used in both languages is not a leftover either, and neither is one the
                // client wrote. If the column holds "kliyente" but not "wants", and the client
                // used neither, "Kliyente wants" sets both flags and is reported.
                left = left || (!target && englishWords.contains(word) && !clientWords.contains(word));
            }
            if (brought && left)
                return sentence;
        }
    }
    return QString();
}

// Collects the findings of one walk over a document pair. The walk only adds to it, so each
// comparison needs a fresh one.
struct JsonWalk
{
    // Readable "old -> new" entries, which become the failure message; the list must stay empty.
    QStringList codeChanges;
    // Counts the code fields that were visited, changed or not, so a test can tell "no code
    // changed" from "no code was found".
    int codes = 0;
    // English text first, translation second. Strings that came back the same are not recorded.
    QList<QPair<QString, QString>> changedStrings;
};

// Follows the structure of the English document and looks up the same place in the translation. A
// key or element missing there reads as undefined, which differs from the English and is therefore
// recorded, with empty text as its translation. Keys that exist only in the translation are not
// visited.
void walkTranslated(const QJsonValue &english, const QJsonValue &translated, const QString &key, JsonWalk *walk)
{
    // There is no return after this block: a code that is an object or array is still walked, and
    // a changed text code is also listed among the changed strings.
    if (key == QStringLiteral("code")) {
        ++walk->codes;
        if (english != translated)
            walk->codeChanges << english.toString() + QStringLiteral(" -> ") + translated.toString();
    }
    if (english.isString() && english != translated) {
        walk->changedStrings.append({english.toString(), translated.toString()});
    } else if (english.isArray()) {
        const QJsonArray a = english.toArray();
        const QJsonArray b = translated.toArray();
        for (int i = 0; i < a.size(); ++i)
            walkTranslated(a.at(i), b.at(i), QString(), walk);
    } else if (english.isObject()) {
        const QJsonObject a = english.toObject();
        const QJsonObject b = translated.toObject();
        for (auto it = a.constBegin(); it != a.constEnd(); ++it)
            walkTranslated(it.value(), b.value(it.key()), it.key(), walk);
    }
}

} // namespace

// The test slots are defined inside the class and keep no members, so each one sets up its own
// files and can be run alone.
class ConsultationDocsToolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tablePrintsEveryRowWithItsNumber()
    {
        const vornexa::test::ProcessResult result = docs({QStringLiteral("table")});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = QString::fromUtf8(result.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The exact size of the table. A change in the number of rows needs a new figure here, and
        // a row added before Overview also shifts the line checked next.
        QCOMPARE(lines.size(), 398);
        // Rows are numbered from 0, so the index in the list equals the number printed on the row.
        QCOMPARE(lines.at(111), QStringLiteral("111\tOverview\tPangkalahatang buod\tKinatibuk-ang sumaryo"));
        // Three tabs mean four columns: number, English, Tagalog, Cebuano. A tab inside a cell
        // would shift the columns, and the full-document test picks its words by column position.
        for (const QString &line : lines)
            QCOMPARE(line.count(QLatin1Char('\t')), 3);
    }

    // The first call names the language in full and the later ones use a short code, so both forms
    // are covered. It also shows that text is looked up sentence by sentence, with the full stop
    // kept.
    void translateKeepsTheClientsWords()
    {
        QTemporaryDir dir;
        const QString client = writeJson(dir, QStringLiteral("client.json"), mindMapClient());
        vornexa::test::ProcessResult result =
            docs({QStringLiteral("translate"), QStringLiteral("Tagalog"), QStringLiteral("Close. Overview")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QString::fromUtf8(result.standardOutput), QStringLiteral("Isara. Pangkalahatang buod\n"));
        // "Sleep" is one of the client's own answers: after a caption it
        // stays as written; alone it is the program's word.
        result = docs({QStringLiteral("translate"), QStringLiteral("cb"), QStringLiteral("Client narrative: Sleep"),
                       QStringLiteral("--client"), client});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QString::fromUtf8(result.standardOutput), QStringLiteral("Asoy sa kliyente: Sleep\n"));
        result = docs({QStringLiteral("translate"), QStringLiteral("cb"), QStringLiteral("Sleep"),
                       QStringLiteral("--client"), client});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QString::fromUtf8(result.standardOutput), QStringLiteral("Pagkatulog\n"));
    }

    // The same word stands under two keys, so only the key can explain the different results:
    // title is translated, while status holds a value that must stay as it is.
    void translateJsonPrintsTheTranslatedDocument()
    {
        QTemporaryDir dir;
        const QString document = writeJson(dir, QStringLiteral("doc.json"),
                                           QJsonObject{{QStringLiteral("title"), QStringLiteral("Overview")},
                                                       {QStringLiteral("status"), QStringLiteral("Overview")}});
        const vornexa::test::ProcessResult result =
            docs({QStringLiteral("translate-json"), QStringLiteral("tl"), document});
        QCOMPARE(result.exitCode, 0);
        const QJsonObject out = QJsonDocument::fromJson(result.standardOutput).object();
        QCOMPARE(out.value(QStringLiteral("title")).toString(), QStringLiteral("Pangkalahatang buod"));
        QCOMPARE(out.value(QStringLiteral("status")).toString(), QStringLiteral("Overview"));
        // A line break and four spaces before a quote show that the output is indented, not
        // compact JSON.
        QVERIFY(result.standardOutput.contains("\n    \""));
    }

    // The column is the zero-based position in a line printed by the table command, where 0 is the
    // row number and 1 the English.
    void translateJsonOfAFullDocumentKeepsCodesAndNeverMixesLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("column");
        QTest::newRow("tl") << QStringLiteral("tl") << 2;
        QTest::newRow("cb") << QStringLiteral("cb") << 3;
    }

    // Uses a full report instead of a few hand-made strings, so phrases that are only partly in
    // the table come to light. A sentence left wholly in English passes; one that is half
    // translated does not.
    void translateJsonOfAFullDocumentKeepsCodesAndNeverMixesLanguages()
    {
        QFETCH(QString, language);
        QFETCH(int, column);
        QTemporaryDir dir;
        const QJsonObject client = mindMapFixture(QStringLiteral("safety-rich-client.json"));
        QVERIFY(!client.isEmpty());
        const IntakeEngineResult engine = buildIntakeWellnessReport(client, QString());
        QVERIFY2(engine.ok, qPrintable(engine.message));
        const QString document = writeJson(dir, QStringLiteral("doc.json"), engine.document);
        const QString clientFile = writeJson(dir, QStringLiteral("client.json"), client);
        const vornexa::test::ProcessResult result =
            docs({QStringLiteral("translate-json"), language, document, QStringLiteral("--client"), clientFile});
        QCOMPARE(result.exitCode, 0);
        const QJsonObject translated = QJsonDocument::fromJson(result.standardOutput).object();

        QSet<QString> targetWords;
        const vornexa::test::ProcessResult table = docs({QStringLiteral("table")});
        // Only the column of the language under test is collected, so a Cebuano word does not
        // count as a target word in the Tagalog run. The empty piece after the last line break has
        // no such column and adds nothing.
        for (const QString &line : QString::fromUtf8(table.standardOutput).split(QLatin1Char('\n'))) {
            for (const QString &word : wordsOf(line.section(QLatin1Char('\t'), column, column)))
                targetWords.insert(word);
        }
        QSet<QString> clientWords;
        // Iterating a QJsonObject gives its values. Answers that are not text read as an empty
        // string, so numbers, lists and nested objects add no words.
        for (const QJsonValue &answer : client) {
            for (const QString &word : wordsOf(answer.toString()))
                clientWords.insert(word);
        }
        // The check itself sees the fault it is for.
        QVERIFY(!mixedSentence(QStringLiteral("The client wants better sleep."),
                               QStringLiteral("The Kliyente wants better Tulog."), targetWords, clientWords)
                     .isEmpty());

        JsonWalk walk;
        walkTranslated(engine.document, translated, QString(), &walk);
        // Lower limits, not exact counts: they make sure that the walk reached codes and that much
        // of the document was translated, as a document returned unchanged would otherwise pass
        // the checks on codes and mixing.
        QVERIFY2(walk.codes >= 3, qPrintable(QString::number(walk.codes)));
        QVERIFY2(walk.codeChanges.isEmpty(), qPrintable(walk.codeChanges.join(QStringLiteral("; "))));
        QVERIFY2(walk.changedStrings.size() > 100, qPrintable(QString::number(walk.changedStrings.size())));
        // All mixed sentences are gathered before the check, so one failing run lists every phrase
        // that needs work.
        QStringList mixed;
        for (const auto &pair : walk.changedStrings) {
            const QString sentence = mixedSentence(pair.first, pair.second, targetWords, clientWords);
            if (!sentence.isEmpty())
                mixed << pair.first + QStringLiteral(" => ") + sentence;
        }
        QVERIFY2(mixed.isEmpty(), qPrintable(mixed.join(QLatin1Char('\n'))));
    }

    // Covers a good export and one that cannot be written. The page count is read with the
    // external pdfinfo program, which must be installed where the tests run.
    void mindMapPdfWritesOnePagePerBranch()
    {
        QTemporaryDir dir;
        const QString record = writeJson(dir, QStringLiteral("record.json"),
                                         QJsonObject{{QStringLiteral("client"), mindMapClient()},
                                                     {QStringLiteral("wellness_consultation"), mindMapConsultation()}});
        const QString pdf = dir.filePath(QStringLiteral("map.pdf"));
        vornexa::test::ProcessResult result = docs({QStringLiteral("mind-map-pdf"), record, pdf, QStringLiteral("tl")});
        QCOMPARE(result.exitCode, 0);
        const QString info =
            QString::fromUtf8(vornexa::test::runProcess(QStringLiteral("pdfinfo"), {pdf}).standardOutput);
        // The line break after the 3 belongs to the pattern; without it 30 pages would match as
        // well.
        QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")).match(info).hasMatch(), qPrintable(info));

        // A plain file stands where the output path needs a directory, so the export must fail
        // whatever rights the user has; a read-only directory would not stop an administrator.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        result = docs({QStringLiteral("mind-map-pdf"), record, blocker.fileName() + QStringLiteral("/map.pdf"),
                       QStringLiteral("tl")});
        // Code 1 means that the input was good but the work failed; bad arguments and unreadable
        // input give 2.
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.standardError.contains("PDF export failed."));
    }

    // Each row pairs a command line with the text that must appear on standard error. As all rows
    // end with the same exit code, that text is what shows that the call was refused for the
    // intended reason.
    void badArgumentsExitWithTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says"); // on standard error
        const QString usage = QStringLiteral("Usage:");
        QTest::newRow("none") << QStringList() << usage;
        QTest::newRow("unknown command") << QStringList{QStringLiteral("print")} << usage;
        QTest::newRow("table with an argument") << QStringList{QStringLiteral("table"), QStringLiteral("x")} << usage;
        QTest::newRow("translate without text")
            << QStringList{QStringLiteral("translate"), QStringLiteral("tl")} << usage;
        QTest::newRow("client option without file") << QStringList{QStringLiteral("translate"), QStringLiteral("tl"),
                                                                   QStringLiteral("x"), QStringLiteral("--client")}
                                                    << usage;
        QTest::newRow("unreadable client")
            << QStringList{QStringLiteral("translate"), QStringLiteral("tl"), QStringLiteral("x"),
                           QStringLiteral("--client"), QStringLiteral("/nonexistent/client.json")}
            << QStringLiteral("/nonexistent/client.json");
        QTest::newRow("unreadable document")
            << QStringList{QStringLiteral("translate-json"), QStringLiteral("tl"), QStringLiteral("/nonexistent.json")}
            << QStringLiteral("/nonexistent.json");
        QTest::newRow("unreadable record")
            << QStringList{QStringLiteral("mind-map-pdf"), QStringLiteral("/nonexistent.json"),
                           QStringLiteral("out.pdf"), QStringLiteral("tl")}
            << QStringLiteral("/nonexistent.json");
        QTest::newRow("mind map without language")
            << QStringList{QStringLiteral("mind-map-pdf"), QStringLiteral("record.json"), QStringLiteral("out.pdf")}
            << usage;
        // A language the tool cannot answer in is refused by name, never
        // answered in English.
        const QString record = QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/summary-rich-record.json");
        // The quotes are part of the message, so an empty language is still visible as a pair of
        // quotes with nothing between them.
        const QString unknown = QStringLiteral("Unknown language \"%1\"");
        QTest::newRow("translate in an unknown language")
            << QStringList{QStringLiteral("translate"), QStringLiteral("fr"), QStringLiteral("Good day")}
            << unknown.arg(QStringLiteral("fr"));
        QTest::newRow("translate-json in an unknown language")
            << QStringList{QStringLiteral("translate-json"), QStringLiteral("es"), record}
            << unknown.arg(QStringLiteral("es"));
        // Codes are not cut down to their language part: a tag with a region is refused like an
        // unknown one.
        QTest::newRow("summary in a region's code")
            << QStringList{QStringLiteral("summary"), record, QStringLiteral("fil-PH")}
            << unknown.arg(QStringLiteral("fil-PH"));
        QTest::newRow("extended summary in no language")
            << QStringList{QStringLiteral("summary"), record, QString(), QStringLiteral("--extended")}
            << unknown.arg(QString());
        // The output directory does not exist, so nothing is left on disk if the tool should get
        // as far as writing. The message still has to name the language, not the path.
        QTest::newRow("pdf in an unknown language")
            << QStringList{QStringLiteral("pdf"), record, QStringLiteral("/nonexistent/out.pdf"), QStringLiteral("de")}
            << unknown.arg(QStringLiteral("de"));
        QTest::newRow("intake pdf in an unknown language")
            << QStringList{QStringLiteral("intake-pdf"), record, QStringLiteral("/nonexistent/out.pdf"),
                           QStringLiteral("xx")}
            << unknown.arg(QStringLiteral("xx"));
        QTest::newRow("mind map in an unknown language")
            << QStringList{QStringLiteral("mind-map-pdf"), record, QStringLiteral("/nonexistent/out.pdf"),
                           QStringLiteral("ja")}
            << unknown.arg(QStringLiteral("ja"));
    }

    void badArgumentsExitWithTwo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const vornexa::test::ProcessResult result = docs(arguments);
        // Checked first, because the exit code of a process that did not finish says nothing about
        // how the tool judged its arguments.
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(QString::fromUtf8(result.standardError).contains(says), result.standardError.constData());
        // Messages belong on standard error only, so a caller that stores standard output does not
        // take an error for a translation.
        QCOMPARE(result.standardOutput, QByteArray());
    }

    // The file exists and can be read, so only parsing can fail. The exit code is the same as for
    // an unreadable file, and the message tells the two apart.
    void aFileThatIsNotJsonExitsWithTwo()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("bad.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{not json");
        file.close();
        const vornexa::test::ProcessResult result =
            docs({QStringLiteral("translate-json"), QStringLiteral("tl"), file.fileName()});
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.standardError.contains("is not valid JSON"));
    }
};

// As the class is defined in this .cpp file, its moc output has to be included after it for the
// meta-object code to be built and linked.
VORNEXA_TEST_MAIN_CORE(ConsultationDocsToolTest)
#include "tst_consultationdocstool.moc"
