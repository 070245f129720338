/*
 * Shows a scan record as a browsable wellness report and lets the operator save it, print it on A4
 * or print it as a thermal receipt. The constructor builds one model from the record, lists an
 * overview row and one row per category, and stores each row's section number in Qt::UserRole.
 * Selection, text size, search, filter and topic links all end in renderCurrentTopic, which builds
 * a section's HTML once, caches it and rescales it for the chosen text size. Export and A4
 * printing take their section from selectedExportSection. Receipt printing runs in stages (read
 * the printers, let the operator choose, print), with members marking the stage under way. When
 * the model is not ready, only a message is laid out, and the null checks in the methods cover the
 * controls that were not created.
 */
#include "report/VornBodyReportWidget.h"

#include "consultation/core/PdfFileName.h"
#include "report/BodyReportDocument.h"
#include "report/BodyReportModel.h"
#include "report/BodyReportSummary.h"
#include "report/DocumentsFilePath.h"
#include "report/PrintRun.h"
#include "report/PrintRunWindows.h"
#include "report/PrintSystemWait.h"
#include "report/PrinterListing.h"
#include "report/ReceiptPrinting.h"
#include "report/ReportConstants.h"
#include "report/ReportPrinting.h"
#include "report/SystemPrinterDirectory.h"
#include "report/WholeItemComboBox.h"
#include "storage/WorkstationContext.h"
#include "storage/WorkstationSettings.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <iterator>

using namespace ReportConstants;

namespace {

// refreshCategories switches on the index of these entries, so their order is part of its logic.
// Index 0 has to stay the unfiltered choice: openAnchor resets to it, and the overview row shows
// only under it.
constexpr const char *kFilterItems[] = {"All 47 topics", "Patient numbers available", "Missing intake details",
                                        "Context only"};
// An entry's index selects the point size in kTextSizePoints. Index 0 is the base size that pages
// are built in, and index 1 is the one patient view switches to.
constexpr const char *kTextSizeItems[] = {"Standard text", "Large text", "Extra large text"};

constexpr char kSelectReportTitle[] = "Select report";
constexpr char kSelectReportText[] = "Choose a topic or the patient overview first.";
constexpr char kPdfFilter[] = "PDF (*.pdf)";

// Every point size of the page scaled by the same factor, so headings keep
// their size over the body text at every text size.
QString scaledPointSizes(const QString &page, int points)
{
    // At the base size the factor would be 1, so the page is returned untouched and the search
    // through it is saved.
    if (points == kTextSizePoints[0])
        return page;
    const double factor = double(points) / kTextSizePoints[0];
    // Static, so the pattern is compiled once and not for each page drawn.
    static const QRegularExpression size(QString::fromUtf8(kPointSizePattern));
    QString scaled;
    // Scaled numbers can be longer than the ones they replace, for example 13.75 for 11; the spare
    // room avoids most regrowing of the string.
    scaled.reserve(page.size() + 256);
    // End of the last match copied. The text between two matches goes over unchanged, so only the
    // sizes themselves differ from the cached page.
    int from = 0;
    QRegularExpressionMatchIterator matches = size.globalMatch(page);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        scaled += page.midRef(from, match.capturedStart() - from);
        // Four significant digits without trailing zeros: with a factor of 1.25 a captured 11
        // becomes 13.75, and a captured 12 becomes 15.
        scaled += QString::fromUtf8(kFontSizeFormat).arg(match.captured(1).toDouble() * factor, 0, 'g', 4);
        from = match.capturedEnd();
    }
    // The rest after the last match. On a page without a match, from is still 0 and this copies
    // the whole page.
    scaled += page.midRef(from);
    return scaled;
}

} // namespace

VornBodyReportWidget::VornBodyReportWidget(const QJsonObject &scanRecord, WorkstationContext &context, QWidget *parent)
    : QWidget(parent)
    , m_scanRecord(scanRecord)
    , m_model(buildBodyReportModel(scanRecord))
    , m_context(context)
{
    setObjectName(QStringLiteral("vornBodyReport47"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString::fromUtf8(kPageSheet));
    // The model is built once, in the initializer list. The second property starts at 0 and
    // follows the size of the page cache, because pages are built only when first shown.
    setProperty("preparedAssessmentCount", 1);
    setProperty("renderedSectionCount", 0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);

    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(QString::fromUtf8("Scan report \u00b7 Your wellness overview"), this);
    title->setStyleSheet(QString::fromUtf8(kPageTitleStyle));
    titleRow->addWidget(title);
    titleRow->addStretch();
    m_patientView = new QCheckBox(QString::fromUtf8("Patient view"), this);
    m_patientView->setObjectName(QStringLiteral("bodyReportPatientView"));
    m_patientView->setToolTip(QString::fromUtf8("Hide navigation and enlarge the report for a shared screen"));
    titleRow->addWidget(m_patientView);
    layout->addLayout(titleRow);

    // Without a ready model the page consists of the title row and this message. Nothing below is
    // created or connected, so the patient view box has no effect here, and methods that use the
    // list, the browser or the export scope test for null first.
    if (!m_model.value(QStringLiteral("ready")).toBool(false)) {
        auto *message = new QLabel(m_model.value(QStringLiteral("message")).toString(), this);
        message->setWordWrap(true);
        layout->addWidget(message);
        layout->addStretch();
        return;
    }

    auto *info = new QLabel(QString::fromUtf8("Start with your habits score and next steps, then review measurements "
                                              "or a body topic. Missing information is "
                                              "shown clearly."),
                            this);
    info->setStyleSheet(QString::fromUtf8(kPageInfoStyle));
    info->setWordWrap(true);
    layout->addWidget(info);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    m_navigation = new QWidget(splitter);
    m_navigation->setMinimumWidth(200);
    m_navigation->setMaximumWidth(310);
    auto *navigationLayout = new QVBoxLayout(m_navigation);
    navigationLayout->setContentsMargins(0, 0, 8, 0);
    m_search = new QLineEdit(m_navigation);
    m_search->setObjectName(QStringLiteral("bodyReportSearch"));
    m_search->setPlaceholderText(QString::fromUtf8("Find a topic or number"));
    m_search->setClearButtonEnabled(true);
    navigationLayout->addWidget(m_search);
    m_filter = new QComboBox(m_navigation);
    m_filter->setObjectName(QStringLiteral("bodyReportFilter"));
    for (const char *item : kFilterItems)
        m_filter->addItem(QString::fromUtf8(item));
    navigationLayout->addWidget(m_filter);
    m_categories = new QListWidget(m_navigation);
    m_categories->setObjectName(QStringLiteral("bodyReportCategories"));
    m_categories->setWordWrap(true);
    m_categories->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    navigationLayout->addWidget(m_categories, 1);

    auto *overview =
        new QListWidgetItem(QString::fromUtf8("Your summary\nHabits score, next steps & 47 topics"), m_categories);
    // Section -1 stands for the overview throughout the widget; topics use their positive number,
    // and -2 means that no section is shown or chosen.
    overview->setData(Qt::UserRole, -1);
    for (const QJsonValue &value : m_model.value(QStringLiteral("categories")).toArray()) {
        const QJsonObject category = value.toObject();
        // A category without a number gets 0, which refreshCategories treats as neither overview
        // nor topic and hides once it runs.
        const int number = category.value(QStringLiteral("number")).toInt(0);
        // The title and the status both become the item's text, which is what the search looks
        // through; searching for a status word therefore finds its topics too.
        auto *item = new QListWidgetItem(formatCategoryTitle(number) + QLatin1Char('\n')
                                             + category.value(QStringLiteral("status")).toString(),
                                         m_categories);
        item->setData(Qt::UserRole, number);
        item->setToolTip(category.value(QStringLiteral("focus")).toString());
    }

    auto *content = new QWidget(splitter);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto *stepRow = new QHBoxLayout;
    m_previous = new QPushButton(QString::fromUtf8("Previous"), content);
    m_previous->setObjectName(QStringLiteral("bodyReportPrevious"));
    m_next = new QPushButton(QString::fromUtf8("Next"), content);
    m_next->setObjectName(QStringLiteral("bodyReportNext"));
    m_position = new QLabel(content);
    m_position->setObjectName(QStringLiteral("bodyReportPosition"));
    m_textSize = new WholeItemComboBox(content);
    m_textSize->setObjectName(QStringLiteral("bodyReportTextSize"));
    for (const char *item : kTextSizeItems)
        m_textSize->addItem(QString::fromUtf8(item));
    stepRow->addWidget(m_previous);
    stepRow->addWidget(m_next);
    stepRow->addWidget(m_position, 1);
    stepRow->addWidget(m_textSize);
    contentLayout->addLayout(stepRow);

    m_browser = new QTextBrowser(content);
    m_browser->setObjectName(QStringLiteral("intake47Assessment"));
    // With link opening off, the browser does not navigate by itself but still emits
    // anchorClicked, so openAnchor decides what a link does. Otherwise a topic link would replace
    // the page.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    // Nothing is shown yet: -2 keeps the first render from storing a scroll position, and the
    // empty key cannot equal a real one, so that render is not skipped.
    m_browser->setProperty("sectionId", -2);
    m_browser->setProperty("renderKey", QString());
    contentLayout->addWidget(m_browser, 1);
    // The page wraps at the view's width, yet the text view keeps a range of
    // a scroll bar's width (or a pixel of rounding) from the layout before
    // its vertical bar appeared: a bar whose thumb fills the track. It shows
    // only when something on the page is really wider than the view.
    connect(m_browser->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateHorizontalScrollBar(); });

    auto *exportRow = new QHBoxLayout;
    m_exportScope = new WholeItemComboBox(content);
    m_exportScope->setObjectName(QStringLiteral("bodyReportExportScope"));
    // The data is a section code, except that 1 means "whatever is selected" and not topic 1;
    // selectedExportSection resolves it. -1 is the overview alone, 0 the overview with every
    // topic.
    m_exportScope->addItem(QString::fromUtf8("Current view"), 1);
    m_exportScope->addItem(QString::fromUtf8("Patient overview"), -1);
    m_exportScope->addItem(QString::fromUtf8("Overview + all 47 topics"), 0);
    exportRow->addWidget(m_exportScope);
    exportRow->addStretch();
    auto *savePdf = new QPushButton(QString::fromUtf8(kSavePdf), content);
    savePdf->setObjectName(QStringLiteral("bodyReportSavePdf"));
    auto *printA4Button = new QPushButton(QString::fromUtf8("Print A4"), content);
    printA4Button->setObjectName(QStringLiteral("bodyReportPrintA4"));
    auto *thermal = new QPushButton(QString::fromUtf8("Thermal receipt"), content);
    thermal->setObjectName(QStringLiteral("bodyReportThermal"));
    exportRow->addWidget(savePdf);
    exportRow->addWidget(printA4Button);
    exportRow->addWidget(thermal);
    contentLayout->addLayout(exportRow);

    // Both panes are already children of the splitter; adding them in this order fixes navigation
    // as index 0 and content as index 1, which the stretch factor and the sizes below refer to.
    splitter->addWidget(m_navigation);
    splitter->addWidget(content);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({270, 800});

    // Connected after the lists and combo boxes are filled, so filling them triggers no render or
    // filtering while controls are still being created.
    connect(m_categories, &QListWidget::currentRowChanged, this, [this] { renderCurrentTopic(); });
    connect(m_textSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { renderCurrentTopic(); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { refreshCategories(); });
    connect(m_filter, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { refreshCategories(); });
    connect(m_previous, &QPushButton::clicked, this, [this] { stepSelection(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { stepSelection(1); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) { openAnchor(url); });
    connect(m_patientView, &QCheckBox::toggled, this, [this](bool on) { setPatientView(on); });
    connect(savePdf, &QPushButton::clicked, this, [this] { savePatientReportPdf(); });
    connect(printA4Button, &QPushButton::clicked, this, [this] { printA4(); });
    connect(thermal, &QPushButton::clicked, this, [this] { showThermalReceiptDialog(); });
    // The report's own controls come first after its heading: save, print
    // and the receipt are a few Tabs away, never behind every link of the
    // page and the topic list.
    QWidget *const tabOrder[] = {m_patientView, m_exportScope, savePdf,    printA4Button, thermal,    m_search,
                                 m_filter,      m_categories,  m_previous, m_next,        m_textSize, m_browser};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    auto *find = new QShortcut(QKeySequence::Find, this);
    // Find reacts while the focus is in this widget or one of its children, so it does not take
    // the key from other parts of the window.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] { focusSearch(); });

    // The list has no current row until now, so this fires currentRowChanged and draws the
    // overview. It must come after the connections above, or the page would start blank.
    m_categories->setCurrentRow(0);
}

// Brings the buttons, the position label and the page in line with the current row. It may be
// called at any time, even when nothing changed: the render key stops it before a page that is
// already shown is loaded again.
void VornBodyReportWidget::renderCurrentTopic()
{
    if (!m_browser)
        return;
    // The property still names the section being left, so its scroll position must be stored
    // before setHtml replaces the page. The -2 of the "No matching topics" page is not stored.
    const int shownSection = m_browser->property("sectionId").toInt();
    if (shownSection >= -1)
        m_scrollMemory.insert(shownSection, m_browser->verticalScrollBar()->value());

    const int row = m_categories->currentRow();
    const bool valid = row >= 0 && row < m_categories->count();
    // Previous and Next count visible rows only. With rows 1 and 2 hidden and row 3 current,
    // before ends at 0 and Previous stays on; with row 0 hidden as well it ends at -1 and Previous
    // goes off.
    int before = row - 1;
    while (before >= 0 && m_categories->item(before)->isHidden())
        --before;
    int after = row + 1;
    while (after < m_categories->count() && m_categories->item(after)->isHidden())
        ++after;
    m_previous->setEnabled(valid && before >= 0);
    m_next->setEnabled(valid && after < m_categories->count());

    QListWidgetItem *current = m_categories->currentItem();
    // No current item means the search and filter left no row. Clearing the key matters: when the
    // same topic is selected again its key would otherwise match, and this message would stay on
    // screen.
    if (!current) {
        m_browser->setProperty("sectionId", -2);
        m_browser->setProperty("renderKey", QString());
        m_position->setText(QString::fromUtf8("No matching topics"));
        m_browser->setHtml(
            QString::fromUtf8("<h2>No matching topics</h2><p>Try another search or choose All 47 topics.</p>"));
        return;
    }

    const int section = current->data(Qt::UserRole).toInt();
    const int sizeIndex = m_textSize->currentIndex();
    // An index outside the list, such as -1 for no selection, falls back to the base size instead
    // of reading beyond the array.
    const int points = kTextSizePoints[sizeIndex >= 1 && sizeIndex <= 2 ? sizeIndex : 0];
    // Section and size together identify what is on screen; topic 7 at 12 points would give
    // "7:12". Either one changing forces a redraw.
    const QString key = QStringLiteral("%1:%2").arg(section).arg(points);
    m_position->setText(section == -1 ? QString::fromUtf8("Your summary")
                                      : QString::fromUtf8("Body system %1 of 47").arg(section));
    // refreshCategories ends here on every keystroke in the search box. While the selected topic
    // stays the same, the page is left alone and keeps its scroll position and text selection.
    if (m_browser->property("renderKey").toString() == key)
        return;

    // Cached per section at the base size. Changing the text size reuses the same HTML and only
    // rescales it below.
    if (!m_pageCache.contains(section)) {
        m_pageCache.insert(section, buildReportDocumentHtml(m_scanRecord, m_model, section));
        setProperty("renderedSectionCount", m_pageCache.size());
    }
    // Headings and relative font sizes follow the document's default font,
    // not the page's point sizes: it grows by the same factor.
    QFont font = m_browser->font();
    // The font is taken afresh from the browser widget, not from the document whose default font
    // is replaced below, so going back and forth between sizes does not multiply the factors.
    const double factor = double(points) / kTextSizePoints[0];
    // A font set in pixels reports a point size of -1, and scaling that would give an invalid
    // font. Pixel sizes are whole numbers, hence the rounding.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qRound(font.pixelSize() * factor));
    m_browser->document()->setDefaultFont(font);
    m_browser->setHtml(scaledPointSizes(m_pageCache.value(section), points));
    m_browser->setProperty("sectionId", section);
    m_browser->setProperty("renderKey", key);
    // Loading the page put the view back at the top. A section not visited before starts at 0. The
    // memory holds a scroll bar value, not a place in the text, so after a size change the same
    // value can show different lines.
    m_browser->verticalScrollBar()->setValue(m_scrollMemory.value(section, 0));
}

void VornBodyReportWidget::updateHorizontalScrollBar()
{
    // Runs whenever the document's size changes. An excess of up to kScrollSlackPx still counts as
    // fitting; only a page wider than that gets its scroll bar as needed.
    const bool wider = m_browser->document()->size().width() > m_browser->viewport()->width() + kScrollSlackPx;
    m_browser->setHorizontalScrollBarPolicy(wider ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Decides for each row whether it is shown, moves the selection off a row that became hidden and
// then renders. Search and filter must both match.
void VornBodyReportWidget::refreshCategories()
{
    if (!m_categories)
        return;
    const QString search = m_search->text();
    const int filter = m_filter->currentIndex();
    for (int row = 0; row < m_categories->count(); ++row) {
        QListWidgetItem *item = m_categories->item(row);
        const int number = item->data(Qt::UserRole).toInt();
        // Hidden unless a branch below says otherwise, which covers rows numbered 0 and an
        // unexpected filter index.
        bool visible = false;
        if (number == -1) {
            // The overview is no topic, so any search text or any filter other than the first
            // hides it.
            visible = search.isEmpty() && filter == 0;
        } else if (number > 0) {
            // Bounds-checked: a model with fewer entries reads an empty one.
            const QJsonObject category = reportCategoryAt(m_model, number - 1);
            const QString haystack = item->text() + category.value(QStringLiteral("focus")).toString();
            // An empty search is contained in every text, so it matches all topics and leaves the
            // decision to the filter.
            const bool matches = haystack.contains(search, Qt::CaseInsensitive);
            switch (filter) {
            case 0: visible = matches; break;
            case 1: visible = matches && category.value(QStringLiteral("numeric_count")).toInt(0) > 0; break;
            // Missing details count only for topics that apply to this patient; one that does not
            // apply stays hidden even if its missing list has entries.
            case 2:
                visible = matches && category.value(QStringLiteral("applicable")).toBool(false)
                          && !category.value(QStringLiteral("missing")).toArray().isEmpty();
                break;
            case 3:
                // Compared with the model's exact status text, so the wording there and here has
                // to stay the same.
                visible =
                    matches && category.value(QStringLiteral("status")).toString() == QLatin1String("Context only");
                break;
            default: break;
            }
        }
        item->setHidden(!visible);
    }

    QListWidgetItem *current = m_categories->currentItem();
    if (!current || current->isHidden()) {
        // Stays at -1 when every row is hidden. Setting row -1 then clears the current item, which
        // renderCurrentTopic answers with "No matching topics".
        int firstVisible = -1;
        for (int row = 0; row < m_categories->count() && firstVisible < 0; ++row) {
            if (!m_categories->item(row)->isHidden())
                firstVisible = row;
        }
        // Without the blocker, the row change would render through its signal and the call below
        // would render again.
        const QSignalBlocker blocker(m_categories);
        m_categories->setCurrentRow(firstVisible);
    }
    // Needed even when the selection did not move: rows around it may have been hidden or shown,
    // which changes whether Previous and Next have somewhere to go.
    renderCurrentTopic();
}

// Moves by one visible row, with step as -1 or 1. From row 3 with rows 1 and 2 hidden, -1 lands on
// row 0. If it runs past either end, the selection stays where it is.
void VornBodyReportWidget::stepSelection(int step)
{
    if (!m_categories)
        return;
    int row = m_categories->currentRow() + step;
    while (row >= 0 && row < m_categories->count() && m_categories->item(row)->isHidden())
        row += step;
    if (row >= 0 && row < m_categories->count())
        m_categories->setCurrentRow(row);
}

// Returns the section to export: a topic number, -1 for the overview, 0 for the overview with all
// topics, or -2 when nothing is chosen. Callers must refuse anything below -1 before passing it
// on.
int VornBodyReportWidget::selectedExportSection() const
{
    if (!m_exportScope)
        return -2;
    const int scope = m_exportScope->currentData().toInt();
    if (scope != 1)
        return scope;
    // "Current view" follows the list, not the scope's own data: with topic 12 selected the result
    // is 12, with the overview it is -1, and after a search without matches it is -2.
    QListWidgetItem *current = m_categories->currentItem();
    return current ? current->data(Qt::UserRole).toInt() : -2;
}

void VornBodyReportWidget::savePatientReportPdf()
{
    const int section = selectedExportSection();
    if (section < -1) {
        m_context.showMessage(MessagePresenter::Kind::Information, QString::fromUtf8(kSelectReportTitle),
                              QString::fromUtf8(kSelectReportText), this);
        return;
    }
    const QString chosen = m_context.chooseSaveFileName(QString::fromUtf8("Save patient report"),
                                                        documentsFilePath(QString::fromUtf8(kSavePatientName)),
                                                        QString::fromUtf8(kPdfFilter), this);
    // An empty name means no file was chosen, so nothing is written and nothing is reported.
    if (chosen.isEmpty())
        return;
    QString error;
    // Only a failure is reported, with the text the export left in error.
    if (!exportReportPdf(m_scanRecord, withPdfSuffix(chosen), &error, section))
        m_context.showMessage(MessagePresenter::Kind::Warning, QString::fromUtf8("PDF export"), error, this);
}

void VornBodyReportWidget::printA4()
{
    const int section = selectedExportSection();
    if (section < -1) {
        // The same explanation as Save PDF: nothing printable is chosen.
        m_context.showMessage(MessagePresenter::Kind::Information, QString::fromUtf8(kSelectReportTitle),
                              QString::fromUtf8(kSelectReportText), this);
        return;
    }
    // One press, one print.
    if (printUnderWay(m_a4Print))
        return;
    // The dialog offers only the pages the document has.
    const int pageCount = reportDocumentPageCount(m_scanRecord, section);
    // Filled in by choosePrinter and used only when that returns true; otherwise the method ends
    // without a print.
    PrintChoice choice;
    if (!m_context.choosePrinter(tr("Print A4 report"), pageCount, &choice, this))
        return;
    // Like the receipt: the operator is told what the print system did with
    // the job, success or not, while this page is there to tell it.
    m_a4Print =
        printReportDocumentOnScreen(m_scanRecord, choice, section, this, this, [this](const ReceiptJobResult &job) {
            showReportPrintOutcome(m_context, job, this);
        });
}

// Shows the receipt text with a choice of paper and runs until the dialog is closed. The summary
// is composed once, so preview, PDF and print all use the same text; the paper width takes effect
// only on saving or printing.
void VornBodyReportWidget::showThermalReceiptDialog()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QString::fromUtf8("Thermal consultation summary"));
    dialog.resize(520, 650);
    auto *layout = new QVBoxLayout(&dialog);
    auto *paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("bodyReportReceiptPaper"));
    paper->addItem(QString::fromUtf8("58 mm receipt"), 58);
    paper->addItem(QString::fromUtf8("80 mm receipt"), 80);
    layout->addWidget(paper);
    const QString summary = buildConsultationSummaryText(m_scanRecord);
    auto *preview = new QTextBrowser(&dialog);
    preview->setObjectName(QStringLiteral("bodyReportReceiptPreview"));
    preview->setHtml(buildReceiptHtml(summary));
    layout->addWidget(preview, 1);
    auto *row = new QHBoxLayout;
    auto *save = new QPushButton(QString::fromUtf8("Save receipt PDF"), &dialog);
    save->setObjectName(QStringLiteral("bodyReportReceiptSave"));
    auto *print = new QPushButton(QString::fromUtf8("Print receipt"), &dialog);
    print->setObjectName(QStringLiteral("bodyReportReceiptPrint"));
    row->addWidget(save);
    row->addWidget(print);
    layout->addLayout(row);
    // The dialog is also the connection's context object, so the lambda's reference to this local
    // variable cannot be used after the dialog is destroyed.
    connect(save, &QPushButton::clicked, &dialog, [this, paper, summary, &dialog] {
        saveReceiptPdfFromDialog(paper->currentData().toInt(), summary, &dialog);
    });
    connect(print, &QPushButton::clicked, &dialog, [this, paper, summary, &dialog] {
        printReceiptFromDialog(paper->currentData().toInt(), summary, &dialog);
    });
    dialog.exec();
}

void VornBodyReportWidget::saveReceiptPdfFromDialog(int paper, const QString &summary, QWidget *dialog)
{
    const QString chosen = m_context.chooseSaveFileName(QString::fromUtf8("Save receipt PDF"),
                                                        documentsFilePath(QString::fromUtf8(kSaveReceiptName)),
                                                        QString::fromUtf8(kPdfFilter), dialog);
    if (chosen.isEmpty())
        return;
    const QString path = withPdfSuffix(chosen);
    // Any width other than 58 is treated as 80 mm; the paper box offers just these two.
    const ReceiptJobResult job = paper == 58 ? saveReceiptPdf58(summary, path) : saveReceiptPdf80(summary, path);
    if (!job.ok)
        m_context.showMessage(MessagePresenter::Kind::Warning, QString::fromUtf8("Receipt export"), job.message,
                              dialog);
}

// Reads the printers, lets the operator pick one and prints, returning before the listing has to
// be there. The dialog can close at any stage, so the steps after a wait test it again.
void VornBodyReportWidget::printReceiptFromDialog(int paper, const QString &summary, QWidget *dialog)
{
    // One press, one print: while the printers are read, chosen or the
    // receipt prints, a press is ignored.
    if (m_receiptPrinters || m_choosingReceiptPrinter || printUnderWay(m_receiptPrint))
        return;
    // The printers are read off the window's thread, with the wait shown
    // over the receipt dialog after a second.
    auto *read = new PrintSystemWait(this);
    // Set before the read starts, because the callback clears it. Set afterwards, a callback that
    // had already run would leave it in place and block later presses.
    m_receiptPrinters = read;
    showPrintSystemWait(read, dialog);
    // The receipt dialog is a local object of showThermalReceiptDialog and may be gone when the
    // listing arrives. The guarded pointer turns null then, where the plain one would dangle.
    const QPointer<QWidget> shownOver(dialog);
    readPrinterListing(read, systemPrinterDirectory(), [this, read, paper, summary, shownOver](
                                                           const PrinterListing &listing) {
        // Deletion is left to the event loop, since the reader may still be on the call stack
        // here. The member is cleared before any of the returns below, so every way out lets Print
        // receipt be pressed again.
        read->deleteLater();
        m_receiptPrinters = nullptr;
        // The operator closed the receipt dialog meanwhile: nothing to print.
        if (!shownOver)
            return;
        if (!listing.unreachable.isEmpty()) {
            // A print system that does not answer is not a printer missing.
            m_context.showMessage(MessagePresenter::Kind::Warning, QString::fromUtf8("Receipt printer"),
                                  QString::fromUtf8("The printer list could not be read.") + QLatin1Char('\n')
                                      + listing.unreachable,
                                  shownOver);
            return;
        }
        const QStringList printers = availablePrinterNames(listing);
        if (printers.isEmpty()) {
            m_context.showMessage(
                MessagePresenter::Kind::Information, QString::fromUtf8("Receipt printer"),
                QString::fromUtf8(
                    "No installed printer is available. Add your thermal printer through the operating system first."),
                shownOver);
            return;
        }
        // The configured receipt printer first when it is installed.
        const int configured = printers.indexOf(workstationSettings().defaultPrinterName.trimmed());
        // Covers the gap between the other two guards: the read is over and the print has not
        // begun, yet the operator may take any time to choose.
        m_choosingReceiptPrinter = true;
        const QPointer<VornBodyReportWidget> self(this);
        const QString printer =
            m_context.chooseItem(QString::fromUtf8("Select receipt printer"), QString::fromUtf8("Installed printer"),
                                 printers, configured >= 0 ? configured : 0, shownOver);
        // The page may have gone while the operator chose.
        if (!self)
            return;
        // Touches a member, so it must stay below the check that this widget still exists, and
        // above the next return, or a cancelled choice would block further receipts.
        m_choosingReceiptPrinter = false;
        if (printer.isEmpty() || !shownOver)
            return;
        // The print is the application's, told by this page: closing the
        // receipt dialog neither ends nor cancels a receipt that is printing.
        m_receiptPrint = printReceiptOnScreen(
            printer, summary, paper == 58 ? kNarrowPaperMm : kWidePaperMm, systemPrinterDirectory(), this, shownOver,
            [this, shownOver](const ReceiptJobResult &job) {
                // The outcome appears over the receipt dialog if that is still open, otherwise
                // over this page.
                showReceiptPrintOutcome(m_context, job, shownOver ? shownOver.data() : static_cast<QWidget *>(this));
            });
    });
}

// Follows a link in the report. One in the report's own scheme selects a topic, an https link is
// handed to the workstation to open, and any other scheme does nothing.
void VornBodyReportWidget::openAnchor(const QUrl &url)
{
    if (url.scheme() == QLatin1String(kVornScheme)) {
        bool ok = false;
        // The path must be a plain number from 1 to kTopicCount: "12" selects topic 12, while "0"
        // or "12a" is ignored.
        const int number = url.path(QUrl::FullyDecoded).toInt(&ok);
        if (!ok || number < 1 || number > kTopicCount || !m_categories)
            return;
        {
            // Unblocked, clearing the search and resetting the filter would each run
            // refreshCategories, which could move the selection and draw a page the reader did not
            // ask for.
            const QSignalBlocker searchBlocker(m_search);
            const QSignalBlocker filterBlocker(m_filter);
            m_search->clear();
            m_filter->setCurrentIndex(0);
        }
        // An empty search under "All 47 topics" shows every row; the row
        // change below renders the topic once.
        int target = -1;
        for (int row = 0; row < m_categories->count(); ++row) {
            QListWidgetItem *item = m_categories->item(row);
            item->setHidden(false);
            if (item->data(Qt::UserRole).toInt() == number)
                target = row;
        }
        // Setting the row that is already current emits no signal, so in that case, or when no row
        // has this number, the render is called directly. The unhidden rows can also have changed
        // what Previous and Next may do.
        if (target >= 0 && target != m_categories->currentRow())
            m_categories->setCurrentRow(target);
        else
            renderCurrentTopic();
        return;
    }
    if (url.scheme() == QLatin1String(kHttpsScheme))
        m_context.openExternally(url, QString::fromUtf8(kOpenFailedTitle), QString::fromUtf8(kOpenFailedText), this);
}

// Hides the navigation and switches to large text. Switching off returns to standard text,
// whatever size was chosen before. A changed index redraws the page through the combo box's
// signal.
void VornBodyReportWidget::setPatientView(bool on)
{
    if (!m_navigation)
        return;
    m_navigation->setVisible(!on);
    m_textSize->setCurrentIndex(on ? 1 : 0);
}

void VornBodyReportWidget::focusSearch()
{
    if (!m_search)
        return;
    // Must come first: unchecking patient view makes the navigation visible again, and a hidden
    // search box could not take the focus. If the box was already unchecked, nothing is emitted
    // and the text size stays.
    m_patientView->setChecked(false);
    m_search->setFocus(Qt::ShortcutFocusReason);
    // With the old search selected, typing replaces it.
    m_search->selectAll();
}
