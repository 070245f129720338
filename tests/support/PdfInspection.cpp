/*
 * Asks the poppler command-line tools about a PDF and picks the answers out of what they print.
 * Each function runs its tool anew on the given path and shares no state with the others. The
 * tools' exit status is not looked at: a failed run shows as output that lacks the expected text,
 * which gives -1 or something empty.
 */
#include "PdfInspection.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace vornexa::test {

int pdfPageCount(const QString &path)
{
    // MultilineOption lets ^ and $ match at each line of the report, so the field is found among
    // the others.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(runProcess(QStringLiteral("pdfinfo"), {path}).standardOutput));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pdfPageSize(const QString &path, int page)
{
    // With a page range pdfinfo prints a line such as "Page    1 size: 594.96 x 841.92 pts", which
    // becomes "595x842".
    const ProcessResult result =
        runProcess(QStringLiteral("pdfinfo"),
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), path});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+)"))
            .match(QString::fromUtf8(result.standardOutput));
    return match.hasMatch() ? QString::number(qRound(match.captured(1).toDouble())) + QLatin1Char('x')
                                  + QString::number(qRound(match.captured(2).toDouble()))
                            : QString();
}

QString pdfInfoField(const QString &path, const QString &field)
{
    // The name is escaped, so it matches literally whatever characters it has.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(field) + QStringLiteral(":\\s*(.*)$"),
                           QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(runProcess(QStringLiteral("pdfinfo"), {path}).standardOutput));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString pdfText(const QString &path, int firstPage, int lastPage)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (firstPage > 0)
        arguments << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0)
        arguments << QStringLiteral("-l") << QString::number(lastPage);
    // The "-" sends the text to standard output instead of a file beside the PDF.
    arguments << path << QStringLiteral("-");
    return QString::fromUtf8(runProcess(QStringLiteral("pdftotext"), arguments).standardOutput);
}

QByteArrayList pdfPageRenders(const QString &path, int dpi)
{
    QByteArrayList pages;
    QTemporaryDir folder;
    if (!folder.isValid())
        return pages;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    runProcess(QStringLiteral("pdftoppm"),
               {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), path, prefix});
    // pdftoppm pads page numbers to one width, so name order is page order.
    QStringList names = QDir(folder.path()).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            pages << file.readAll();
    }
    return pages;
}

} // namespace vornexa::test
