#include "consultation/ConsultationReportPdf.h"

#include "consultation/ConsultationColors.h"
#include "consultation/ConsultationConstants.h"
#include "consultation/ConsultationPagePainter.h"
#include "consultation/core/ConsultationBrief.h"
#include "consultation/core/ConsultationReportHtml.h"
#include "consultation/core/LifestyleProgram.h"
#include "consultation/core/ReportTextTable.h"
#include "engine/IntakeWellnessEngine.h"
#include "platform/ClientValue.h"
#include "platform/ShownClientText.h"
#include "platform/StoredTimeText.h"
#include "storage/Branding.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/PrivateFiles.h"
#include "storage/ProtectedDataStore.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QList>
#include <QLocale>
#include <QPainter>
#include <QPair>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUuid>

namespace K = ConsultationConstants;
namespace Colors = ConsultationColors;

namespace {

// Each failure names what is left: the previous PDF when there was one,
// else that none was written.
constexpr char kMsgCannotCommit[] = "Could not commit the PDF safely. The previous file was retained.";
constexpr char kMsgCannotCommitNew[] = "Could not commit the PDF safely. No PDF was written.";
constexpr char kMsgCannotSave[] = "Could not save the PDF. The previous file was retained.";
constexpr char kMsgCannotSaveNew[] = "Could not save the PDF. No PDF was written.";
constexpr char kMsgCannotFit[] = "The four-page summary could not be fitted safely. The previous PDF was retained.";
constexpr char kMsgCannotFitNew[] = "The four-page summary could not be fitted safely. No PDF was written.";

constexpr char kMsgNotComposed[] = "The four-page summary could not be composed. The previous PDF was retained.";
constexpr char kMsgNotComposedNew[] = "The four-page summary could not be composed. No PDF was written.";

QString failureText(const QString &target, const char *withPrevious, const char *withoutPrevious)
{
    return QString::fromUtf8(QFileInfo::exists(target) ? withPrevious : withoutPrevious);
}

QString newSessionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

// The branding logo on a white 640 x 256 canvas, or a null image when there
// is no readable picture. Huge files are decoded scaled down.
QImage loadLogoCanvas(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(K::kLogoReadMaxWidth, K::kLogoReadMaxHeight, Qt::KeepAspectRatio));
    const QImage logo = reader.read();
    if (logo.isNull())
        return QImage();
    QImage canvas(K::kLogoCanvasWidth, K::kLogoCanvasHeight, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QColor(QLatin1String(Colors::report::kLogoSurface)));
    const QImage fitted =
        logo.scaled(K::kLogoCanvasWidth, K::kLogoCanvasHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawImage((K::kLogoCanvasWidth - fitted.width()) / 2, (K::kLogoCanvasHeight - fitted.height()) / 2, fitted);
    painter.end();
    return canvas;
}

QString headerBlock(const Branding &branding, bool withLogo)
{
    const auto text = [](const QString &value, int budget) { return htmlText(clampReportText(value, budget)); };
    // The "Not recorded" wording is for the client's fields; an empty line of
    // the clinic's own letterhead is left out instead.
    const auto lines = [&text](const QList<QPair<QString, int>> &values) {
        QStringList shown;
        for (const auto &value : values)
            if (!value.first.simplified().isEmpty())
                shown << text(value.first, value.second);
        return shown.isEmpty()
                   ? QString()
                   : QString::fromUtf8("<p class='small'>%1</p>").arg(shown.join(QString::fromUtf8("<br>")));
    };
    const QString paragraphs =
        lines({{branding.tagline, K::kHeaderTaglineBudget}})
        + lines({{branding.address, K::kHeaderAddressBudget}, {branding.phone, K::kHeaderPhoneBudget}});
    // %1 clinic name, %2 the tagline and contact paragraphs, %3 logo markup, %4
    // the clinic name's colour. A branding line left empty is left out: the
    // header is the clinic's letterhead.
    return QString::fromUtf8("<table width='100%' cellspacing='0' cellpadding='5'><tr><td width='72%'><p "
                             "style='font-size:16pt;color:%4;font-weight:600;'>%1</p>%2</td><td align='right' "
                             "width='28%'>%3</td></tr></table>")
        .arg(text(branding.clinicName, K::kHeaderClinicBudget), paragraphs,
             withLogo ? QString::fromUtf8("<img src='halcyrentix://branding/logo' width='160' height='64'>")
                      : QString(),
             QLatin1String(Colors::report::kTitle));
}

QString displayDate(const QJsonValue &value)
{
    const QDateTime parsed = storedTimeFromText(value.toString());
    if (!value.isString() || !parsed.isValid())
        return QString::fromUtf8("Not recorded");
    return QLocale::c().toString(parsed.toLocalTime(), QString::fromUtf8("dd MMM yyyy  h:mm AP"));
}

QString defaultTargetPath(const QJsonObject &sessionRecord)
{
    static const QRegularExpression unsafe(QString::fromUtf8(K::kUnsafeFileNameExpression));
    QString id = sessionRecord.value(QStringLiteral("session_id")).toString();
    id.replace(unsafe, QStringLiteral("-"));
    if (id.isEmpty())
        id = newSessionId();
    return dataRootPath() + QString::fromUtf8(K::kReportsFolder) + id + QString::fromUtf8(K::kPdfSuffix);
}

// Paints the result into bytes, in memory; true when the painter succeeded
// and the PDF is large enough to be a real report.
// True when every page reads as the page composed: a page whose markup
// would be laid out as text (a translation that took the whole page for one
// run of text) is not the page, whatever the painter makes of it.
bool pagesReadAsComposed(const QStringList &pages)
{
    for (const QString &page : pages) {
        QTextDocument document;
        document.setHtml(page);
        if (document.toPlainText().trimmed().startsWith(QLatin1String("<!doctype"), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool paintPdf(const ConsultationReportResult &result, const QString &clientName, QByteArray *bytes)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(QString::fromUtf8("Wellness consultation - %1").arg(clientName));
        if (!paintTextDocumentPages(result, &writer))
            return false;
    }
    *bytes = pdf.data();
    return bytes->size() >= K::kMinimumPdfBytes;
}

bool commitPdf(const QByteArray &bytes, const QString &target, QString *message)
{
    if (!bytes.trimmed().endsWith(K::kPdfEnd)) {
        *message = failureText(target, kMsgCannotCommit, kMsgCannotCommitNew);
        return false;
    }
    QString reason;
    switch (commitPrivateFile(target, bytes, &reason)) {
    case PrivateCommitResult::Committed: return true;
    case PrivateCommitResult::OpenFailed:
        *message = refusedFileText(failureText(target, kMsgCannotSave, kMsgCannotSaveNew), target, reason);
        return false;
    case PrivateCommitResult::WriteFailed: break;
    }
    *message = refusedFileText(failureText(target, kMsgCannotCommit, kMsgCannotCommitNew), target, reason);
    return false;
}

} // namespace

ConsultationReportResult createConsultationPdf(const QJsonObject &sessionRecord, const QString &outputPath,
                                               const QString &language)
{
    return createConsultationPdf(sessionRecord, outputPath, language, &buildConsultationReportHtml);
}

ConsultationReportResult createConsultationPdf(const QJsonObject &sessionRecord, const QString &outputPath,
                                               const QString &language, const ConsultationPageBuilder &pageBuilder)
{
    ConsultationReportResult result;
    result.reportLanguage = normalizeReportLanguage(language);

    const QJsonObject client = readClientAnswers(sessionRecord.value(QStringLiteral("client")).toObject());
    const QString clientName = client.value(QStringLiteral("name")).toString();
    // A name of only blanks or invisible characters is no name.
    if (clientValueShowsNothing(clientName)) {
        result.statusMessage = QString::fromUtf8("A client intake record is required.");
        return result;
    }

    const QJsonValue stored = sessionRecord.value(QStringLiteral("wellness_consultation"));
    QJsonObject document;
    if (stored.isObject() && !stored.toObject().isEmpty()) {
        document = buildLifestyleProgram(stored.toObject());
    } else {
        const IntakeEngineResult engine = buildIntakeWellnessReport(client, QJsonArray(), QString());
        if (!engine.ok) {
            result.statusMessage = engine.message;
            return result;
        }
        document = buildLifestyleProgram(engine.document);
    }
    if (!document.contains(QStringLiteral("consultation_brief")))
        document.insert(QStringLiteral("consultation_brief"), buildConsultationBrief(client, document));
    result.consultation = document;

    const Branding branding = loadBranding();
    const QImage logo = loadLogoCanvas(branding.logoPath);
    if (!logo.isNull())
        result.imageResources.insert(QString::fromUtf8(K::kLogoResourceUrl), logo);
    const QString header = headerBlock(branding, !logo.isNull());

    QJsonObject session = sessionRecord;
    session.insert(QStringLiteral("created_at"), displayDate(sessionRecord.value(QStringLiteral("created_at"))));

    const auto buildPages = [&](ReportPageLayout layout) {
        result.pages = pageBuilder(session, document, header, chooseReportFontFamily(), layout, result.reportLanguage);
        result.html = result.pages.join(QLatin1Char('\n'));
    };
    buildPages(ReportPageLayout::Normal);
    // The footer and the file's title show the name as the pages do, set
    // apart so that neither it nor the session reference turns the other.
    const QString shownName = ClientValue(clientName).quoted();
    result.footerTitle = shownName + QString::fromUtf8("  |  ")
                         + ClientValue(sessionRecord.value(QStringLiteral("session_id")).toString()).quoted();

    const QString target = outputPath.isEmpty() ? defaultTargetPath(sessionRecord) : outputPath;
    const QString folder = QFileInfo(target).absolutePath();
    // The report folder under the data root is owner-only like the data;
    // a folder the operator chose keeps its mode, and what is made for it
    // is owner-only.
    const bool folderReady = outputPath.isEmpty() ? makePrivateFolder(folder) : makeMissingFoldersPrivate(folder);
    if (!folderReady || !QFileInfo(folder).isDir()) {
        result.statusMessage = QString::fromUtf8("The report folder is not writable.");
        return result;
    }

    // Smaller budgets after a refused page or an output too small to be the
    // report; the client's allergies are shortened only after the rest.
    // The budgets bound how many characters the client's words take, not
    // how much room they take: a character the report font lacks comes
    // from another font with taller lines, and one the text engine reads
    // as a break adds a line. So every client gets the document: the last
    // try holds every line to the report font's height and shrinks a page
    // that is still too tall to its sheet.
    QByteArray bytes;
    bool composed = pagesReadAsComposed(result.pages);
    bool painted = composed && paintPdf(result, shownName, &bytes);
    for (const ReportPageLayout layout : {ReportPageLayout::Compact, ReportPageLayout::CompactShortAllergies}) {
        if (painted || !composed)
            break;
        buildPages(layout);
        composed = pagesReadAsComposed(result.pages);
        painted = composed && paintPdf(result, shownName, &bytes);
    }
    // A page that would print as its own markup is never told as created.
    if (!composed) {
        result.statusMessage = failureText(target, kMsgNotComposed, kMsgNotComposedNew);
        return result;
    }
    if (!painted) {
        result.lastResortFit = true;
        painted = paintPdf(result, shownName, &bytes);
    }
    if (!painted) {
        result.lastResortFit = false;
        result.statusMessage = failureText(target, kMsgCannotFit, kMsgCannotFitNew);
        return result;
    }

    QString message;
    if (!commitPdf(bytes, target, &message)) {
        result.statusMessage = message;
        return result;
    }
    result.ok = true;
    result.pdfPath = target;
    result.statusMessage =
        QString::fromUtf8("Four-page consultation summary created. Full details remain in the scan report.");
    return result;
}

QJsonObject buildIntakeSessionRecord(const QJsonObject &clientIntake)
{
    return QJsonObject{{QStringLiteral("schema"), QString::fromUtf8(K::kIntakeSessionSchema)},
                       {QStringLiteral("session_id"), newSessionId()},
                       {QStringLiteral("created_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                       {QStringLiteral("status"), QString::fromUtf8(K::kIntakeSessionStatus)},
                       {QStringLiteral("source_type"), QString::fromUtf8(K::kIntakeSessionSource)},
                       {QStringLiteral("client"), clientIntake},
                       {QStringLiteral("readings"), QJsonArray()}};
}

ConsultationReportResult createIntakeSessionPdf(const QJsonObject &clientIntake, const QString &outputPath,
                                                const QString &language)
{
    return createConsultationPdf(buildIntakeSessionRecord(clientIntake), outputPath, language);
}
