#include "workspace/VornReportDialog.h"

#include "workspace/VornImportConstants.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace C = VornImportConstants;

namespace {

QString text(const char *value)
{
    return QString::fromUtf8(value);
}

QLabel *roleLabel(const QString &content, const char *role, QWidget *parent)
{
    auto *label = new QLabel(content, parent);
    label->setProperty(C::kPropertyRole, QString::fromLatin1(role));
    return label;
}

} // namespace

VornReportDialog::VornReportDialog(const QString &fileName, const QString &reviewText, const QString &pdfPath,
                                   QWidget *parent)
    : QDialog(parent)
    , m_pdfPath(pdfPath)
{
    setObjectName(QString::fromLatin1(C::kDialogObjectName));
    setWindowTitle(text(C::kDialogTitle));
    resize(C::kDialogWidth, C::kDialogHeight);
    setMinimumSize(C::kDialogMinimumWidth, C::kDialogMinimumHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(C::kDialogMargins[0], C::kDialogMargins[1], C::kDialogMargins[2], C::kDialogMargins[3]);
    layout->setSpacing(C::kDialogSpacing);
    layout->addWidget(roleLabel(text(C::kDialogEyebrow), C::kRoleEyebrow, this));
    layout->addWidget(roleLabel(fileName, C::kRoleTitle, this));
    QLabel *subtitle = roleLabel(text(C::kDialogSubtitle), C::kRoleSubtitle, this);
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);

    auto *source = new QTextBrowser(this);
    source->setReadOnly(true);
    source->setLineWrapMode(QTextEdit::NoWrap);
    source->setPlainText(reviewText);
    layout->addWidget(source, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *open = buttons->addButton(text(C::kOpenReportButton), QDialogButtonBox::ActionRole);
    open->setProperty(C::kPropertyVariant, QString::fromLatin1(C::kVariantSuccess));
    open->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(open, &QPushButton::clicked, this, [this] { openImportedReportPdf(); });
    layout->addWidget(buttons);
}

void VornReportDialog::openImportedReportPdf()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_pdfPath));
}
