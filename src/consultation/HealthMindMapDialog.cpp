/*
 * Puts the mind map scene on screen and on paper. The modal dialog and the PDF export call the
 * same scene builder, and both narrow the consultation to one scenario first when a single branch
 * is wanted. In the dialog one scene serves the view, the search and the details pane, and a
 * branch change empties and refills it. Search and pane read the text stored under data key 0 of a
 * card, and the selectable flag is what tells a card from the other items.
 */
#include "consultation/HealthMindMapDialog.h"

#include "consultation/ConsultationConstants.h"
#include "consultation/HealthMindMapScene.h"
#include "consultation/core/ReportTranslation.h"
#include "platform/PlatformConstants.h"
#include "storage/PrivateFiles.h"
#include "storage/WorkstationContext.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace C = ConsultationConstants;

namespace {

constexpr char kExportPdf[] = "Export PDF";
constexpr char kDetailsPlaceholder[] = "Select a card to read its full text here.";

QString fixedText(const char *english, const QString &languageCode)
{
    return translateText(QString::fromUtf8(english), languageCode, {});
}

// A missing section, or one of another type, becomes an empty object and then an empty array, so
// callers only have to handle the case of no scenarios.
QJsonArray scenariosOf(const QJsonObject &consultation)
{
    return consultation.value(QLatin1String(C::kKeyScenarioSection))
        .toObject()
        .value(QLatin1String(C::kKeyScenarios))
        .toArray();
}

// The consultation narrowed to one scenario.
QJsonObject withSingleScenario(QJsonObject consultation, const QJsonValue &scenario)
{
    // The insert replaces the whole section, so its other keys are gone from the result. The
    // parameter is a copy, which leaves the caller's document as it was.
    consultation.insert(QLatin1String(C::kKeyScenarioSection),
                        QJsonObject{{QLatin1String(C::kKeyScenarios), QJsonArray{scenario}}});
    return consultation;
}

// The canvas view: fits itself while nobody zoomed, zooms within fixed
// limits, and focuses a card on double-click.
class MindMapView : public QGraphicsView
{
public:
    explicit MindMapView(QGraphicsScene *scene, QWidget *parent = nullptr)
        : QGraphicsView(scene, parent)
    { }
    ~MindMapView() override = default;

    void zoomBy(qreal factor)
    {
        m_autoFit = false;
        const qreal current = transform().m11();
        if (current <= 0)
            return;
        // The limits apply to the resulting zoom, not to the factor. scale() multiplies the
        // present transform, hence the division: from 0.5 with factor 1.2 the target is 0.6 and
        // scale() gets 1.2, while an upper limit of 0.55 would make that 1.1.
        const qreal target = qBound(C::kZoomMinimum, current * factor, C::kZoomMaximum);
        scale(target / current, target / current);
    }

    void fitMap()
    {
        m_autoFit = true;
        if (scene())
            fitInView(scene()->sceneRect(), Qt::KeepAspectRatio);
    }

    bool autoFit() const { return m_autoFit; }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The hit can be the text inside a card, a child without the selectable flag; its
        // top-level item is the card. Connectors and plain texts are not selectable and go to the
        // base class.
        QGraphicsItem *item = itemAt(event->pos());
        if (item)
            item = item->topLevelItem();
        if (!item || !(item->flags() & QGraphicsItem::ItemIsSelectable)) {
            QGraphicsView::mouseDoubleClickEvent(event);
            return;
        }
        m_autoFit = false;
        fitInView(
            item->sceneBoundingRect().adjusted(-C::kFocusMargin, -C::kFocusMargin, C::kFocusMargin, C::kFocusMargin),
            Qt::KeepAspectRatio);
        const qreal scaleNow = transform().m11();
        // Fitting a small card into a large view can magnify it too far. The factor brings it back
        // to the cap: with a cap of 2 and a fitted scale of 5 it is 0.4.
        if (scaleNow > C::kFocusScaleMaximum)
            zoomBy(C::kFocusScaleMaximum / scaleNow);
        // Clearing first leaves just this card selected, and the details pane follows through
        // selectionChanged.
        scene()->clearSelection();
        item->setSelected(true);
        event->accept();
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier)) {
            QGraphicsView::wheelEvent(event);
            return;
        }
        // The two factors are reciprocal, so a step in and a step out cancel unless a limit cut
        // one of them short.
        zoomBy(event->angleDelta().y() > 0 ? C::kWheelZoomFactor : 1.0 / C::kWheelZoomFactor);
        event->accept();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Compares the typed character, not the key code, so the number pad works too. "=" counts
        // as plus because many keyboard layouts have both on one key, and plus would need Shift.
        const QString key = event->text();
        if (key == QLatin1String("+") || key == QLatin1String("=")) {
            zoomBy(C::kZoomInFactor);
        } else if (key == QLatin1String("-")) {
            zoomBy(C::kZoomOutFactor);
        } else if (key == QLatin1String("0")) {
            fitMap();
        } else {
            QGraphicsView::keyPressEvent(event);
            return;
        }
        event->accept();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QGraphicsView::resizeEvent(event);
        if (m_autoFit && scene())
            fitInView(scene()->sceneRect(), Qt::KeepAspectRatio);
    }

private:
    // Cleared by zoomBy and by the double-click focus, so that a later resize keeps what the user
    // chose; set again by fitMap.
    bool m_autoFit = true;
};

// Dims the cards that do not match instead of hiding them, so the layout and the connectors stay
// put. An empty or blank query restores full opacity and leaves the details pane alone.
void applyMindMapSearch(QGraphicsScene *scene, QLineEdit *search, QTextBrowser *details, const QString &languageCode)
{
    const QString query = search->text().trimmed();
    int count = 0;
    // items() also returns connectors and the text children of cards; the flag keeps them out, so
    // a card counts once. The opacity of a card carries over to its text child.
    for (QGraphicsItem *item : scene->items()) {
        if (!(item->flags() & QGraphicsItem::ItemIsSelectable))
            continue;
        if (query.isEmpty()) {
            item->setOpacity(1.0);
        } else if (item->data(0).toString().contains(query, Qt::CaseInsensitive)) {
            item->setOpacity(1.0);
            ++count;
        } else {
            item->setOpacity(C::kDimmedOpacity);
        }
    }
    if (!query.isEmpty())
        details->setPlainText(
            fixedText("%1 matching cards. Select a highlighted card to read more.", languageCode).arg(count));
}

} // namespace

bool exportHealthMindMapPdf(const QString &path, const QJsonObject &client, const QJsonObject &consultation,
                            const QString &languageCode, QString *error)
{
    // Preset so that the early returns below need not set it. It stays filled after a success too,
    // so it means something only when the result is false.
    if (error)
        *error = QString::fromUtf8(C::kExportFailed);
    // Painted in memory, then committed owner-only in one atomic write: a
    // failed page or write leaves the previous export untouched.
    QBuffer pdf;
    if (!pdf.open(QIODevice::WriteOnly))
        return false;
    const QJsonArray scenarios = scenariosOf(consultation);

    QPdfWriter writer(&pdf);
    writer.setResolution(C::kPdfResolutionDpi);
    writer.setCreator(fixedText(C::kMindMapTitle, languageCode));
    QPainter painter;
    // Without scenarios the whole consultation still gives one page; with three there are three
    // pages, each with the client card and a single row.
    const int pages = qMax(1, scenarios.size());
    for (int i = 0; i < pages; ++i) {
        const QJsonObject doc = scenarios.isEmpty() ? consultation : withSingleScenario(consultation, scenarios.at(i));
        QGraphicsScene scene;
        buildHealthMindMapScene(&scene, client, doc, languageCode);
        const QRectF rect = scene.sceneRect();
        // The layout must be set before the page starts, or it applies to the
        // page after.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A3),
                                         rect.height() > rect.width() ? QPageLayout::Portrait : QPageLayout::Landscape,
                                         writer.pageLayout().margins(), writer.pageLayout().units()));
        const bool started = i == 0 ? painter.begin(&writer) : writer.newPage();
        if (!started) {
            if (painter.isActive())
                painter.end();
            return false; // nothing written, the target untouched
        }
        // The target is the page inside its margins, in device pixels. Keeping the aspect ratio
        // leaves blank space rather than distorting: a map of 3000 by 1000 on an area of 1500 by
        // 1000 is painted as 1500 by 500.
        scene.render(&painter, QRectF(0, 0, writer.width(), writer.height()), rect, Qt::KeepAspectRatio);
    }
    // Ending the painter writes the closing part of the PDF, so the buffer is complete only after
    // this and must not be read earlier.
    if (!painter.end())
        return false;
    pdf.close();
    QString reason;
    // Any result but Committed counts as a failure, and the general text then gives way to one
    // built from the path and the reason.
    if (commitPrivateFile(path, pdf.data(), &reason) == PrivateCommitResult::Committed)
        return true;
    if (error)
        *error = refusedFileText(QString::fromUtf8(C::kExportFailed), path, reason);
    return false;
}

void showHealthMindMapDialog(WorkstationContext &context, QWidget *parent, const QJsonObject &client,
                             const QJsonObject &consultation, const QString &languageCode)
{
    auto tr = [&](const char *english) { return fixedText(english, languageCode); };
    const QJsonArray scenarios = scenariosOf(consultation);
    // Declared before the dialog and so destroyed after it: the view, owned by the dialog, points
    // to this scene until it is gone.
    QGraphicsScene scene;

    QDialog dialog(parent);
    dialog.setObjectName(QLatin1String(C::kMindMapDialogName));
    dialog.setProperty(platform::kPreserveLocalThemeProperty, true);
    dialog.setWindowTitle(tr(C::kMindMapTitle));
    dialog.setSizeGripEnabled(true);
    QFont dialogFont = dialog.font();
    dialogFont.setPixelSize(C::kDialogFontPixelSize);
    dialog.setFont(dialogFont);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        dialog.resize(qMin(available.width() - C::kDialogScreenWidthInset, C::kDialogMaxWidth),
                      qMin(available.height() - C::kDialogScreenHeightInset, C::kDialogMaxHeight));
    }
    dialog.setStyleSheet(QLatin1String(C::kMindMapStyleSheet));

    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(C::kDialogMargin, C::kDialogMargin, C::kDialogMargin, C::kDialogMargin);
    layout->setSpacing(C::kDialogSpacing);

    auto *title = new QLabel(tr(C::kMindMapTitle), &dialog);
    QFont titleFont = title->font();
    titleFont.setPixelSize(C::kDialogTitlePixelSize);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto *hint = new QLabel(tr("Select a card for details. Double-click to focus. Drag to pan; Ctrl + wheel to zoom. + "
                               "/ \u2212 / 0: zoom and "
                               "fit."),
                            &dialog);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto *filterRow = new QHBoxLayout;
    auto *branches = new QComboBox(&dialog);
    branches->setObjectName(QLatin1String(C::kMindMapBranchFilterName));
    branches->setAccessibleName(tr("Lifestyle branch"));
    // The item data holds the scenario index, with -1 for all, so the handler does not depend on
    // the row number: row 1 carries index 0.
    branches->addItem(tr("All branches"), -1);
    for (int i = 0; i < scenarios.size(); ++i) {
        const QString scenarioTitle = scenarios.at(i).toObject().value(QLatin1String(C::kKeyTitle)).toString();
        branches->addItem(translateText(scenarioTitle, languageCode, {}), i);
    }
    auto *search = new QLineEdit(&dialog);
    search->setObjectName(QLatin1String(C::kMindMapSearchName));
    search->setPlaceholderText(tr("Find in map\u2026"));
    search->setClearButtonEnabled(true);
    filterRow->addWidget(branches, 1);
    filterRow->addWidget(search, 1);
    layout->addLayout(filterRow);

    buildHealthMindMapScene(&scene, client, consultation, languageCode);
    auto *splitter = new QSplitter(Qt::Horizontal, &dialog);
    auto *view = new MindMapView(&scene, splitter);
    view->setObjectName(QLatin1String(C::kMindMapViewName));
    view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    view->setResizeAnchor(QGraphicsView::AnchorViewCenter);
    view->setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    view->setFocusPolicy(Qt::StrongFocus);
    auto *details = new QTextBrowser(splitter);
    details->setObjectName(QLatin1String(C::kMindMapDetailsName));
    details->setMinimumWidth(C::kDetailsMinimumWidth);
    details->setPlainText(tr(kDetailsPlaceholder));
    splitter->addWidget(view);
    splitter->addWidget(details);
    splitter->setStretchFactor(0, C::kViewStretch);
    splitter->setStretchFactor(1, C::kDetailsStretch);
    splitter->setSizes({C::kViewInitialWidth, C::kDetailsInitialWidth});
    layout->addWidget(splitter, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setText(tr("Close"));
    // The style's close icon crowds the caption on the teal button.
    close->setIcon(QIcon());
    QPushButton *zoomIn = buttons->addButton(tr("Zoom in"), QDialogButtonBox::ActionRole);
    QPushButton *zoomOut = buttons->addButton(tr("Zoom out"), QDialogButtonBox::ActionRole);
    QPushButton *fit = buttons->addButton(tr("Fit map"), QDialogButtonBox::ActionRole);
    QPushButton *exportPdf = buttons->addButton(tr(kExportPdf), QDialogButtonBox::ActionRole);
    exportPdf->setToolTip(tr("Export all branches, including those hidden by the current filter."));
    layout->addWidget(buttons);

    // Restarted by each edit, so the search runs once when typing pauses and not for every letter.
    QTimer searchTimer;
    searchTimer.setSingleShot(true);
    searchTimer.setInterval(C::kSearchDelayMs);

    // An empty selection is ignored, so the pane keeps its last text when the selection is merely
    // cleared.
    QObject::connect(&scene, &QGraphicsScene::selectionChanged, details, [&scene, details] {
        const QList<QGraphicsItem *> selected = scene.selectedItems();
        if (!selected.isEmpty())
            details->setPlainText(selected.first()->data(0).toString());
    });
    QObject::connect(search, &QLineEdit::textChanged, &searchTimer, [&searchTimer] { searchTimer.start(); });
    QObject::connect(&searchTimer, &QTimer::timeout, details, [&scene, search, details, languageCode] {
        applyMindMapSearch(&scene, search, details, languageCode);
    });
    // Rebuilt cards start at full opacity, so the search is applied again at once, without the
    // timer. The fit follows because the scene has a new size. The placeholder then replaces the
    // text of a card that is gone, unless a search has just written its count there.
    QObject::connect(branches, qOverload<int>(&QComboBox::currentIndexChanged), view, [&, view] {
        const int index = branches->currentData().toInt();
        QJsonObject doc = consultation;
        if (index >= 0 && index < scenarios.size())
            doc = withSingleScenario(consultation, scenarios.at(index));
        buildHealthMindMapScene(&scene, client, doc, languageCode);
        applyMindMapSearch(&scene, search, details, languageCode);
        view->fitMap();
        if (search->text().isEmpty())
            details->setPlainText(tr(kDetailsPlaceholder));
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(zoomIn, &QPushButton::clicked, view, [view] { view->zoomBy(C::kZoomInFactor); });
    QObject::connect(zoomOut, &QPushButton::clicked, view, [view] { view->zoomBy(C::kZoomOutFactor); });
    QObject::connect(fit, &QPushButton::clicked, view, [view] { view->fitMap(); });
    // The captured references stay valid because exec() below does not return, and so keeps these
    // locals alive, while the button can be clicked.
    QObject::connect(exportPdf, &QPushButton::clicked, &dialog, [&] {
        const QString chosen = context.chooseSaveFileName(tr(kExportPdf), QLatin1String(C::kExportProposedName),
                                                          QLatin1String("PDF (*.pdf)"), &dialog);
        if (chosen.isEmpty())
            return;
        // Always the full consultation: a branch filter only narrows the view.
        QString error;
        if (!exportHealthMindMapPdf(withPdfSuffix(chosen), client, consultation, languageCode, &error))
            context.showMessage(MessagePresenter::Kind::Warning, tr(kExportPdf), error, &dialog);
    });

    // Runs from the event loop that exec() starts, when the layout has given the view its real
    // size; a fit made directly here would use the size from before the dialog was shown.
    QTimer::singleShot(0, view, [view] { view->fitMap(); });
    dialog.exec();
}
