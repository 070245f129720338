#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTextBrowser;

// The review dialog after a successful device report import: what was
// imported, the source text as the device wrote it, and a button that opens
// the four-page PDF with the desktop's viewer (the dialog stays open).
class VornReportDialog : public QDialog
{
    Q_OBJECT

public:
    VornReportDialog(const QString &fileName, const QString &reviewText, const QString &pdfPath,
                     QWidget *parent = nullptr);

    QString pdfPath() const { return m_pdfPath; }

private:
    // Opens the PDF as a local-file URL; a failure is not reported.
    void openImportedReportPdf();

    QString m_pdfPath;
};
