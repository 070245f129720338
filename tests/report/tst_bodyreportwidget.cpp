// The on-screen body report: its controls, search and filters, stepping,
// the page cache and scroll memory, links, Patient view and exports.

#include "PdfInspection.h"
#include "RecordingContext.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "report/BodyReportModel.h"
#include "report/VornBodyReportWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <set>

using vornexa::test::child;
using vornexa::test::RecordingContext;
using namespace reportfixtures;

namespace {

QDir documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || documents == QDir::currentPath())
        qFatal("No Documents folder apart from the working directory");
    return QDir(documents);
}

QList<int> visibleSections(QListWidget *list)
{
    QList<int> sections;
    for (int row = 0; row < list->count(); ++row) {
        if (!list->item(row)->isHidden())
            sections << list->item(row)->data(Qt::UserRole).toInt();
    }
    return sections;
}

} // namespace

class BodyReportWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aRecordThatIsNotReadyShowsOnlyItsMessage();
    void readyPageListsTheOverviewAndEveryTopic();
    void searchAndFiltersHideRows_data();
    void searchAndFiltersHideRows();
    void aSearchWithoutMatchesClearsThePage();
    void steppingSkipsHiddenRows();
    void textSizeReusesTheCachedPageAndKeepsTheScroll();
    void everyPointSizeOfThePageScalesWithTheTextSize_data();
    void everyPointSizeOfThePageScalesWithTheTextSize();
    void longPagesHaveNoHorizontalScrollBar_data();
    void longPagesHaveNoHorizontalScrollBar();
    void returningToATopicRestoresItsScroll();
    void vornLinksOpenTopicsAndHttpsGoesOut_data();
    void vornLinksOpenTopicsAndHttpsGoesOut();
    void patientViewHidesNavigationAndEnlarges();
    void exportsNeedAChoiceAndFollowTheScope();
    void receiptDialogPaperDecidesTheSavedWidth();

private:
    QJsonObject m_record;
    QJsonObject m_model;
    QTemporaryDir m_dir;
};

void BodyReportWidgetTest::initTestCase()
{
    // The operator's home holds a Documents folder: the save dialogs propose
    // it.
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    m_record = completedScan();
    m_model = buildBodyReportModel(m_record);
    QVERIFY(m_model.value(QStringLiteral("ready")).toBool());
}

void BodyReportWidgetTest::aRecordThatIsNotReadyShowsOnlyItsMessage()
{
    QJsonObject demo = m_record;
    demo.insert(QStringLiteral("demo"), true);
    RecordingContext context;
    VornBodyReportWidget page(demo, context);
    QCOMPARE(page.objectName(), QStringLiteral("vornBodyReport47"));
    QVERIFY(page.findChild<QListWidget *>() == nullptr);
    QVERIFY(page.findChild<QTextBrowser *>() == nullptr);
    bool found = false;
    for (QLabel *label : page.findChildren<QLabel *>())
        found = found || label->text().startsWith(QStringLiteral("Complete a live 60-second USB scan"));
    QVERIFY(found);
    child<QCheckBox>(&page, "bodyReportPatientView")->setChecked(true); // no effect, no crash
}

void BodyReportWidgetTest::readyPageListsTheOverviewAndEveryTopic()
{
    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    auto *list = child<QListWidget>(&page, "bodyReportCategories");
    QCOMPARE(list->count(), 48);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Your summary\nHabits score, next steps & 47 topics"));
    QCOMPARE(list->item(7)->data(Qt::UserRole).toInt(), 7);
    QVERIFY(list->item(7)->text().startsWith(QStringLiteral("07  Lung function\n")));
    QCOMPARE(list->item(7)->toolTip(), reportCategoryAt(m_model, 6).value(QStringLiteral("focus")).toString());
    QCOMPARE(list->currentRow(), 0);
    auto *browser = child<QTextBrowser>(&page, "intake47Assessment");
    QCOMPARE(browser->property("sectionId").toInt(), -1);
    QCOMPARE(browser->property("renderKey").toString(), QStringLiteral("-1:10"));
    QCOMPARE(child<QLabel>(&page, "bodyReportPosition")->text(), QStringLiteral("Your summary"));
    QCOMPARE(page.property("preparedAssessmentCount").toInt(), 1);
    QCOMPARE(page.property("renderedSectionCount").toInt(), 1);
    QVERIFY(!child<QPushButton>(&page, "bodyReportPrevious")->isEnabled());
    QVERIFY(child<QPushButton>(&page, "bodyReportNext")->isEnabled());
    QCOMPARE(child<QComboBox>(&page, "bodyReportFilter")->count(), 4);
    QCOMPARE(child<QComboBox>(&page, "bodyReportExportScope")->itemData(2).toInt(), 0);
}

void BodyReportWidgetTest::searchAndFiltersHideRows_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("filter");

    QTest::newRow("everything") << QString() << 0;
    QTest::newRow("two-digit number") << QStringLiteral("07") << 0;
    QTest::newRow("word of a focus text") << QStringLiteral("BREATHING") << 0;
    QTest::newRow("numbers available") << QString() << 1;
    QTest::newRow("missing intake details") << QString() << 2;
    QTest::newRow("context only") << QString() << 3;
    QTest::newRow("context only and a search") << QStringLiteral("function") << 3;
}

void BodyReportWidgetTest::searchAndFiltersHideRows()
{
    QFETCH(QString, search);
    QFETCH(int, filter);

    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    child<QLineEdit>(&page, "bodyReportSearch")->setText(search);
    child<QComboBox>(&page, "bodyReportFilter")->setCurrentIndex(filter);
    auto *list = child<QListWidget>(&page, "bodyReportCategories");

    // Expected rows from the model, read independently of the page.
    QList<int> expected;
    if (search.isEmpty() && filter == 0)
        expected << -1;
    for (int number = 1; number <= 47; ++number) {
        const QJsonObject category = reportCategoryAt(m_model, number - 1);
        const QString haystack = formatCategoryTitle(number) + QLatin1Char('\n')
                                 + category.value(QStringLiteral("status")).toString()
                                 + category.value(QStringLiteral("focus")).toString();
        if (!haystack.contains(search, Qt::CaseInsensitive))
            continue;
        if (filter == 1 && category.value(QStringLiteral("numeric_count")).toInt() <= 0)
            continue;
        if (filter == 2
            && (!category.value(QStringLiteral("applicable")).toBool()
                || category.value(QStringLiteral("missing")).toArray().isEmpty()))
            continue;
        if (filter == 3 && category.value(QStringLiteral("status")).toString() != QLatin1String("Context only"))
            continue;
        expected << number;
    }
    QVERIFY(!expected.isEmpty());
    QCOMPARE(visibleSections(list), expected);
    if (search == QLatin1String("07"))
        QCOMPARE(expected, QList<int>{7});
    // The current row is the first visible one, rendered once.
    QCOMPARE(list->currentItem()->data(Qt::UserRole).toInt(), expected.first());
    QCOMPARE(child<QTextBrowser>(&page, "intake47Assessment")->property("sectionId").toInt(), expected.first());
}

void BodyReportWidgetTest::aSearchWithoutMatchesClearsThePage()
{
    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    child<QLineEdit>(&page, "bodyReportSearch")->setText(QStringLiteral("zzz-no-such-topic"));
    auto *browser = child<QTextBrowser>(&page, "intake47Assessment");
    QCOMPARE(child<QListWidget>(&page, "bodyReportCategories")->currentItem(), nullptr);
    QCOMPARE(browser->property("sectionId").toInt(), -2);
    QCOMPARE(browser->property("renderKey").toString(), QString());
    QCOMPARE(child<QLabel>(&page, "bodyReportPosition")->text(), QStringLiteral("No matching topics"));
    QVERIFY(browser->toPlainText().startsWith(QStringLiteral("No matching topics")));
    QVERIFY(!child<QPushButton>(&page, "bodyReportPrevious")->isEnabled());
    QVERIFY(!child<QPushButton>(&page, "bodyReportNext")->isEnabled());
    QCOMPARE(page.selectedExportSection(), -2);
}

void BodyReportWidgetTest::steppingSkipsHiddenRows()
{
    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    child<QComboBox>(&page, "bodyReportFilter")->setCurrentIndex(3);
    auto *list = child<QListWidget>(&page, "bodyReportCategories");
    const QList<int> visible = visibleSections(list);
    QVERIFY(visible.size() >= 2);
    child<QPushButton>(&page, "bodyReportNext")->click();
    QCOMPARE(list->currentItem()->data(Qt::UserRole).toInt(), visible.at(1));
    QCOMPARE(child<QLabel>(&page, "bodyReportPosition")->text(),
             QStringLiteral("Body system %1 of 47").arg(visible.at(1)));
    child<QPushButton>(&page, "bodyReportPrevious")->click();
    QCOMPARE(list->currentItem()->data(Qt::UserRole).toInt(), visible.at(0));
    // Leaving the list changes nothing.
    page.stepSelection(-1);
    QCOMPARE(list->currentItem()->data(Qt::UserRole).toInt(), visible.at(0));
}

void BodyReportWidgetTest::textSizeReusesTheCachedPageAndKeepsTheScroll()
{
    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page, vornexa::test::waitBoundMs()));
    auto *browser = child<QTextBrowser>(&page, "intake47Assessment");
    auto *size = child<QComboBox>(&page, "bodyReportTextSize");
    QCOMPARE(page.property("renderedSectionCount").toInt(), 1);
    browser->verticalScrollBar()->setValue(300);
    size->setCurrentIndex(2);
    QCOMPARE(browser->property("renderKey").toString(), QStringLiteral("-1:17"));
    QVERIFY(browser->toHtml().contains(QStringLiteral("font-size:17pt")));
    QCOMPARE(page.property("renderedSectionCount").toInt(), 1);
    size->setCurrentIndex(0);
    QCOMPARE(browser->property("renderKey").toString(), QStringLiteral("-1:10"));
    QCOMPARE(page.property("renderedSectionCount").toInt(), 1);
    QCOMPARE(browser->verticalScrollBar()->value(), 300);
}

void BodyReportWidgetTest::everyPointSizeOfThePageScalesWithTheTextSize_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("sizeIndex");
    QTest::addColumn<double>("factor");
    QTest::newRow("overview, large") << 0 << 1 << 1.4;
    QTest::newRow("overview, extra large") << 0 << 2 << 1.7;
    QTest::newRow("topic 7, large") << 7 << 1 << 1.4;
    QTest::newRow("topic 7, extra large") << 7 << 2 << 1.7;
}

void BodyReportWidgetTest::everyPointSizeOfThePageScalesWithTheTextSize()
{
    QFETCH(int, row);
    QFETCH(int, sizeIndex);
    QFETCH(double, factor);
    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    auto *browser = child<QTextBrowser>(&page, "intake47Assessment");
    child<QListWidget>(&page, "bodyReportCategories")->setCurrentRow(row);
    // The point sizes the page's text is set in, in document order.
    const auto pointSizes = [browser] {
        QList<double> sizes;
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                sizes << fragment.fragment().charFormat().fontPointSize();
        }
        return sizes;
    };
    const QList<double> standard = pointSizes();
    QVERIFY(std::set<double>(standard.begin(), standard.end()).size() >= 2);
    child<QComboBox>(&page, "bodyReportTextSize")->setCurrentIndex(sizeIndex);
    const QList<double> scaled = pointSizes();
    QCOMPARE(scaled.size(), standard.size());
    // Headings stay larger than the body text: every size grows alike.
    for (int index = 0; index < standard.size(); ++index)
        QVERIFY2(qAbs(scaled.at(index) - standard.at(index) * factor) < 0.05,
                 qPrintable(QStringLiteral("%1 -> %2").arg(standard.at(index)).arg(scaled.at(index))));
    // As laid out: a heading's first line is taller than a line of body text.
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page, vornexa::test::waitBoundMs()));
    qreal body = 1e9;
    qreal smallestHeading = 1e9;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        if (!block.layout() || block.layout()->lineCount() == 0 || block.text().trimmed().isEmpty())
            continue;
        const qreal height = block.layout()->lineAt(0).height();
        if (block.blockFormat().headingLevel() > 0) {
            smallestHeading = qMin(smallestHeading, height);
            continue;
        }
        bool plain = true;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            plain = plain && qAbs(fragment.fragment().charFormat().fontPointSize() - 10 * factor) < 0.05;
        if (plain)
            body = qMin(body, height);
    }
    QVERIFY(body < 1e9 && smallestHeading < 1e9);
    QVERIFY2(smallestHeading > body, qPrintable(QStringLiteral("heading %1, body %2").arg(smallestHeading).arg(body)));
}

void BodyReportWidgetTest::longPagesHaveNoHorizontalScrollBar_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("sizeIndex");
    QTest::newRow("900 px, overview") << 900 << 0 << 0;
    QTest::newRow("1000 px, overview, extra large") << 1000 << 0 << 2;
    QTest::newRow("1000 px, topic 7, large") << 1000 << 7 << 1;
    QTest::newRow("1200 px, topic 29, extra large") << 1200 << 29 << 2;
}

void BodyReportWidgetTest::longPagesHaveNoHorizontalScrollBar()
{
    QFETCH(int, width);
    QFETCH(int, row);
    QFETCH(int, sizeIndex);
    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page, vornexa::test::waitBoundMs()));
    auto *browser = child<QTextBrowser>(&page, "intake47Assessment");
    page.resize(width, 800);
    child<QListWidget>(&page, "bodyReportCategories")->setCurrentRow(row);
    child<QComboBox>(&page, "bodyReportTextSize")->setCurrentIndex(sizeIndex);
    QApplication::processEvents();
    QVERIFY(browser->verticalScrollBar()->maximum() > 0);
    // The page wraps at the view's width: nothing is wider than the view.
    QVERIFY(browser->document()->size().width() <= browser->viewport()->width() + 1);
    QVERIFY(!browser->horizontalScrollBar()->isVisible());
}

void BodyReportWidgetTest::returningToATopicRestoresItsScroll()
{
    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page, vornexa::test::waitBoundMs()));
    auto *list = child<QListWidget>(&page, "bodyReportCategories");
    auto *browser = child<QTextBrowser>(&page, "intake47Assessment");
    list->setCurrentRow(45);
    QVERIFY(browser->verticalScrollBar()->maximum() > 200);
    browser->verticalScrollBar()->setValue(200);
    list->setCurrentRow(7);
    QCOMPARE(browser->verticalScrollBar()->value(), 0);
    list->setCurrentRow(45);
    QCOMPARE(browser->verticalScrollBar()->value(), 200);
    QCOMPARE(page.property("renderedSectionCount").toInt(), 3);
}

void BodyReportWidgetTest::vornLinksOpenTopicsAndHttpsGoesOut_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("section"); // -9: unchanged
    QTest::newRow("topic 12") << "vorn:12" << 12;
    QTest::newRow("topic 0") << "vorn:0" << -9;
    QTest::newRow("topic 48") << "vorn:48" << -9;
    QTest::newRow("not a number") << "vorn:abc" << -9;
    QTest::newRow("https") << "https://www.who.int/x" << -9;
    QTest::newRow("other scheme") << "file:///etc/passwd" << -9;
}

void BodyReportWidgetTest::vornLinksOpenTopicsAndHttpsGoesOut()
{
    QFETCH(QString, url);
    QFETCH(int, section);
    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    auto *search = child<QLineEdit>(&page, "bodyReportSearch");
    search->setText(QStringLiteral("function"));
    auto *browser = child<QTextBrowser>(&page, "intake47Assessment");
    const int before = browser->property("sectionId").toInt();
    emit browser->anchorClicked(QUrl(url));
    if (section == -9) {
        QCOMPARE(search->text(), QStringLiteral("function"));
        QCOMPARE(browser->property("sectionId").toInt(), before);
    } else {
        QCOMPARE(search->text(), QString());
        QCOMPARE(child<QComboBox>(&page, "bodyReportFilter")->currentIndex(), 0);
        QCOMPARE(browser->property("sectionId").toInt(), section);
        QCOMPARE(visibleSections(child<QListWidget>(&page, "bodyReportCategories")).size(), 48);
    }
    QCOMPARE(context.opened, url.startsWith(QLatin1String("https")) ? QList<QUrl>{QUrl(url)} : QList<QUrl>());
}

void BodyReportWidgetTest::patientViewHidesNavigationAndEnlarges()
{
    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page, vornexa::test::waitBoundMs()));
    auto *patient = child<QCheckBox>(&page, "bodyReportPatientView");
    patient->setChecked(true);
    QVERIFY(!child<QLineEdit>(&page, "bodyReportSearch")->isVisible());
    QCOMPARE(child<QComboBox>(&page, "bodyReportTextSize")->currentIndex(), 1);
    QCOMPARE(child<QTextBrowser>(&page, "intake47Assessment")->property("renderKey").toString(),
             QStringLiteral("-1:14"));
    patient->setChecked(false);
    QVERIFY(child<QLineEdit>(&page, "bodyReportSearch")->isVisible());
    QCOMPARE(child<QComboBox>(&page, "bodyReportTextSize")->currentIndex(), 0);
}

void BodyReportWidgetTest::exportsNeedAChoiceAndFollowTheScope()
{
    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    child<QLineEdit>(&page, "bodyReportSearch")->setText(QStringLiteral("zzz"));
    child<QPushButton>(&page, "bodyReportSavePdf")->click();
    QCOMPARE(context.presenter.shown.size(), 1);
    QCOMPARE(context.presenter.shown.first().title, QStringLiteral("Select report"));
    QCOMPARE(context.presenter.shown.first().text, QStringLiteral("Choose a topic or the patient overview first."));
    QVERIFY(context.saveTitles.isEmpty());
    // Print A4 explains the missing choice the same way, before any print
    // dialog.
    page.printA4();
    QCOMPARE(context.presenter.shown.size(), 2);
    QCOMPARE(context.presenter.shown.last().title, QStringLiteral("Select report"));
    QCOMPARE(context.printDialogs, 0);

    // "Overview + all 47 topics" exports everything whatever the row.
    child<QComboBox>(&page, "bodyReportExportScope")->setCurrentIndex(2);
    QCOMPARE(page.selectedExportSection(), 0);
    context.saveAnswer = m_dir.filePath(QStringLiteral("patient"));
    child<QPushButton>(&page, "bodyReportSavePdf")->click();
    QCOMPARE(context.saveTitles, QStringList{QStringLiteral("Save patient report")});
    // The working directory may be the program's folder: the Documents folder
    // is proposed, with the default name.
    QCOMPARE(context.saveProposals,
             QStringList{documentsFolder().filePath(QStringLiteral("VORNEXA-patient-report.pdf"))});
    QCOMPARE(context.presenter.shown.size(), 2);
    QVERIFY(vornexa::test::pdfPageCount(m_dir.filePath(QStringLiteral("patient.pdf"))) >= 49);

    // A failing export warns with the service's text.
    context.saveAnswer = m_dir.filePath(QStringLiteral("patient.pdf/inner.pdf"));
    child<QPushButton>(&page, "bodyReportSavePdf")->click();
    QCOMPARE(context.presenter.shown.size(), 3);
    QCOMPARE(context.presenter.shown.last().title, QStringLiteral("PDF export"));
    QCOMPARE(context.presenter.shown.last().text, QStringLiteral("Could not prepare the PDF file."));
}

void BodyReportWidgetTest::receiptDialogPaperDecidesTheSavedWidth()
{
    RecordingContext context;
    VornBodyReportWidget page(m_record, context);
    context.saveAnswer = m_dir.filePath(QStringLiteral("receipt80"));
    bool driven = false;
    QString preview;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        driven = true;
        preview = dialog->findChild<QTextBrowser *>(QStringLiteral("bodyReportReceiptPreview"))->toPlainText();
        auto *paper = dialog->findChild<QComboBox *>(QStringLiteral("bodyReportReceiptPaper"));
        paper->setCurrentIndex(paper->findData(80));
        dialog->findChild<QPushButton *>(QStringLiteral("bodyReportReceiptSave"))->click();
        static_cast<QDialog *>(dialog)->reject();
    });
    page.showThermalReceiptDialog();
    QVERIFY(driven);
    QVERIFY(preview.contains(QStringLiteral("Client: Ramon Dela Cruz")));
    QCOMPARE(context.saveTitles, QStringList{QStringLiteral("Save receipt PDF")});
    QCOMPARE(context.saveProposals, QStringList{documentsFolder().filePath(QStringLiteral("VORNEXA-receipt.pdf"))});
    QVERIFY(context.presenter.shown.isEmpty());
    const auto info =
        vornexa::test::runProcess(QStringLiteral("pdfinfo"), {m_dir.filePath(QStringLiteral("receipt80.pdf"))});
    QVERIFY2(info.standardOutput.contains("Page size:       227 x"), info.standardOutput.constData());
}

VORNEXA_TEST_MAIN_WIDGETS(BodyReportWidgetTest)
#include "tst_bodyreportwidget.moc"
