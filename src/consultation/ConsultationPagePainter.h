#pragma once

#include "consultation/ConsultationReportResult.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QImage;
class QPdfWriter;

// Paints the four pages of a report result on A4 sheets of a PDF writer
// (which may write into memory) at 96 dpi with 14 mm margins, one HTML
// document per sheet, shrinking a slightly tall page (never below 90 %,
// except in the result's last-resort fit, which also holds every line to the
// report font's height) and adding a rule and a footer (title, page number
// in the report language). Every page is laid out before anything is
// painted, so a page that cannot fit leaves the writer's output untouched.
// fromPage and toPage (1-based, 0: from the first, to the last) keep a range
// of the sheets, in order. Overwrites the writer's page size, margins and
// resolution, except when the result does not hold four pages. Returns true
// when every requested sheet was painted.
bool paintTextDocumentPages(const ConsultationReportResult &result, QPdfWriter *writer, int fromPage = 0,
                            int toPage = 0);

// The four sheets as pictures laid out at the given resolution, for a
// preview drawn by the program itself (no printer involved), each drawn
// pictureScale times as many pixels wide and high (the same lines, sharper
// when enlarged); empty when the result does not hold four pages or a page
// cannot fit. Paints on pictures only, so it may run on any thread.
QVector<QImage> textDocumentPageImages(const ConsultationReportResult &result, int dotsPerInch,
                                       qreal pictureScale = 1.0);

// One sheet (number 1..4) as textDocumentPageImages lays it out at the
// given resolution, drawn pixelWidth pixels wide (the same lines, as sharp
// as that width allows); only that sheet is laid out. Empty when the result
// does not hold four pages or the sheet cannot fit. Any thread.
QImage textDocumentPageImage(const ConsultationReportResult &result, int number, int dotsPerInch, int pixelWidth);

// "Page 2 of 4", "Pahina 2 sa 4" (tl), "Panid 2 sa 4" (cb).
QString pageFooterText(int page, int total, const QString &language);

// The first of Noto Sans, DejaVu Sans, Segoe UI, Inter among the given
// installed families (exact names), else the system's general font family.
QString chooseReportFontFamily(const QStringList &installedFamilies);

// The same over the font families installed now.
QString chooseReportFontFamily();
