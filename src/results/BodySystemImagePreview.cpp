/*
 * Builds the modal dialog that shows one anatomy picture enlarged under the body system's name.
 * previewSizes() turns the free screen area into a dialog size and a picture box by arithmetic
 * alone; createBodySystemImagePreview() applies both to the widgets, and
 * showBodySystemImagePreview() runs the result. The picture is scaled last, because the room it
 * may fill is known only once the texts and the button have been laid out.
 */
#include "results/BodySystemImagePreview.h"

#include "platform/PlatformConstants.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QVBoxLayout>

using B = ResultCardBuilders;
namespace P = vornexa::results::text::bodypage;

BodySystemImagePreview::Sizes BodySystemImagePreview::previewSizes(const QRect *availableArea)
{
    Sizes sizes;
    sizes.dialog = QSize(P::kPreviewMaxWidth, P::kPreviewMaxHeight);
    // A free area of 1366 x 728 gives a dialog of 960 x 648 and a picture box of 890 x 498. At 480
    // x 480 the dialog is 400 x 400 but the box stays at its minimum of 420 x 360, larger than the
    // dialog, so the box is an upper bound and not a promise of room.
    if (availableArea) {
        sizes.dialog = QSize(qMin(availableArea->width() - P::kPreviewScreenMargin, P::kPreviewMaxWidth),
                             qMin(availableArea->height() - P::kPreviewScreenMargin, P::kPreviewMaxHeight));
    }
    sizes.picture = QSize(qMax(P::kPreviewPictureMinWidth, sizes.dialog.width() - P::kPreviewChromeWidth),
                          qMax(P::kPreviewPictureMinHeight, sizes.dialog.height() - P::kPreviewChromeHeight));
    return sizes;
}

QDialog *BodySystemImagePreview::createBodySystemImagePreview(const QString &imagePath, const QString &systemName,
                                                              QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QLatin1String(P::kPreviewName));
    dialog->setProperty(platform::kPreserveLocalThemeProperty, true);
    dialog->setWindowTitle(B::tr("%1 visual guide").arg(systemName));
    dialog->setStyleSheet(QString::fromUtf8(P::kPreviewStyleSheet));

    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const Sizes sizes = previewSizes(screen ? &area : nullptr);
    dialog->resize(sizes.dialog);

    QVBoxLayout *layout = B::vbox(dialog, 18, 16, 18, 16, 10);
    layout->addWidget(B::propertyLabel(B::tr("BODY-SYSTEM VISUAL GUIDE"), "imagePreviewEyebrow", true));
    layout->addWidget(B::propertyLabel(systemName, "imagePreviewTitle", true));

    QLabel *image = B::label(QString(), QStringLiteral("vornBodySystemPreviewImage"), false);
    image->setAlignment(Qt::AlignCenter);
    image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The label does not ask for the picture's size: a picture taller than the
    // room the texts and buttons leave would push the dialog past its cap.
    image->setMinimumSize(1, 1);
    layout->addWidget(image, 1);

    QLabel *help =
        B::propertyLabel(B::tr("Use this educational visual to help locate and explain the selected body-system area."),
                         "imagePreviewHelp", true);
    help->setAlignment(Qt::AlignCenter);
    layout->addWidget(help);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);

    const QPixmap picture(imagePath);
    // A picture that cannot be loaded leaves the label empty; the dialog still opens with its
    // texts and Close button.
    if (!picture.isNull()) {
        // The picture's size, kept within the room the label really has.
        dialog->ensurePolished();
        // The dialog is not shown yet, so the layout is run by hand; before that the label's
        // rectangle says nothing about its final room.
        layout->activate();
        const QSize room = image->contentsRect().size();
        const QSize fit = room.isEmpty() ? sizes.picture : sizes.picture.boundedTo(room);
        image->setPixmap(picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return dialog;
}

void BodySystemImagePreview::showBodySystemImagePreview(const QString &imagePath, const QString &systemName,
                                                        QWidget *parent)
{
    // exec() returns after the guide is closed, and closing deletes the dialog, so no pointer to
    // it is kept here.
    createBodySystemImagePreview(imagePath, systemName, parent)->exec();
}
