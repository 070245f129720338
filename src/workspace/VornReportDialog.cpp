/*
 * Lays out the whole dialog in the constructor: headings, a bounded copy of the report text, a
 * hidden failure notice and the buttons. The report text passes through reviewExcerpt, which caps
 * its UTF-8 size and counts what it left out, then through brokenIntoPieces, which splits long
 * lines; in that order the added breaks stay out of the byte count. That count decides whether the
 * line about the cut is added. Later, a click on the PDF button asks the context to open the file,
 * and the answer shows or hides the two fallback labels.
 */
#include "workspace/VornReportDialog.h"

#include "platform/PlainTextWidgets.h"
#include "storage/WorkstationContext.h"
#include "workspace/VornImportConstants.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace C = VornImportConstants;

namespace {

// File names and report text can hold markup: every label shows its text
// as typed.
QLabel *plainLabel(const QString &content, QWidget *parent)
{
    auto *label = new QLabel(parent);
    showPlainText(label);
    label->setText(content);
    return label;
}

QLabel *roleLabel(const QString &content, const char *role, QWidget *parent)
{
    QLabel *label = plainLabel(content, parent);
    label->setProperty(C::kPropertyRole, QString::fromLatin1(role));
    return label;
}

// Rounds up, so a single byte left over counts as 1 KB and only zero gives 0.
qint64 kilobytes(qint64 bytes)
{
    return (bytes + C::kBytesPerKilobyte - 1) / C::kBytesPerKilobyte;
}

} // namespace

// The context is kept by reference for later clicks, so it must outlive the dialog.
VornReportDialog::VornReportDialog(WorkstationContext &context, const QString &fileName, const QString &reviewText,
                                   const QString &pdfPath, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_pdfPath(pdfPath)
{
    setObjectName(QString::fromUtf8(C::kDialogObjectName));
    setWindowTitle(QString::fromUtf8("VORN report review"));
    resize(C::kDialogWidth, C::kDialogHeight);
    setMinimumSize(C::kDialogMinimumWidth, C::kDialogMinimumHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(C::kDialogMargins[0], C::kDialogMargins[1], C::kDialogMargins[2], C::kDialogMargins[3]);
    layout->setSpacing(C::kDialogSpacing);
    layout->addWidget(roleLabel(QString::fromUtf8("DEVICE-GENERATED WELLNESS INFORMATION"), C::kRoleEyebrow, this));
    QLabel *title = roleLabel(fileName, C::kRoleTitle, this);
    title->setObjectName(QString::fromUtf8(C::kObjectTitle));
    layout->addWidget(title);
    QLabel *subtitle = roleLabel(
        QString::fromUtf8(
            "The source values were validated and stored locally. A four-page offline wellness report is ready. No "
            "internet or AI request was used."),
        C::kRoleSubtitle, this);
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);

    // Wrapped, so a single-line export does not become one line as wide
    // as the file; cut and in pieces, so laying it out stays quick.
    qint64 notShown = 0;
    auto *source = new QTextBrowser(this);
    source->setReadOnly(true);
    source->setLineWrapMode(QTextEdit::WidgetWidth);
    source->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The inner call fills notShown, so the test below has to come after this statement.
    source->setPlainText(
        brokenIntoPieces(reviewExcerpt(reviewText, C::kReviewMaxBytes, &notShown), C::kReviewPieceChars));
    layout->addWidget(source, 1);
    if (notShown > 0) {
        // Encoded again because reviewText.size() counts UTF-16 units, while notShown is in UTF-8
        // bytes.
        const qint64 total = reviewText.toUtf8().size();
        QLabel *cut = plainLabel(
            QString::fromUtf8(
                "Only the first 256 KB of the report are shown here; the remaining %1 KB of %2 KB are not shown.")
                .arg(kilobytes(notShown))
                .arg(kilobytes(total)),
            this);
        cut->setObjectName(QString::fromUtf8(C::kObjectReviewCut));
        cut->setWordWrap(true);
        layout->addWidget(cut);
    }

    m_noViewer = plainLabel(QString::fromUtf8("No program could open the PDF. It is saved at:"), this);
    m_noViewer->setObjectName(QString::fromUtf8(C::kObjectNoViewer));
    m_noViewer->hide();
    layout->addWidget(m_noViewer);
    // A label of its own, so the operator can select and copy just the path.
    m_pdfPathLabel = plainLabel(m_pdfPath, this);
    m_pdfPathLabel->setObjectName(QString::fromUtf8(C::kObjectPdfPath));
    m_pdfPathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_pdfPathLabel->hide();
    layout->addWidget(m_pdfPathLabel);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *open = buttons->addButton(QString::fromUtf8("Open 4-page report"), QDialogButtonBox::ActionRole);
    open->setProperty(C::kPropertyVariant, QString::fromUtf8(C::kVariantSuccess));
    open->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Close carries the reject role and ends the dialog; the PDF button's action role triggers
    // neither accept nor reject, so it needs its own connection.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(open, &QPushButton::clicked, this, [this] { openImportedReportPdf(); });
    layout->addWidget(buttons);
}

QString VornReportDialog::reviewExcerpt(const QString &text, int maxBytes, qint64 *notShownBytes)
{
    const QByteArray utf8 = text.toUtf8();
    *notShownBytes = 0;
    if (utf8.size() <= maxBytes)
        return text;
    // Step back over continuation bytes so the cut falls between two
    // characters.
    int cut = maxBytes;
    // Looks at the first byte left out, which exists because the text is longer than maxBytes.
    // With "abc€" and a limit of 4, byte 4 is the middle of the euro sign, so cut falls to 3:
    // "abc" is shown and 3 bytes are reported as left out.
    while (cut > 0 && (static_cast<unsigned char>(utf8.at(cut)) & 0xC0) == 0x80)
        --cut;
    *notShownBytes = utf8.size() - cut;
    return QString::fromUtf8(utf8.constData(), cut);
}

QString VornReportDialog::brokenIntoPieces(const QString &text, int pieceChars)
{
    QString pieces;
    // Room for the text and the most breaks that can be added; pieceChars must be at least 1, as
    // it divides here.
    pieces.reserve(text.size() + text.size() / pieceChars + 1);
    int lineLength = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            lineLength = 0;
        } else if (lineLength >= pieceChars && !c.isLowSurrogate()) {
            // The break goes in only when a further character arrives: with pieceChars 3, "abc"
            // stays whole and "abcdefg" becomes "abc", "def", "g". A low surrogate at the limit
            // joins its other half first, and the break follows before the next character.
            pieces.append(QLatin1Char('\n'));
            lineLength = 0;
        }
        pieces.append(c);
        if (c != QLatin1Char('\n'))
            ++lineLength;
    }
    return pieces;
}

void VornReportDialog::openImportedReportPdf()
{
    const bool opened =
        m_context.openExternally(QUrl::fromLocalFile(m_pdfPath), QStringLiteral("PDF not opened"),
                                 QStringLiteral("No program could open the PDF. It is saved at:\n%1"), this);
    // Set after each attempt, so a later success hides the notice of an earlier failure.
    m_noViewer->setVisible(!opened);
    m_pdfPathLabel->setVisible(!opened);
}
