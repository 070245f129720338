#include "report/ReceiptHtml.h"

#include "consultation/core/ReportTranslation.h"
#include "knowledge/KnowledgeConstants.h"
#include "knowledge/SummaryHeading.h"
#include "platform/PaperFonts.h"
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
    return QStringLiteral("<html><head><meta charset='utf-8'><style>body{color:#000;font-family:%1,'Segoe "
                          "UI',sans-serif;font-size:9pt;}p{margin:2px 0 5px;}h1{font-size:12pt;margin:2px 0 "
                          "7px;text-align:center;}h2{font-size:9.5pt;margin:8px 0 3px;font-weight:bold;}</style></"
                          "head><body>")
        .arg(paperFontFamilyCss(QStringLiteral("DejaVu Sans")));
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

// Text for the receipt's page. The rich-text layout reads two characters as
// its own frame marks and starts a paragraph at each: typed by a client, they
// become a word joiner, which shows as they do (nothing) and changes no line.
QString receiptEscape(const QString &text)
{
    QString escaped = reportHtmlEscape(text);
    for (QChar &c : escaped) {
        if (c.unicode() == kLayoutFrameStart || c.unicode() == kLayoutFrameEnd)
            c = QChar(kWordJoiner);
    }
    return escaped;
}

// Lines that make one entry joined again as the writer wrote it: after a
// line the wrap broke at a blank with a blank, after a line that ends inside
// a cut word without one. The marks are the writer's; nothing else joins.
QString joinedEntry(const QStringList &lines)
{
    QString entry;
    bool cut = false;
    for (const QString &line : lines) {
        const QString text = plainSummaryText(line).trimmed();
        if (!entry.isEmpty() && !cut && !text.isEmpty())
            entry += QLatin1Char(' ');
        entry += text;
        cut = endsInsideCutWord(line);
    }
    return entry;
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
    QStringList lines = summaryText.split(QLatin1Char('\n'));

    // Only the writer's marked tag sets the language; walking upwards, the
    // topmost is read last and decides. A client's line that reads like a
    // tag is text.
    QString language = QStringLiteral("en");
    for (int index = lines.size() - 1; index >= 0; --index) {
        if (!isSummaryLanguageTag(lines.at(index)))
            continue;
        const QString code = summaryLanguageTagCode(lines.at(index));
        language = code == QLatin1String("tl") || code == QLatin1String("cb") ? code : QStringLiteral("en");
        lines.removeAt(index);
    }
    const auto caption = [&language](const char *english) {
        return reportHtmlEscape(translateText(QString::fromUtf8(english), language));
    };

    QString html = receiptStyleSheet();
    bool headerFound = false;
    bool titleDue = true;
    const int headerIndex = lines.indexOf(QString::fromUtf8(KnowledgeConstants::kSummaryTitle));
    if (headerIndex >= 1) {
        const QString brand = joinedEntry(lines.mid(0, headerIndex)).simplified();
        html += QStringLiteral("<p align='center' style='font-size:12pt;font-weight:600;margin:0 0 6px;'>")
                + receiptEscape(brand) + QStringLiteral("</p><p align='center' style='font-size:9pt;margin:0 0 9px;'>")
                + caption("Wellness consultation") + QStringLiteral("<br>") + caption("Personal summary")
                + QStringLiteral("</p><hr>");
        lines = lines.mid(headerIndex + 1);
        headerFound = true;
        titleDue = false;
    }

    // Every entry the writer starts is a paragraph of its own; the lines the
    // wrap carried over from it (marked at the end of the line before) go on
    // with it. The writer's client line, the first entry after the header,
    // is set in bold.
    QStringList pending;
    bool firstEntry = headerFound;
    bool afterSeparator = false;
    int sectionCounter = 0;
    const auto flush = [&] {
        const QString text = joinedEntry(pending);
        pending.clear();
        if (text.isEmpty())
            return;
        if (firstEntry && isClientLine(text))
            html += QStringLiteral("<p style='font-size:10pt;font-weight:600;'>") + receiptEscape(text)
                    + QStringLiteral("</p>");
        else
            html += QStringLiteral("<p>") + receiptEscape(text) + QStringLiteral("</p>");
        firstEntry = false;
    };

    for (const QString &rawLine : qAsConst(lines)) {
        if (!pending.isEmpty() && (endsInsideEntry(pending.last()) || endsInsideCutWord(pending.last()))) {
            pending << rawLine;
            continue;
        }
        flush();
        // The summary's marks are read here and never printed; neither is any
        // other control character.
        const QString line = plainSummaryText(rawLine).trimmed();
        if (isSummaryRule(rawLine)) {
            html += QStringLiteral("<hr>");
            afterSeparator = true;
            continue;
        }
        if (line.isEmpty())
            continue;
        if (titleDue) {
            html += QStringLiteral("<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>")
                    + receiptEscape(joinedEntry({rawLine})) + QStringLiteral("</p>");
            titleDue = false;
            continue;
        }
        // Only the writer of the summary makes a heading: a client's name, a
        // session reference or a value in capitals stays text, whatever its
        // case or length.
        if (isSummaryHeading(rawLine)) {
            QString prefix;
            if (headerFound && afterSeparator) {
                ++sectionCounter;
                prefix = QStringLiteral("%1  /  ").arg(sectionCounter, 2, 10, QLatin1Char('0'));
            }
            html += QStringLiteral("<p style='font-size:9.5pt;font-weight:600;margin:5px 0 5px;'>") + prefix
                    + receiptEscape(headingText(line)) + QStringLiteral("</p>");
            afterSeparator = false;
            firstEntry = false;
            continue;
        }
        pending << rawLine;
    }
    flush();

    if (headerFound)
        html += QStringLiteral("<hr><p align='center' style='font-size:8pt;'>") + caption("Keep this personal summary.")
                + QStringLiteral("<br>") + caption("Full consultation details remain in the scan report.")
                + QStringLiteral("</p>");
    return html + QStringLiteral("</body></html>");
}
