/*
 * Turns the stored client intake into a consultation PDF, shows its priorities in a dialog and
 * files records of it. The PDF is made first, on the calling thread; the records are then written
 * on a worker thread while the dialog is open. Their outcome returns as a queued call to the
 * object's own thread, where the client list is updated and failures are logged. A count of open
 * dialogs holds back the message about failed records until the result has been seen. The free
 * functions only shape HTML, text, sizes and the history list, and keep no state.
 */
#include "results/IntakeWellnessResult.h"

#include "consultation/core/ConsultationBrief.h"

#include "consultation/ConsultationReportPdf.h"
#include "platform/ClientValue.h"
#include "platform/ShownClientText.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "results/ResultsLogging.h"
#include "storage/ClientList.h"
#include "storage/MessagePresenter.h"
#include "storage/ProtectedDataStore.h"
#include "storage/WorkstationContext.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

// Qt's rich text has no table-cell display nor rounded corners: each topic is
// a two-cell table, its number in a small 30 x 30 cell of its own.
constexpr char kIntakeSection[] =
    "<table class='topic' width='96%' cellspacing='0' cellpadding='10' bgcolor='#fbfdfb' border='1'><tr>"
    "<td class='index' width='30'><table cellspacing='0' cellpadding='0' border='0'><tr>"
    "<td class='badge' width='30' height='30' align='center' valign='middle' bgcolor='#39794d'>%1</td></tr></table>"
    "</td><td class='copy'><div class='meta'>%2 \u00b7 %3</div><h3>%4</h3><p>%5</p><ul>%6</ul></td></tr></table>";
// The marker for the priorities may stand only where they belong, since intakeResultPage replaces
// every occurrence of it in this text.
constexpr char kIntakePage[] =
    "\n<style>\n"
    "body{font-family:'Segoe UI',Arial,sans-serif;color:#263b2d;font-size:11.5pt;line-height:1.45;background:#fff}\n"
    "h2{color:#245a37;font-size:17pt;margin:12px 0 8px}h3{color:#2d6840;font-size:12pt;margin:1px 0 4px}\n"
    ".scope{background:#edf6ed;border:1px solid #c8ddca;border-radius:8px;padding:10px;margin:4px 0 12px}\n"
    "table.topic{border-color:#d5e3d7;border-style:solid;border-collapse:collapse;margin:7px 0}\n"
    "td.index{border:0;padding-right:0}\n"
    "td.badge{color:white;font-weight:700;padding:0}\n"
    "td.copy{border:0;padding-left:11px}.copy p{margin:3px 0}.copy ul{margin:5px 0 2px 18px}"
    ".meta{font-size:8.5pt;color:#66806d;font-weight:700;letter-spacing:.5px}\n"
    "</style>\n"
    "<div class='scope'><b>What this result means</b><br>This organizes information supplied in the intake into "
    "wellness conversation priorities. Philippine population statistics determine which prevention topics are "
    "emphasized; they do not calculate this client's disease risk or provide a diagnosis.</div>\n"
    "<h2>Priorities to discuss</h2>%1\n"
    "<div class='scope'><b>Offline and traceable</b><br>The analysis used the local SQLite knowledge base. Blank "
    "fields were not guessed.</div>\n";

// A value that is not a string gives empty text, because toString does no conversion.
QString escaped(const QJsonValue &value)
{
    return value.toString().toHtmlEscaped();
}

} // namespace

// Gives one numbered section for each entry, in stored order. Every text from the document is
// escaped here, so the result can go into the page as markup.
QString intakePrioritiesHtml(const QJsonObject &document)
{
    QString html;
    int counter = 1;
    const QJsonArray priorities = document.value(QLatin1String("priorities")).toArray();
    for (const QJsonValue &element : priorities) {
        const QJsonObject topic = element.toObject();
        // The actions are joined first because they fill the last marker of the section as ready
        // markup. The level below is put in capitals before it is escaped; the other way round,
        // "&amp;" would turn into "&AMP;".
        QString actions;
        for (const QJsonValue &action : topic.value(QLatin1String("actions")).toArray())
            actions += QLatin1String("<li>") + escaped(action) + QLatin1String("</li>");
        // One pass, so a "%1" inside a value stays as typed.
        html += QString::fromUtf8(kIntakeSection)
                    .arg(counter)
                    .arg(escaped(topic.value(QLatin1String("topic"))),
                         topic.value(QLatin1String("level")).toString().toUpper().toHtmlEscaped(),
                         escaped(topic.value(QLatin1String("title"))), escaped(topic.value(QLatin1String("summary"))),
                         actions);
        ++counter;
    }
    // Empty only when there was no entry at all, since each one adds a section. The fallback is
    // markup already and must not be escaped.
    if (html.isEmpty())
        html = B::tr("<p>No specific rule was triggered. Review missing intake fields and agree on one clear wellness "
                     "goal.</p>");
    return html;
}

// Expects markup that is already escaped. Using replace and not arg means the inserted text is not
// searched again, so a "%1" typed by someone stays as it is.
QString intakeResultPage(const QString &prioritiesHtml)
{
    QString page = QString::fromUtf8(kIntakePage);
    page.replace(QLatin1String("%1"), prioritiesHtml);
    return page;
}

// Only a count of exactly 1 takes the singular: 1 and 80 read "1 priority topic" and "80% intake
// completeness", while 0 reads "0 priority topics". All three values go in with one arg call, so a
// marker inside the name is not filled. The name is escaped, so the label showing it must use rich
// text.
QString intakeResultSubtitle(const QString &clientName, int topics, int completeness)
{
    return (topics == 1 ? B::tr("%1 \u00b7 %2 priority topic \u00b7 %3% intake completeness")
                        : B::tr("%1 \u00b7 %2 priority topics \u00b7 %3% intake completeness"))
        .arg(ClientValue(clientName).quoted().toHtmlEscaped(), QString::number(topics), QString::number(completeness));
}

// Without an area the maximum size is used. Otherwise the margin comes off first, then the maximum
// caps the result, and the minimum is applied last, so on a very small screen the minimum wins
// over the available space.
QSize intakeResultDialogSize(const QRect *availableArea)
{
    QSize size(K::kIntakeDialogMaxWidth, K::kIntakeDialogMaxHeight);
    if (availableArea) {
        size = QSize(qMin(availableArea->width() - K::kIntakeDialogMargin, K::kIntakeDialogMaxWidth),
                     qMin(availableArea->height() - K::kIntakeDialogMargin, K::kIntakeDialogMaxHeight));
    }
    return size.expandedTo(QSize(K::kIntakeDialogMinWidth, K::kIntakeDialogMinHeight));
}

// The newest entry goes first and the oldest fall off the end. A history already at its limit
// grows by one and loses one; a longer one is cut back to the limit.
QJsonArray prependWellnessAssessment(const QJsonArray &history, const QJsonObject &entry)
{
    QJsonArray result = history;
    result.prepend(entry);
    while (result.size() > K::kAssessmentsKept)
        result.removeLast();
    return result;
}

// The dialog is run through a stored function, by default a modal exec, so another way of running
// it can be put in its place.
IntakeWellnessResult::IntakeWellnessResult(WorkstationContext *workstation, QObject *parent)
    : QObject(parent)
    , m_workstation(workstation)
    , m_runDialog([](QDialog &dialog) { dialog.exec(); })
    , m_thread(QStringLiteral("IntakeWellnessRecords"))
{ }

// The wait has no time limit. Outcomes still queued for this object are discarded by Qt when it is
// destroyed.
IntakeWellnessResult::~IntakeWellnessResult()
{
    // Before the members go: records still being written post to this
    // object.
    m_thread.waitUntilIdle(-1);
}

// Returns the path of the PDF, or an empty string when there is no named client or the PDF could
// not be made. With the default dialog runner it returns only after the dialog is closed. Failed
// records do not change the return value; they are told through the message, the log and the
// signal.
QString IntakeWellnessResult::showIntakeWellnessResult(QWidget *parent)
{
    // A file that does not hold an object is treated as an empty intake, so it ends in the same
    // request to select a client.
    const QJsonDocument stored = loadProtectedJson(QLatin1String(K::kIntakeFile));
    const QJsonObject intake = stored.isObject() ? stored.object() : QJsonObject();
    const QString name = intake.value(QLatin1String(K::kKeyName)).toString();
    if (clientValueShowsNothing(name)) {
        if (m_workstation)
            m_workstation->showMessage(MessagePresenter::Kind::Information, B::tr("Client intake required"),
                                       B::tr("Create or select a client before generating a wellness result."), parent);
        return QString();
    }
    // Nothing has been recorded up to here, so a failure below leaves no record that points to a
    // missing PDF.
    const ConsultationReportResult result =
        createIntakeSessionPdf(intake, QString(), QLatin1String(K::kDefaultReportLanguage));
    if (!result.ok) {
        if (m_workstation)
            m_workstation->showMessage(MessagePresenter::Kind::Warning, B::tr("Wellness result unavailable"),
                                       result.statusMessage, parent);
        return QString();
    }
    // The file name without its last suffix is the key in all three records: "a.b.pdf" gives
    // "a.b".
    const QString id = QFileInfo(result.pdfPath).completeBaseName();
    // Kept because the outcome may arrive after this method has returned and its argument is gone.
    m_parent = parent;
    const QJsonObject document = result.consultation;
    const QString pdfPath = result.pdfPath;
    // The data is captured by value, so the worker has its own copies while the dialog uses the
    // originals. Using this on the worker is possible because the destructor waits for the thread.
    m_thread.post([this, intake, document, id, pdfPath] {
        QJsonArray savedClients;
        const QStringList failures = writeRecords(intake, document, id, pdfPath, &savedClients);
        // Posted before the thread counts the records done, so a waiter
        // that wakes finds the outcome queued for its event loop.
        QMetaObject::invokeMethod(
            this, [this, failures, savedClients] { onRecordsWritten(failures, savedClients); }, Qt::QueuedConnection);
    });
    // A count and not a flag: the dialog's event loop could start this method again before it
    // returns. With two results open the count is 2, and held failures wait until it is back at 0.
    ++m_dialogsOpen;
    showResultDialog(parent, intake, result.consultation, result.pdfPath);
    --m_dialogsOpen;
    // What was not saved is told once the result has been seen.
    while (m_dialogsOpen == 0 && !m_heldFailures.isEmpty())
        reportUnsavedRecords(m_heldFailures.takeFirst(), m_parent);
    return result.pdfPath;
}

// Runs on the worker thread, so it shows nothing and only collects texts. Each of the three writes
// is tried even when an earlier one failed, so the list holds from none to three entries.
QStringList IntakeWellnessResult::writeRecords(const QJsonObject &intake, const QJsonObject &document,
                                               const QString &id, const QString &pdfPath, QJsonArray *savedClients)
{
    const QString name = intake.value(QLatin1String(K::kKeyName)).toString();
    QStringList failures;
    QString historyError, clientError, assessmentError;
    if (!appendReportLog(name, id, pdfPath, &historyError))
        failures << historyError;
    if (!storeClientReportRecord(intake, id, pdfPath, QLatin1String(K::kIntakeRecordType), savedClients, &clientError))
        failures << clientError;
    // Only this error gets a lead-in, because recordAssessment can return the tail of a sentence,
    // such as "the stored history does not hold a list."
    if (!recordAssessment(intake, document, id, pdfPath, &assessmentError))
        failures << B::tr("The wellness-assessment history was not updated: %1").arg(assessmentError);
    return failures;
}

// Runs on this object's own thread through the queued call. An empty client list is taken as
// nothing new, so the one in memory is left as it was.
void IntakeWellnessResult::onRecordsWritten(const QStringList &failures, const QJsonArray &savedClients)
{
    // The window's copy of the client list is kept on the window's thread.
    if (!savedClients.isEmpty())
        clientList() = savedClients;
    // Failures are logged at once, even when the message about them has to wait for the dialog.
    for (const QString &failure : failures) {
        if (m_activityLog)
            m_activityLog(QLatin1String(K::kStoreLogTag), failure);
    }
    if (m_dialogsOpen > 0)
        m_heldFailures.append(failures);
    else
        reportUnsavedRecords(failures, m_parent);
    // Sent last, so a listener already finds the updated client list. It is sent on success too,
    // with an empty list.
    Q_EMIT recordsSaved(failures);
}

// Puts all failures of one result into a single message. An empty list shows nothing, so callers
// need not check first.
void IntakeWellnessResult::reportUnsavedRecords(const QStringList &failures, QWidget *parent)
{
    if (failures.isEmpty())
        return;
    if (m_workstation)
        m_workstation->showMessage(MessagePresenter::Kind::Warning, B::tr("Report records not saved"),
                                   B::tr("The PDF report was made, but these records of it were not saved:")
                                       + QStringLiteral("\n\n") + failures.join(QStringLiteral("\n\n")),
                                   parent);
}

// Reads the whole history, adds one entry and writes it back. The error text must be empty on
// entry, because any text in it after loading counts as a failed read.
bool IntakeWellnessResult::recordAssessment(const QJsonObject &intake, const QJsonObject &document, const QString &id,
                                            const QString &pdfPath, QString *error)
{
    const QJsonDocument stored = loadProtectedJson(QLatin1String(K::kAssessmentsFile), error);
    // A null document without an error means that there is no history yet and is accepted; a
    // document that is not a list is refused.
    if (error->isEmpty() && !stored.isNull() && !stored.isArray())
        *error = B::tr("the stored history does not hold a list.");
    if (!error->isEmpty()) {
        // A history that cannot be read is kept as it is: replacing it would
        // lose every entry once the backups rotate.
        qCWarning(lcIntakeWellnessResult).noquote() << *error;
        return false;
    }
    // The intake and the assessment are stored whole, so the entry keeps what applied at the time
    // even if the client's intake is changed later.
    const QJsonObject entry{{QStringLiteral("assessment_id"), id},
                            {QStringLiteral("created_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                            {QStringLiteral("client"), intake},
                            {QStringLiteral("assessment"), document},
                            {QStringLiteral("report_path"), pdfPath}};
    // A null document gives an empty array, so the first assessment starts a list of one.
    const QJsonArray history = prependWellnessAssessment(stored.array(), entry);
    if (saveProtectedJson(QLatin1String(K::kAssessmentsFile), QJsonDocument(history), error, true))
        return true;
    qCWarning(lcIntakeWellnessResult).noquote() << *error;
    return false;
}

// The dialog lives on the stack and owns its widgets through its layout, so everything is gone
// when this method returns.
void IntakeWellnessResult::showResultDialog(QWidget *parent, const QJsonObject &intake, const QJsonObject &document,
                                            const QString &pdfPath)
{
    QDialog dialog(parent);
    dialog.setObjectName(QLatin1String(K::kIntakeDialogName));
    dialog.setWindowTitle(B::tr("Offline wellness consultation result"));
    // With no screen a null pointer is passed on, not the empty rectangle: a width of 0 would
    // shrink the dialog to its minimum, while null gives the maximum.
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    dialog.resize(intakeResultDialogSize(screen ? &area : nullptr));
    dialog.setMinimumSize(K::kIntakeDialogMinWidth, K::kIntakeDialogMinHeight);
    dialog.setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(18, 15, 18, 15);
    layout->setSpacing(8);
    auto *eyebrow = new QLabel(B::tr("OFFLINE \u00b7 PHILIPPINE WELLNESS CONTEXT"));
    eyebrow->setProperty("role", QStringLiteral("eyebrow"));
    layout->addWidget(eyebrow);
    auto *title = new QLabel(B::tr("Client intake wellness result"));
    title->setProperty("role", QStringLiteral("title"));
    layout->addWidget(title);
    // The figure the PDF prints on its first page, so dialog and PDF agree.
    const int whole = consultationCoveragePercent(intake, document);
    // The topic count is the size of the same array that intakePrioritiesHtml walks, so it matches
    // the numbered sections below.
    auto *subtitle =
        new QLabel(intakeResultSubtitle(intake.value(QLatin1String(K::kKeyName)).toString(),
                                        document.value(QLatin1String("priorities")).toArray().size(), whole));
    // Rich text, so the escaped name shows as typed ("A & B", not "A &amp; B").
    subtitle->setTextFormat(Qt::RichText);
    subtitle->setObjectName(QStringLiteral("intakeWellnessSubtitle"));
    subtitle->setProperty("role", QStringLiteral("subtitle"));
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);
    auto *browser = new QTextBrowser;
    browser->setObjectName(QStringLiteral("intakeWellnessPage"));
    browser->setHtml(intakeResultPage(intakePrioritiesHtml(document)));
    layout->addWidget(browser, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The action role does not close the dialog, so the result stays readable after the PDF is
    // opened.
    QPushButton *open = buttons->addButton(B::tr("Open 4-page PDF"), QDialogButtonBox::ActionRole);
    open->setObjectName(QStringLiteral("intakeWellnessOpenPdf"));
    open->setProperty("variant", QStringLiteral("success"));
    open->setIcon(dialog.style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The Close button only makes the button box emit rejected; without this connection it would
    // not close the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The dialog is captured by reference, which holds because it is also the context object: the
    // connection ends when the dialog does.
    QObject::connect(open, &QPushButton::clicked, &dialog, [this, &dialog, pdfPath] {
        // Without a PDF viewer the operator still needs to know where it is.
        if (m_workstation)
            m_workstation->openExternally(QUrl::fromLocalFile(pdfPath), B::tr(K::kOpenFailedTitle),
                                          B::tr(K::kOpenFailedText), &dialog);
    });
    layout->addWidget(buttons);
    // Has to return only when the dialog is finished, as the dialog is destroyed right after this
    // line.
    m_runDialog(dialog);
}
