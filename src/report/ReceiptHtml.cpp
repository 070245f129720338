#include "report/ReceiptHtml.h"

#include "consultation/core/ReportTranslation.h"
#include "knowledge/SummaryHeading.h"
#include "report/ReportConstants.h"
#include "report/ReportText.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

using namespace ReportConstants;

namespace {

bool isClientLine(const QString &text)
{
    return text.startsWith(QLatin1String("Client:")) || text.startsWith(QLatin1String("Kliyente:"));
}

QString receiptStyleSheet()
{
    return QStringLiteral(
        "<html><head><meta charset='utf-8'><style>body{color:#000;font-family:'DejaVu Sans','Segoe "
        "UI',sans-serif;font-size:9pt;}p{margin:2px 0 5px;}h1{font-size:12pt;margin:2px 0 "
        "7px;text-align:center;}h2{font-size:9.5pt;margin:8px 0 3px;font-weight:bold;}</style></head><body>");
}

QString headingText(const QString &line)
{
    static const QRegularExpression bmiWord(QStringLiteral("\\bbmi\\b"));
    QString heading = line.toLower();
    heading.replace(bmiWord, QStringLiteral("BMI"));
    if (!heading.isEmpty())
        heading[0] = heading.at(0).toUpper();
    return heading;
}

// A word the summary's wrap had to cut (a long name, an e-mail address)
// joined again as it was typed: a line that ends inside such a word takes
// the next line without a blank, whatever that line looks like.
QStringList withCutWordsJoined(const QStringList &lines)
{
    QStringList joined;
    bool continues = false;
    for (const QString &line : lines) {
        if (continues) {
            QString &start = joined.last();
            start = start.left(start.lastIndexOf(summaryWordCutMark())) + line.trimmed();
        } else {
            joined << line;
        }
        continues = endsInsideCutWord(joined.last());
    }
    return joined;
}

} // namespace

ReceiptPaper receiptPaperFor(double widthMm)
{
    ReceiptPaper paper;
    paper.widthMm = widthMm;
    const bool narrow = widthMm <= kNarrowPaperMm;
    paper.sideMarginMm = narrow ? kNarrowSideMarginMm : kWideSideMarginMm;
    paper.printableWidthMm = (narrow ? kNarrowPaperMm : kWidePaperMm) - 2.0 * paper.sideMarginMm;
    paper.pageName = QString::fromLatin1(narrow ? "Receipt 58 mm" : "Receipt 80 mm");
    return paper;
}

double receiptPageHeightMm(double contentHeightMm)
{
    return std::max(kReceiptMinHeightMm, std::min(kReceiptMaxHeightMm, contentHeightMm + kReceiptExtraHeightMm));
}

QString buildReceiptHtml(const QString &summaryText)
{
    static const QRegularExpression separator(QString::fromUtf8(kSeparatorExpression));
    static const QRegularExpression paragraphStart(QString::fromUtf8(
        "^(Client|Kliyente|Session ref|Sanggunian ng sesyon|Reperensya sa sesyon|Edad / kasarian|Edad / sekso|Petsa "
        "ng follow-up|Petsa sa follow-up|Age / sex|Review "
        "date|DATE|AGE/SEX|BMI|START|ASK|REPORTED|TRACK|REVIEW):|^[-•] "
        "|^[0-9]+[.)] "));
    const QString tagPrefix = QString::fromUtf8(kLanguageTagPrefix);

    QStringList lines = withCutWordsJoined(summaryText.split(QLatin1Char('\n')));

    // Walking upwards, the topmost tag is read last and decides.
    QString language = QStringLiteral("en");
    for (int index = lines.size() - 1; index >= 0; --index) {
        const QString &line = lines.at(index);
        if (!line.startsWith(tagPrefix) || !line.endsWith(QLatin1Char(']')))
            continue;
        const QString code = line.mid(tagPrefix.size(), 2).trimmed().toLower();
        language = code == QLatin1String("tl") || code == QLatin1String("cb") ? code : QStringLiteral("en");
        lines.removeAt(index);
    }
    const auto caption = [&language](const char *english) {
        return reportHtmlEscape(translateText(QString::fromUtf8(english), language));
    };

    QString html = receiptStyleSheet();
    bool headerFound = false;
    bool titleDue = true;
    const int headerIndex = lines.indexOf(QString::fromUtf8("WELLNESS CONSULTATION SUMMARY"));
    if (headerIndex >= 1) {
        const QString brand = plainSummaryText(lines.mid(0, headerIndex).join(QLatin1Char(' '))).simplified();
        html += QStringLiteral("<p align='center' style='font-size:12pt;font-weight:600;margin:0 0 6px;'>")
                + reportHtmlEscape(brand)
                + QStringLiteral("</p><p align='center' style='font-size:9pt;margin:0 0 9px;'>")
                + caption("Wellness consultation") + QStringLiteral("<br>") + caption("Personal summary")
                + QStringLiteral("</p><hr>");
        lines = lines.mid(headerIndex + 1);
        headerFound = true;
        titleDue = false;
    }

    QString pending;
    bool afterSeparator = false;
    int sectionCounter = 0;
    const auto flush = [&html, &pending] {
        if (pending.isEmpty())
            return;
        if (isClientLine(pending))
            html += QStringLiteral("<p style='font-size:10pt;font-weight:600;'>") + reportHtmlEscape(pending)
                    + QStringLiteral("</p>");
        else
            html += QStringLiteral("<p>") + reportHtmlEscape(pending) + QStringLiteral("</p>");
        pending.clear();
    };

    for (const QString &rawLine : qAsConst(lines)) {
        // The summary's marks are read here and never printed; neither is any
        // other control character.
        const bool heading = isSummaryHeading(rawLine);
        const QString line = plainSummaryText(rawLine).trimmed();
        if (line.isEmpty()) {
            flush();
            continue;
        }
        if (separator.match(line).hasMatch()) {
            flush();
            html += QStringLiteral("<hr>");
            afterSeparator = true;
            continue;
        }
        if (titleDue) {
            html += QStringLiteral("<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>")
                    + reportHtmlEscape(line) + QStringLiteral("</p>");
            titleDue = false;
            continue;
        }
        // Only the writer of the summary makes a heading: a client's name, a
        // session reference or a value in capitals stays text, whatever its
        // case or length.
        if (heading) {
            flush();
            QString prefix;
            if (headerFound && afterSeparator) {
                ++sectionCounter;
                prefix = QStringLiteral("%1  /  ").arg(sectionCounter, 2, 10, QLatin1Char('0'));
            }
            html += QStringLiteral("<p style='font-size:9.5pt;font-weight:600;margin:5px 0 5px;'>") + prefix
                    + reportHtmlEscape(headingText(line)) + QStringLiteral("</p>");
            afterSeparator = false;
            continue;
        }
        if (paragraphStart.match(line).hasMatch())
            flush();
        if (!pending.isEmpty())
            pending += QLatin1Char(' ');
        pending += line;
    }
    flush();

    if (headerFound)
        html += QStringLiteral("<hr><p align='center' style='font-size:8pt;'>") + caption("Keep this personal summary.")
                + QStringLiteral("<br>") + caption("Full consultation details remain in the scan report.")
                + QStringLiteral("</p>");
    return html + QStringLiteral("</body></html>");
}
