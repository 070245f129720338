#pragma once

#include <QByteArrayList>
#include <QString>

// Reading a real PDF the way a user's viewer would, through poppler-utils.
namespace vornexa::test {

// The page count from pdfinfo, or -1 when the file is not a PDF.
int pdfPageCount(const QString &path);

// "595x842" (points, rounded) of one page, or empty.
QString pdfPageSize(const QString &path, int page);

// One field of pdfinfo ("Title", "Producer"), trimmed; empty when absent.
QString pdfInfoField(const QString &path, const QString &field);

// The text of the pages first..last (0: from the start / to the end) in
// reading layout.
QString pdfText(const QString &path, int firstPage = 0, int lastPage = 0);

// Each page drawn as a viewer draws it (pdftoppm, grey, at dpi), as the
// bytes of its picture: two files whose pages draw alike give equal lists.
QByteArrayList pdfPageRenders(const QString &path, int dpi = 50);

} // namespace vornexa::test
