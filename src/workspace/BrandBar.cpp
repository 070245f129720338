/*
 * Builds the identity strip from the loaded branding: a logo beside a column of texts, with two
 * buttons below. The constructor settles the logo's path once and keeps it as a property on the
 * logo label. setLogoSize() reads the path from there whenever the size changes, so the property
 * has to be set before its first call. The buttons are only made and laid out here; callers reach
 * them through the accessors.
 */
#include "workspace/BrandBar.h"

#include "charts/FlowLayout.h"
#include "storage/Branding.h"
#include "storage/WorkstationSettings.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceWidgets.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace C = MainWindowConstants;
using namespace WorkspaceWidgets;

BrandBar::BrandBar(QWidget *parent)
    : QFrame(parent)
{
    const Branding branding = loadBranding();
    setObjectName(QStringLiteral("workspaceBrandIdentity"));
    setProperty(C::kPropRole, QStringLiteral("topbar"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(13, 11, 13, 10);
    box->setSpacing(7);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(13);

    m_logo = makeLabel(QString(), QStringLiteral("workspaceBrandLogo"), this);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QString logoPath = branding.logoPath;
    // The configured logo counts only if its path exists; otherwise the picture in the application
    // folder is used. That one is not checked here: if it cannot be read either, setLogoSize()
    // hides the label.
    if (logoPath.isEmpty() || !QFileInfo::exists(logoPath))
        logoPath = applicationFolder() + QLatin1String(C::kLogoFallbackPath);
    m_logo->setProperty(C::kPropSourcePath, logoPath);
    setLogoSize(QSize(C::kBrandLogoWidth, C::kBrandLogoHeight));
    row->addWidget(m_logo, 0, Qt::AlignVCenter);

    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    text->addWidget(makeTextLabel(branding.productName.toUpper(), QStringLiteral("workspaceBrandProduct"), this));
    // Trimmed, so a clinic name of blanks alone also gives the default title.
    const QString clinic = clinicName().trimmed();
    auto *title = makeTextLabel(clinic.isEmpty() ? QStringLiteral("VORNEXA Wellness Consultation Workspace") : clinic,
                                QStringLiteral("workspaceBrandTitle"), this);
    title->setProperty(C::kPropRole, QStringLiteral("title"));
    title->setWordWrap(true);
    text->addWidget(title);
    auto *tagline = makeTextLabel(branding.tagline, QStringLiteral("workspaceBrandTagline"), this);
    tagline->setWordWrap(true);
    text->addWidget(tagline);
    // Takes up the spare height, which keeps the address and contact lines at the bottom of the
    // column when the row is taller than the texts.
    text->addStretch(1);
    auto *address = makeTextLabel(branding.address, QStringLiteral("workspaceBrandAddress"), this);
    address->setWordWrap(true);
    address->setToolTip(QStringLiteral("Company address"));
    text->addWidget(address);
    // Only the details that are filled in are joined, so no separator is left over: with phone and
    // website but no email, one separator stands between the two.
    QStringList contact;
    if (!branding.phone.isEmpty())
        contact << QStringLiteral("Phone: %1").arg(branding.phone);
    if (!branding.email.isEmpty())
        contact << QStringLiteral("Email: %1").arg(branding.email);
    if (!branding.website.isEmpty())
        contact << QStringLiteral("Web: %1").arg(branding.website);
    auto *contactLabel =
        makeTextLabel(contact.join(QStringLiteral("  •  ")), QStringLiteral("workspaceBrandContact"), this);
    contactLabel->setWordWrap(true);
    contactLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    contactLabel->setToolTip(QStringLiteral("Company phone, email, and website"));
    text->addWidget(contactLabel);
    row->addLayout(text, 1);
    box->addLayout(row);

    // Made without a parent because a layout given a widget becomes that widget's main layout, and
    // the bar already has one. addLayout() below takes it over.
    auto *buttons = new FlowLayout(nullptr, 0, 4, 4);
    m_menuButton = new QPushButton(QStringLiteral("Menu"), this);
    m_menuButton->setObjectName(QStringLiteral("workspaceMenuButton"));
    m_menuButton->setIcon(iconOr(QLatin1String(C::kIconSettings), 24, QStyle::SP_FileDialogDetailedView, style()));
    m_menuButton->setProperty(C::kPropVariant, QStringLiteral("secondary"));
    m_menuButton->setMinimumSize(96, 36);
    m_menuButton->setMaximumWidth(118);
    // Set explicitly, as the caption has no "&" letter of its own. QPushButton resets its shortcut
    // in setText(), so code that changes the caption has to set this again afterwards.
    m_menuButton->setShortcut(QKeySequence(QStringLiteral("Alt+M")));
    m_menuButton->setToolTip(QStringLiteral("Open application tools and settings (Alt+M)"));
    buttons->addWidget(m_menuButton);

    m_exitButton = new QPushButton(QStringLiteral("Exit"), this);
    m_exitButton->setObjectName(QStringLiteral("vornExitButton"));
    m_exitButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_exitButton->setProperty(C::kPropVariant, QStringLiteral("danger"));
    m_exitButton->setMinimumSize(82, 36);
    m_exitButton->setMaximumWidth(96);
    m_exitButton->setToolTip(QStringLiteral("Close the wellness workspace"));
    buttons->addWidget(m_exitButton);
    box->addLayout(buttons);
}

void BrandBar::setLogoSize(const QSize &size)
{
    if (!m_logo)
        return;
    m_logo->setFixedSize(size);
    // The same size again needs no new picture, so repeated calls do not read and scale the file
    // each time.
    if (size == m_logoSize)
        return;
    // m_logoSize is invalid until the first call, which the constructor makes.
    const bool first = !m_logoSize.isValid();
    m_logoSize = size;
    const QString path = m_logo->property(C::kPropSourcePath).toString();
    // The picture is smaller than its label by 14 pixels each way on the first call and by 12 on
    // later ones: 120 by 80 first gives 106 by 66, and a later 100 by 70 gives 88 by 58.
    const QSize inset = first ? QSize(14, 14) : QSize(12, 12);
    const QPixmap picture = scaledPicture(path, size - inset);
    if (picture.isNull()) {
        // A hidden label takes no room in the row, so the texts move over to the left.
        m_logo->hide();
        return;
    }
    m_logo->setPixmap(picture);
}
