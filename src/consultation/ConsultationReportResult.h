#pragma once

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

// What building the four-page consultation PDF gives back. Besides the
// verdict it keeps the four pages, their images, the footer title and the
// language, so a print preview later repaints exactly the same sheets.
struct ConsultationReportResult
{
    bool ok = false;       // true only after the PDF was committed
    QString statusMessage; // for the operator
    QString pdfPath;       // the committed PDF; empty unless ok
    QString html;          // the four pages joined with "\n"
    QStringList pages;     // one HTML document per sheet
    QString footerTitle;   // client name + "  |  " + session id
    QString reportLanguage = QStringLiteral("en");
    QJsonObject consultation;             // the document the pages show
    QJsonArray extra;                     // not written here
    QMap<QString, QImage> imageResources; // URL -> image used by the pages
    // The last way the pages are fitted, kept so a preview paints the same
    // sheets: every line as tall as the report font makes it at its size,
    // whatever font draws a character of the client's, and a page still too
    // tall shrunk to its sheet however far that takes it.
    bool lastResortFit = false;
};
