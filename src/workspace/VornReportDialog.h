#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTextBrowser;
class WorkstationContext;

// The review dialog after a successful device report import: what was
// imported, the source text as the device wrote it (its first 256 KB, with
// a line saying how much is not shown), and a button that opens the
// four-page PDF with the desktop's viewer (the dialog stays open). Every
// text from the file is shown as plain text.
class VornReportDialog : public QDialog
{
    Q_OBJECT

public:
    VornReportDialog(WorkstationContext &context, const QString &fileName, const QString &reviewText,
                     const QString &pdfPath, QWidget *parent = nullptr);

    QString pdfPath() const { return m_pdfPath; }

    // The part of text the review shows: whole characters making at most
    // maxBytes of UTF-8. notShownBytes receives the UTF-8 size of the rest.
    static QString reviewExcerpt(const QString &text, int maxBytes, qint64 *notShownBytes);

    // text with every line longer than pieceChars broken into lines of at
    // most that many characters (never inside a surrogate pair).
    static QString brokenIntoPieces(const QString &text, int pieceChars);

private:
    // Opens the PDF as a local-file URL through the context; when no
    // program takes it, the operator is warned and the dialog also shows
    // where the PDF is.
    void openImportedReportPdf();

    WorkstationContext &m_context;
    QString m_pdfPath;
    QLabel *m_noViewer = nullptr;
    QLabel *m_pdfPathLabel = nullptr;
};
