/*
 * Shows the intake form as seven tabs, for a new client or for the active one, and turns what was
 * entered into a stored record. The tab builders register most inputs under record keys in shared
 * maps, and answers() reads the whole form into one value object that the save, its checks and the
 * unsaved-work question share. An edit fills the inputs from the stored record, the active client
 * and the intake summary before the comparison snapshot is taken. Saving checks first, then writes
 * the record, and only after that changes the active client, closes the dialog and sends
 * clientSaved.
 */
#include "workspace/ClientRecordDialog.h"

#include "platform/ShownClientText.h"
#include "storage/ClientIntakeConstants.h"
#include "storage/IntakeMeasureChecks.h"
#include "storage/WorkstationContext.h"
#include "storage/WorkstationSettings.h"
#include "workspace/ClientFieldLabels.h"
#include "workspace/IntakeConstants.h"
#include "workspace/WorkspaceContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace C = IntakeConstants;
namespace K = intake;

namespace {

// Shared by the two refusals of the save that point at a single wrong value, the measure check and
// the length check; tr() is applied where it is used.
constexpr char kMsgCheckIntakeTitle[] = "Check the intake";

// The tables below are fixed English texts, never translated: the choices and
// the conditions are stored as they are shown.

// Tab titles, in order.
constexpr const char *kTabTitles[] = {
    "Client", "Recorded measures", "Lifestyle", "Screening", "Personalize", "Concerns", "Reported background",
};

// Choice items; the first, empty item means "not answered".
constexpr const char *kPulseItems[] = {"", "Normal", "Fast", "Slow"};
constexpr const char *kTemperatureItems[] = {"", "Normal", "Fever", "Low"};
constexpr const char *kDietItems[] = {"",           "Balanced",  "High-fat", "High-carb",
                                      "Vegetarian", "Fast Food", "Keto",     "Other"};
constexpr const char *kSleepItems[] = {"", "Poor", "Average", "Good", "Excellent"};
constexpr const char *kStressItems[] = {"", "Low", "Moderate", "High"};
constexpr const char *kActivityItems[] = {"", "Sedentary", "Light", "Active", "Very Active"};
constexpr const char *kSmokingItems[] = {"", "No", "Occasionally", "Yes"};
constexpr const char *kAlcoholItems[] = {"", "No", "Rarely", "Occasionally", "Frequently"};
// The ranges hold an en dash, which is why addChoice() reads the items as UTF-8. The shown text is
// also the stored value: once an item is reworded, a record with the former text no longer
// matches, and selectOrAddComboValue() adds that text to the list as an extra entry.
constexpr const char *kHydrationItems[] = {
    "", "Under 4 glasses", "4–6 glasses", "7–8 glasses", "More than 8 glasses", "Varies"};
constexpr const char *kMealsItems[] = {"",      "Irregular", "1–2 meals", "3 regular meals", "Frequent small meals",
                                       "Varies"};
constexpr const char *kCaffeineItems[] = {"", "No", "Rarely", "1–2 daily", "3+ daily"};
constexpr const char *kWorkItems[] = {"", "Daytime", "Shift work", "Night work", "Variable", "Not working"};
constexpr const char *kConcernDurationItems[] = {"",           "Under 1 week",  "1–4 weeks",
                                                 "1–3 months", "Over 3 months", "Varies"};
constexpr const char *kReadinessItems[] = {"", "Ready to begin", "Considering changes", "Just exploring",
                                           "Not ready yet"};
constexpr const char *kFocusItems[] = {"",       "Food",      "Movement",      "Sleep",
                                       "Stress", "Hydration", "Daily routine", "Let us decide together"};
constexpr const char *kFollowupItems[] = {"", "Review in 1 week", "Review in 2 weeks", "Review in 1 month",
                                          "Client will choose later"};
// The empty item and "Prefer not to say" are different answers: the first is stored as an empty
// text, the second as its words.
constexpr const char *kPregnancyItems[] = {"",         "Not applicable", "Not pregnant",
                                           "Pregnant", "Breastfeeding",  "Prefer not to say"};

// Reported background: group headings with their condition boxes.
struct ConditionGroup
{
    // Only a caption on the page; the heading does not go into the answers.
    const char *heading;
    // The text of each box is also its stored value: answers() collects it and refill() looks for
    // it in the summary. A label that is part of another one would be ticked together with it.
    const char *labels[3];
    // Number of labels in use, which has to leave out a nullptr entry. "Blood & Circulation" has
    // two, so its count is 2; with 3, buildBackgroundTab() would add a box without text, and
    // refill() would tick it for every non-empty summary, since each text contains the empty one.
    int count;
};
constexpr ConditionGroup kConditionGroups[] = {
    {"Cardiovascular & Circulatory",
     {"High Blood Pressure (Hypertension)", "Heart Disease / Palpitations", "High Cholesterol / Triglycerides"},
     3},
    {"Metabolic & Blood Sugar", {"Diabetes or Pre-Diabetes", "Insulin Resistance", "Obesity or Metabolic Syndrome"}, 3},
    {"Hormonal & Reproductive",
     {"Polycystic Ovary Syndrome (PCOS)", "Thyroid Imbalance (Hypo/Hyper)", "Irregular Menstrual Cycle"},
     3},
    {"Neurological & Mental Health",
     {"Anxiety or Panic Attacks", "Depression / Low Mood", "Chronic Brain Fog / Poor Focus"},
     3},
    {"Immune & Inflammatory",
     {"Autoimmune Conditions (e.g. Lupus, RA)", "Chronic Fatigue / Low Immunity", "Frequent Allergies or Asthma"},
     3},
    {"Blood & Circulation", {"Anemia or Low Iron", "Cold Hands/Feet or Poor Circulation", nullptr}, 2},
    {"Digestive & Detoxification",
     {"IBS, Gas or Bloating", "Chronic Constipation", "Liver Stress / Elevated Enzymes"},
     3},
};

// CDC/ADA Prediabetes Risk Test weight chart (pounds), one row per inch of
// height: height, 1-point, 2-point and 3-point ranges.
struct WeightChartRow
{
    // Feet and inches as shown, such as 5'10; the text is not parsed.
    const char *height;
    // The ranges are display text too. The code does not work out the points from them: the
    // operator reads the row and picks the category on the Screening tab.
    const char *onePoint;
    const char *twoPoints;
    const char *threePoints;
};
// Example: 165 cm is 64.96 inches, about 5'5, and 75 kg is 165.3 pounds, which falls in 150–179
// and gives 1 point. The ranges of a row join without a gap, as 150–179, 180–239 and 240+ do, so
// each whole pound from the first range up has exactly one category.
constexpr WeightChartRow kWeightChartRows[] = {
    {"4'10", "119–142", "143–190", "191+"}, {"4'11", "124–147", "148–197", "198+"},
    {"5'0", "128–152", "153–203", "204+"},  {"5'1", "132–157", "158–210", "211+"},
    {"5'2", "136–163", "164–217", "218+"},  {"5'3", "141–168", "169–224", "225+"},
    {"5'4", "145–173", "174–231", "232+"},  {"5'5", "150–179", "180–239", "240+"},
    {"5'6", "155–185", "186–246", "247+"},  {"5'7", "159–190", "191–254", "255+"},
    {"5'8", "164–196", "197–261", "262+"},  {"5'9", "169–202", "203–269", "270+"},
    {"5'10", "174–208", "209–277", "278+"}, {"5'11", "179–214", "215–285", "286+"},
    {"6'0", "184–220", "221–293", "294+"},  {"6'1", "189–226", "227–301", "302+"},
    {"6'2", "194–232", "233–310", "311+"},  {"6'3", "200–239", "240–318", "319+"},
    {"6'4", "205–245", "246–327", "328+"},
};

// Qt matches style sheet rules on dynamic properties when a widget is polished, so a changed
// property shows only after unpolish and polish. Call this after each change of the invalid mark
// on a field that is already shown.
void repolish(QWidget *widget)
{
    QStyle *style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

// The role picks the style sheet rule. It is set before the label is first polished, so no
// repolish() is needed. The label has no parent until a layout takes it.
QLabel *roleLabel(const QString &text, const char *role)
{
    auto *label = new QLabel(text);
    label->setProperty(C::kPropertyRole, QString::fromLatin1(role));
    return label;
}

// Passing the page to the constructor installs the form as that page's layout, so the page owns it
// and the widgets of rows added later become the page's children.
QFormLayout *makeForm(QWidget *page, int left, int top, int right, int bottom)
{
    auto *form = new QFormLayout(page);
    form->setContentsMargins(left, top, right, bottom);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(7);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

// Decimal input with one decimal, read the same on every workstation: the
// record stores the text and its readers convert it with a dot.
QDoubleValidator *decimalValidator(double bottom, double top, QObject *parent)
{
    // One decimal and a dot: 172.5 is accepted, 172,5 and 172.55 are not. The validator only
    // steers typing. A height of 20 is below the range of 30 to 250 but may be the start of 200,
    // so it can stand in the field until the save checks the value.
    auto *validator = new QDoubleValidator(bottom, top, 1, parent);
    validator->setNotation(QDoubleValidator::StandardNotation);
    QLocale locale = QLocale::c();
    // Without this option the C locale takes a comma as a group separator, so 1,000 could be typed
    // and would be stored with its comma.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    validator->setLocale(locale);
    return validator;
}

// Whole-number partner of decimalValidator() with the same locale: for the weekly minutes 10080 is
// accepted and 10,080 is not.
QIntValidator *wholeValidator(int bottom, int top, QObject *parent)
{
    auto *validator = new QIntValidator(bottom, top, parent);
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    validator->setLocale(locale);
    return validator;
}

// A text area of the intake: Tab and Shift+Tab move to the next or previous
// field like every other field, so the key the operator moves with never
// types into the client's words (a tab the text needs can still be pasted).
QPlainTextEdit *answerArea(const QString &placeholder)
{
    auto *area = new QPlainTextEdit;
    area->setPlaceholderText(placeholder);
    area->setTabChangesFocus(true);
    return area;
}

// A scroll area without a frame whose content follows its width.
QWidget *scrollPage(QWidget *content, int margins)
{
    // The scroll area takes ownership of the content in setWidget(). The returned page has no
    // parent yet; addTab() takes it over.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(margins, margins, margins, margins);
    layout->setSpacing(4);
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    // Without this the content would keep its own size and the fields would not widen with the
    // dialog.
    scroll->setWidgetResizable(true);
    // Tab goes from field to field; the area itself would take the focus
    // without showing it. It still scrolls the focused field into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    layout->addWidget(scroll);
    return page;
}

// The style sheet draws the selected tab's caption in a heavier weight than
// the one its size is measured in, which cuts the caption off at both ends;
// every tab is given room for the heavier caption.
class IntakeTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    // Adds the difference between the two caption widths to the normal hint. A caption 60 pixels
    // wide in the bar's own font and 66 in the extra-bold one makes its tab 6 pixels wider; a
    // heavy font that is not wider changes nothing.
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        QFont heavy = font();
        heavy.setWeight(QFont::ExtraBold);
        const QString text = tabText(index);
        const int extra = QFontMetrics(heavy).horizontalAdvance(text) - fontMetrics().horizontalAdvance(text);
        if (extra > 0)
            size.rwidth() += extra;
        return size;
    }
};

class IntakeTabWidget : public QTabWidget
{
public:
    explicit IntakeTabWidget(QWidget *parent)
        : QTabWidget(parent)
    {
        auto *bar = new IntakeTabBar(this);
        // On a narrow screen the seven tabs do not fit side by side; arrows
        // keep the last ones reachable instead of cutting them off.
        bar->setUsesScrollButtons(true);
        // The arrows are for the mouse: the keyboard moves between the tabs
        // with the arrow keys, so Tab does not stop on them.
        const QList<QToolButton *> arrows = bar->findChildren<QToolButton *>();
        // QTabBar creates its scroll arrows as child tool buttons together with the bar, so they
        // can be found here before a single tab exists.
        for (QToolButton *arrow : arrows)
            arrow->setFocusPolicy(Qt::NoFocus);
        // Has to come before the first addTab(): Qt does not support exchanging the bar once the
        // widget has tabs.
        setTabBar(bar);
    }
};

// The first control of a page that Tab stops on, in the order Tab takes.
QWidget *firstFieldOf(QWidget *page)
{
    // A null page, as currentWidget() gives for a widget without tabs, has no first field.
    if (!page)
        return nullptr;
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // the page. Controls of other pages and the footer are stepped over by the ancestor test.
    for (QWidget *next = page->nextInFocusChain(); next && next != page; next = next->nextInFocusChain()) {
        // isVisibleTo() asks only about hiding inside the page, so it also works while the page
        // itself is not on screen. The focus policy has to include TabFocus, which leaves out
        // click-only controls and the scroll area of scrollPage().
        if (page->isAncestorOf(next) && next->isEnabled() && next->isVisibleTo(page)
            && (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return next;
    }
    return nullptr;
}

} // namespace

// An empty value leaves the box as it is, which right after addChoice() is the "not answered"
// item. Otherwise case and blanks at the ends are ignored: " fast " picks "Fast". A stored value
// the list does not have is added and selected, so opening a record and saving it again does not
// lose that answer. A null box is ignored.
void selectOrAddComboValue(QComboBox *box, const QString &text)
{
    const QString wanted = text.trimmed();
    if (!box || wanted.isEmpty())
        return;
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            box->setCurrentIndex(i);
            return;
        }
    }
    box->addItem(text);
    box->setCurrentIndex(box->count() - 1);
}

// ---- Construction -------------------------------------------------------------------------

ClientRecordDialog::ClientRecordDialog(Mode mode, ActiveClient *active, WorkstationContext *context, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
    , m_activeClient(active)
    , m_ownContext(context ? nullptr : new WorkspaceContext(nullptr, {}))
    , m_context(context ? context : m_ownContext.get())
{
    // The steps of the constructor depend on their order: the tab builders fill m_required and the
    // input maps, the connections look their widgets up there, refill() sets the stored values,
    // and only then is the starting snapshot taken. Without a context from the caller the dialog
    // makes and owns one, so m_context can be used without a null check.
    const bool edit = mode == Mode::Edit;
    setObjectName(QString::fromLatin1(C::kDialogObjectName));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(edit ? tr("Edit client record") : tr("New wellness consultation"));
    setMinimumSize(C::kDialogMinimumWidth, C::kDialogMinimumHeight);
    setSizeGripEnabled(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 11, 14, 11);
    outer->setSpacing(6);

    // Header.
    auto *header = new QHBoxLayout();
    auto *titles = new QVBoxLayout();
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    titles->addWidget(roleLabel(edit ? tr("CLIENT RECORD UPDATE") : tr("CLIENT WELLNESS INTAKE"), "eyebrow"));
    titles->addWidget(roleLabel(edit ? tr("Edit client details") : tr("Start a wellness consultation"), "title"));
    QLabel *subtitle = roleLabel(
        edit ? tr("Review the saved information and update only what has changed.")
             : tr("Enter essential client details first. Optional wellness context can be added in the tabs."),
        "subtitle");
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    header->addWidget(
        roleLabel(edit ? tr("EDITING ACTIVE RECORD") : tr("NEW RECORD"), edit ? "statusInfo" : "statusSuccess"), 0,
        Qt::AlignTop);
    outer->addLayout(header);

    // Used only for missing required fields; the other refusals of the save are shown as messages
    // through tell().
    m_errorLabel = roleLabel(QString(), "statusError");
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    outer->addWidget(m_errorLabel);

    m_tabWidget = new IntakeTabWidget(this);
    m_tabWidget->setDocumentMode(true);
    // The builders run in the order written, as the elements of a braced list do. Each page takes
    // the title at its own position, so this list, kTabTitles and C::kClientTabIndex have to
    // change together; a page more than there are titles would read past the table.
    QWidget *pages[] = {buildClientTab(),      buildMeasuresTab(), buildLifestyleTab(), buildScreeningTab(),
                        buildPersonalizeTab(), buildConcernsTab(), buildBackgroundTab()};
    for (int i = 0; i < int(std::size(pages)); ++i)
        m_tabWidget->addTab(pages[i], QString::fromUtf8(kTabTitles[i]));
    outer->addWidget(m_tabWidget, 1);

    // Footer.
    auto *footer = new QHBoxLayout();
    footer->addWidget(roleLabel(tr("* Required to begin a client wellness session"), "subtitle"));
    footer->addStretch(1);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setProperty(C::kPropertyVariant, QStringLiteral("secondary"));
    m_cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // A focused auto-default button takes over the Enter key. With it off, Enter stays with the
    // confirm button even while Cancel has the focus.
    m_cancelButton->setAutoDefault(false);
    m_confirmButton = new QPushButton(edit ? tr("Save changes") : tr("Start session"), this);
    m_confirmButton->setProperty(C::kPropertyVariant, QStringLiteral("success"));
    m_confirmButton->setIcon(loadScaledIcon(QString::fromUtf8(C::kConfirmIconPath), C::kConfirmIconSize));
    m_confirmButton->setMinimumWidth(C::kConfirmMinimumWidth);
    m_confirmButton->setDefault(true);
    footer->addWidget(m_cancelButton);
    footer->addWidget(m_confirmButton);
    outer->addLayout(footer);

    // Ctrl+Tab and Ctrl+Shift+Tab (or Ctrl+PageDown and Ctrl+PageUp) turn
    // the page wherever the focus is: a choice box would otherwise take them
    // as a search and keep the page, and a text area as typing.
    const std::pair<QKeySequence, int> pageKeys[] = {
        {QKeySequence(QKeySequence::NextChild), 1},      {QKeySequence(Qt::CTRL + Qt::Key_PageDown), 1},
        {QKeySequence(QKeySequence::PreviousChild), -1}, {QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL + Qt::Key_PageUp), -1},
    };
    for (const auto &[keys, step] : pageKeys) {
        auto *shortcut = new QShortcut(keys, this);
        // step is captured with an initializer because a C++17 lambda cannot capture a structured
        // binding by its name alone.
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            const int count = m_tabWidget->count();
            // Adding count keeps the sum from going negative before the modulo: with seven tabs,
            // back from 0 gives (0 - 1 + 7) % 7 = 6, and forward from 6 gives 14 % 7 = 0.
            m_tabWidget->setCurrentIndex((m_tabWidget->currentIndex() + step + count) % count);
            // The keys that follow are typing meant for the new page: the
            // focus goes to its first field, wherever it was before (on
            // Cancel, a blank would otherwise press it and drop the intake).
            if (QWidget *first = firstFieldOf(m_tabWidget->currentWidget()))
                first->setFocus(Qt::TabFocusReason);
        });
    }

    // Connections.
    connect(m_confirmButton, &QPushButton::clicked, this, &ClientRecordDialog::saveClientIntake);
    // Cancel is the operator's own choice to drop the intake: it is not
    // asked again.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    // Typing something visible removes the field's own invalid mark and the shared error line at
    // once; the other required fields keep their marks until they are filled too. A text of only
    // blanks changes nothing, matching the test the save makes.
    for (QLineEdit *field : qAsConst(m_required)) {
        connect(field, &QLineEdit::textChanged, this, [this, field](const QString &text) {
            if (clientValueShowsNothing(text))
                return;
            field->setProperty(C::kPropertyInvalid, false);
            repolish(field);
            m_errorLabel->hide();
        });
    }
    // The points are read off the chart for one height and weight, so a change to either puts the
    // category back to "Not selected" at index 0. The box is the receiver of the connection, which
    // therefore ends when the box is destroyed.
    QComboBox *weightPoints = m_screening.value(QString::fromUtf8(K::kKeyScreenWeightPoints));
    for (const char *measure : {K::kKeyHeight, K::kKeyWeight}) {
        connect(m_lineEdits.value(QString::fromUtf8(measure)), &QLineEdit::textChanged, weightPoints,
                [weightPoints] { weightPoints->setCurrentIndex(0); });
    }

    if (edit)
        refill();
    // Taken after refill(), so stored answers do not count as typed work: an edit that is closed
    // untouched asks nothing. For a new record the snapshot holds the empty fields and the preset
    // sex.
    m_opened = answers();
    // A name typed as soon as the intake opens lands in its field.
    m_required.first()->setFocus(Qt::OtherFocusReason);
}

// Registering the field under its record key is what makes it part of the answers, since answers()
// reads the whole map. The key has to be unique across m_lineEdits, m_choices and m_screening,
// because all three end up in one set of values. An edit brings the value back only if refill()
// handles the key too, by name or through the summary labels.
QLineEdit *ClientRecordDialog::addLineEdit(const char *fieldKey, const QString &placeholder)
{
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(placeholder);
    m_lineEdits.insert(QString::fromUtf8(fieldKey), edit);
    return edit;
}

// The items have to begin with the empty one, since index 0 is selected as "not answered". Unlike
// the screening boxes these carry no item data, so answers() takes the text itself.
QComboBox *ClientRecordDialog::addChoice(const char *fieldKey, const char *const *items, int count)
{
    auto *box = new QComboBox;
    for (int i = 0; i < count; ++i)
        box->addItem(QString::fromUtf8(items[i]));
    box->setCurrentIndex(0);
    m_choices.insert(QString::fromUtf8(fieldKey), box);
    return box;
}

// Takes the count from the table, so a table can grow without a second number to keep in step. It
// works only on a real array; a pointer does not compile.
#define CHOICE(fieldKey, items) addChoice(fieldKey, items, int(std::size(items)))

QWidget *ClientRecordDialog::buildClientTab()
{
    auto *page = new QWidget;
    QFormLayout *form = makeForm(page, 12, 11, 12, 11);

    QLineEdit *name = addLineEdit(K::kKeyName, tr("Client's complete name"));
    QLineEdit *age = addLineEdit(K::kKeyAge, tr("1–120"));
    age->setValidator(wholeValidator(1, 120, age));
    QLineEdit *height = addLineEdit(K::kKeyHeight, tr("Height in centimetres"));
    height->setValidator(decimalValidator(30, 250, height));
    QLineEdit *weight = addLineEdit(K::kKeyWeight, tr("Weight in kilograms"));
    weight->setValidator(decimalValidator(1, 500, weight));
    // Keep this order: refill() pairs the list by position with the active client's name, age,
    // height and weight, and the constructor gives the first entry the focus.
    m_required = {name, age, height, weight};
    // Gives the property a defined value from the start, so a style rule for false can match
    // before the first save as well.
    for (QLineEdit *field : qAsConst(m_required))
        field->setProperty(C::kPropertyInvalid, false);

    form->addRow(tr("Full name *"), name);
    form->addRow(tr("Age *"), age);
    form->addRow(tr("Height (cm) *"), height);
    form->addRow(tr("Weight (kg) *"), weight);

    auto *sexRow = new QWidget;
    auto *sexLayout = new QHBoxLayout(sexRow);
    sexLayout->setContentsMargins(0, 0, 0, 0);
    sexLayout->setSpacing(12);
    m_maleButton = new QRadioButton(QString::fromUtf8("Male"), sexRow);
    m_femaleButton = new QRadioButton(QString::fromUtf8("Female"), sexRow);
    for (QRadioButton *choice : {m_maleButton, m_femaleButton}) {
        choice->setProperty(C::kPropertyDialogChoice, true);
        sexLayout->addWidget(choice);
    }
    sexLayout->addStretch(1);
    // Both buttons share the parent sexRow, so Qt lets only one of them be checked. With one
    // preset there is a choice from the start, and answers() needs to read only the Male button.
    m_maleButton->setChecked(true);
    form->addRow(QString::fromUtf8("Sex"), sexRow);
    return page;
}

// None of these fields is in m_required, so they may stay empty. Blood pressure is free text,
// because "120/80" is not a single number the validators here could take.
QWidget *ClientRecordDialog::buildMeasuresTab()
{
    auto *page = new QWidget;
    QFormLayout *form = makeForm(page, 12, 11, 12, 11);
    form->addRow(QString::fromUtf8("Blood Pressure (mmHg):"), addLineEdit(K::kKeyBloodPressure, tr("Example: 120/80")));
    QLineEdit *sugar = addLineEdit(K::kKeyBloodSugar, tr("Optional"));
    sugar->setValidator(decimalValidator(0, 1000, sugar));
    form->addRow(QString::fromUtf8("Blood Sugar (mg/dL):"), sugar);
    form->addRow(QString::fromUtf8("Pulse Rate:"), CHOICE(K::kKeyPulse, kPulseItems));
    form->addRow(QString::fromUtf8("Body Temperature:"), CHOICE(K::kKeyTemperature, kTemperatureItems));
    QLineEdit *oxygen = addLineEdit(K::kKeyOxygen, tr("Example: 98"));
    oxygen->setValidator(decimalValidator(0, 100, oxygen));
    form->addRow(QString::fromUtf8("Oxygen Saturation (SpO2):"), oxygen);
    QLineEdit *waist = addLineEdit(K::kKeyWaist, tr("Optional measured waist in centimetres"));
    waist->setValidator(decimalValidator(30, 250, waist));
    form->addRow(tr("Waist circumference (cm)"), waist);
    return page;
}

QWidget *ClientRecordDialog::buildLifestyleTab()
{
    auto *page = new QWidget;
    QFormLayout *form = makeForm(page, 12, 11, 12, 11);
    form->addRow(QString::fromUtf8("Diet Type:"), CHOICE(K::kKeyDiet, kDietItems));
    form->addRow(QString::fromUtf8("Sleep Quality:"), CHOICE(K::kKeySleep, kSleepItems));
    form->addRow(QString::fromUtf8("Stress Level:"), CHOICE(K::kKeyStress, kStressItems));
    form->addRow(QString::fromUtf8("Physical Activity:"), CHOICE(K::kKeyActivity, kActivityItems));
    form->addRow(QString::fromUtf8("Smoking:"), CHOICE(K::kKeySmoking, kSmokingItems));
    form->addRow(QString::fromUtf8("Alcohol Use:"), CHOICE(K::kKeyAlcohol, kAlcoholItems));
    QLineEdit *minutes = addLineEdit(K::kKeyActivityMinutes, tr("Moderate-intensity minutes/week; blank if unknown"));
    // The top is the number of minutes in a week: 7 × 24 × 60 = 10080. An empty field stays apart
    // from 0, as unknown from none.
    minutes->setValidator(wholeValidator(0, 10080, minutes));
    form->addRow(tr("Weekly moderate activity (min)"), minutes);
    return page;
}

QWidget *ClientRecordDialog::buildScreeningTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);

    // The answer is held in the item data, apart from the translated caption: answers() stores the
    // data and refill() searches it, so the interface language does not change the record. "Not
    // answered" carries an empty value.
    const auto question = [this, form](const char *screeningKey, const QString &label) {
        auto *box = new QComboBox;
        box->addItem(tr("Not answered"), QString());
        box->addItem(tr("Yes"), QString::fromUtf8(C::kScreeningYes));
        box->addItem(tr("No"), QString::fromUtf8(C::kScreeningNo));
        m_screening.insert(QString::fromUtf8(screeningKey), box);
        form->addRow(label, box);
    };
    question(K::kKeyScreenKnownDiabetes, tr("Already diagnosed with diabetes?"));
    question(K::kKeyScreenFamilyDiabetes, tr("Parent or sibling with diabetes?"));
    question(K::kKeyScreenHypertension, tr("Ever diagnosed with high blood pressure?"));
    question(K::kKeyScreenActive, tr("Physically active? (CDC screening question)"));
    question(K::kKeyScreenGestational, tr("Ever diagnosed with gestational diabetes?"));

    auto *points = new QComboBox;
    points->addItem(tr("Not selected"), QString());
    // The upper bound is included. Zero points is a real answer with the data "0", unlike "Not
    // selected", whose data is empty.
    for (int n = 0; n <= C::kWeightPointsMax; ++n)
        points->addItem(QString::number(n) + tr(" points"), QString::number(n));
    m_screening.insert(QString::fromUtf8(K::kKeyScreenWeightPoints), points);
    form->addRow(tr("CDC weight chart category"), points);

    m_weightChartButton = new QPushButton(tr("View offline CDC weight chart"));
    m_weightChartButton->setAutoDefault(false);
    // A reference, not a step forward: it stays quieter than the confirm button.
    m_weightChartButton->setProperty(C::kPropertyVariant, QStringLiteral("secondary"));
    connect(m_weightChartButton, &QPushButton::clicked, this, &ClientRecordDialog::showWeightChart);
    form->addRow(m_weightChartButton);
    return page;
}

QWidget *ClientRecordDialog::buildPersonalizeTab()
{
    // The form is built on an inner widget that scrollPage() wraps, so its many rows stay
    // reachable when the tab is lower than they need.
    auto *content = new QWidget;
    QFormLayout *form = makeForm(content, 12, 9, 12, 9);
    form->addRow(tr("Usual hydration"), CHOICE(K::kKeyHydration, kHydrationItems));
    form->addRow(tr("Usual meal schedule"), CHOICE(K::kKeyMeals, kMealsItems));
    QLineEdit *sleepHours = addLineEdit(K::kKeySleepHours, tr("Average hours per night"));
    sleepHours->setValidator(decimalValidator(0, 24, sleepHours));
    form->addRow(tr("Usual sleep hours"), sleepHours);
    form->addRow(tr("Caffeine use"), CHOICE(K::kKeyCaffeine, kCaffeineItems));
    form->addRow(tr("Work schedule"), CHOICE(K::kKeyWorkPattern, kWorkItems));
    form->addRow(tr("Concern duration"), CHOICE(K::kKeyConcernDuration, kConcernDurationItems));
    form->addRow(tr("Readiness for change"), CHOICE(K::kKeyReadiness, kReadinessItems));
    form->addRow(tr("Preferred starting focus"), CHOICE(K::kKeyPreferredFocus, kFocusItems));
    form->addRow(tr("Food preferences / limits"),
                 addLineEdit(K::kKeyFoodPreferences, tr("Foods preferred, avoided, unavailable, or restricted")));
    form->addRow(
        tr("Movement comfort / limits"),
        addLineEdit(K::kKeyMovementContext, tr("Comfortable activities, mobility limits, or 'None reported'")));
    form->addRow(
        tr("Daily barriers"),
        addLineEdit(K::kKeyDailyBarriers, tr("Time, schedule, budget, access, motivation, or 'None reported'")));
    form->addRow(tr("Follow-up preference"), CHOICE(K::kKeyFollowup, kFollowupItems));
    form->addRow(tr("Current medicines"), addLineEdit(K::kKeyMedications, tr("Names or 'None reported'")));
    form->addRow(tr("Current supplements"), addLineEdit(K::kKeySupplements, tr("Names or 'None reported'")));
    form->addRow(tr("Allergies / sensitivities"),
                 addLineEdit(K::kKeyAllergies, tr("Ingredients, foods, sensitivities, or 'None reported'")));
    form->addRow(tr("Pregnancy / breastfeeding"), CHOICE(K::kKeyPregnancy, kPregnancyItems));
    // Not in m_lineEdits: notes, goal and concerns are text areas held in members of their own, so
    // answers(), refill() and freeTextWidget() each have to name them.
    m_notesEdit = answerArea(tr("Schedule, preferences, barriers, or other context that can personalize the plan."));
    m_notesEdit->setMaximumHeight(72);
    form->addRow(tr("Other useful context"), m_notesEdit);
    return scrollPage(content, 4);
}

QWidget *ClientRecordDialog::buildConcernsTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 11, 12, 11);
    layout->setSpacing(6);
    layout->addWidget(roleLabel(QString::fromUtf8("Primary Wellness Goal:"), "sectionTitle"));
    m_goalEdit =
        answerArea(tr("Example: improve sleep routine, daily energy, hydration habits, or stress management."));
    m_goalEdit->setMinimumHeight(75);
    layout->addWidget(m_goalEdit);
    layout->addWidget(
        roleLabel(QString::fromUtf8("Client's Wellness Concerns or Current Experiences:"), "sectionTitle"));
    // Goal and concerns leave the form as members of the answers and not under a key in the
    // values, so hasTypedWork() compares them separately.
    m_concernsEdit = answerArea(tr("Describe the client's wellness concerns, duration, and relevant "
                                   "context. Urgent concerns require licensed care."));
    m_concernsEdit->setMinimumHeight(105);
    layout->addWidget(m_concernsEdit);
    return page;
}

QWidget *ClientRecordDialog::buildBackgroundTab()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(3);
    for (const ConditionGroup &group : kConditionGroups) {
        layout->addWidget(makeDialogStepLabel(QString::fromUtf8(group.heading)));
        for (int i = 0; i < group.count; ++i) {
            auto *box = new QCheckBox(QString::fromUtf8(group.labels[i]));
            box->setProperty(C::kPropertyPatientCondition, true);
            layout->addWidget(box);
            // Boxes are kept in table order and answers() collects the ticked ones in that order,
            // so hasTypedWork() can compare two condition lists directly.
            m_conditions.append(box);
        }
    }
    layout->addStretch(1);
    return scrollPage(content, 8);
}

#undef CHOICE

// ---- Edit-mode refill --------------------------------------------------------------------

void ClientRecordDialog::refill()
{
    // Only the active client's own stored answers are brought back; a record
    // left by another client is not shown under this one.
    const QJsonObject record = loadClientIntakeRecordFor(m_activeClient ? m_activeClient->name : QString());
    // A key the record does not have, or one that holds no string, reads as an empty text, so the
    // steps below also work on an empty record.
    const auto text = [&record](const char *name) { return record.value(QString::fromUtf8(name)).toString(); };

    m_lineEdits.value(QString::fromUtf8(K::kKeyWaist))->setText(text(K::kKeyWaist));
    m_lineEdits.value(QString::fromUtf8(K::kKeyActivityMinutes))->setText(text(K::kKeyActivityMinutes));

    if (m_activeClient) {
        // Same order as m_required. An empty value is skipped and leaves its field as it was
        // built.
        const QString values[] = {m_activeClient->name, m_activeClient->age, m_activeClient->height,
                                  m_activeClient->weight};
        for (int i = 0; i < m_required.size(); ++i) {
            if (!values[i].isEmpty())
                m_required.at(i)->setText(values[i]);
        }
        // "Female" in upper or lower case picks Female; any other text, an empty one included,
        // picks Male.
        const bool female = m_activeClient->sex.toLower() == QLatin1String("female");
        (female ? m_femaleButton : m_maleButton)->setChecked(true);
    }
    // Concern and goal are not taken from ActiveClient or from the record but from functions
    // without a client argument, so they are read even when m_activeClient is null.
    if (!activeClientConcern().isEmpty())
        m_concernsEdit->setPlainText(activeClientConcern());
    if (!activeClientGoal().isEmpty())
        m_goalEdit->setPlainText(activeClientGoal());

    // After the height and weight, whose change resets the weight category.
    for (const char *screeningKey : K::kScreeningKeys) {
        // The stored value is searched in the item data. An empty value finds the unanswered item
        // at index 0, and a value without a match falls back to it.
        QComboBox *box = m_screening.value(QString::fromUtf8(screeningKey));
        const QString stored = text(screeningKey);
        int index = 0;
        for (int i = 0; i < box->count(); ++i) {
            if (box->itemData(i).toString() == stored) {
                index = i;
                break;
            }
        }
        box->setCurrentIndex(index);
    }

    // These boxes hold the shown text as their value, so they are matched by text and not by item
    // data like the screening boxes.
    for (const char *choiceKey : {K::kKeyHydration, K::kKeyMeals, K::kKeyCaffeine, K::kKeyWorkPattern, K::kKeyPregnancy,
                                  K::kKeyConcernDuration, K::kKeyReadiness, K::kKeyPreferredFocus, K::kKeyFollowup})
        selectOrAddComboValue(m_choices.value(QString::fromUtf8(choiceKey)), text(choiceKey));
    for (const char *lineKey : {K::kKeySleepHours, K::kKeyMedications, K::kKeySupplements, K::kKeyAllergies,
                                K::kKeyFoodPreferences, K::kKeyMovementContext, K::kKeyDailyBarriers})
        m_lineEdits.value(QString::fromUtf8(lineKey))->setText(text(lineKey));
    m_notesEdit->setPlainText(text(K::kKeyNotes));

    // Further answers come back from the summary text, which is read line by line as a label, a
    // colon and a value.
    const QString summary = activeClientIntakeSummary();
    if (!summary.isEmpty()) {
        const QStringList lines = summary.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            for (const K::SummaryLine &label : K::kSummaryRefillLabels) {
                if (!line.contains(QLatin1String(label.label)))
                    continue;
                // Cuts at the first colon only, so a value may hold colons itself: "Label: a: b"
                // gives "a: b". Without a colon indexOf() returns -1 and the whole line is the
                // value.
                const QString value = line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed();
                // The key is tried as a text field first and as a choice box second. For a key
                // with neither, the lookup gives a null box, which selectOrAddComboValue()
                // ignores.
                if (QLineEdit *edit = m_lineEdits.value(QString::fromUtf8(label.key)))
                    edit->setText(value);
                else
                    selectOrAddComboValue(m_choices.value(QString::fromUtf8(label.key)), value);
            }
        }
    }
    // Sets each box both ways: without a summary all are cleared, otherwise a box is ticked when
    // its caption stands somewhere in the summary, ignoring case.
    for (QCheckBox *box : qAsConst(m_conditions))
        box->setChecked(!summary.isEmpty() && summary.contains(box->text(), Qt::CaseInsensitive));
}

// ---- Answers and save ----------------------------------------------------------------------

bool ClientRecordDialog::hasTypedWork() const
{
    // Compares the form with the snapshot from the constructor, so text that was typed and removed
    // again does not count. A new member of ClientIntakeAnswers has to be added here, or changing
    // it would be dropped without a question.
    const ClientIntakeAnswers now = answers();
    return now.values != m_opened.values || now.male != m_opened.male || now.conditions != m_opened.conditions
           || now.concerns != m_opened.concerns || now.goal != m_opened.goal;
}

// Escape and the window's close button both arrive here, since QDialog sends them through the
// virtual reject(). Cancel calls QDialog::reject() directly and so skips the question. Choosing to
// keep editing returns with the dialog still open and nothing changed.
void ClientRecordDialog::reject()
{
    // Escape also closes an open selector list first, so a second Escape
    // or one meant as "back" must not cost a typed intake.
    if (hasTypedWork()
        && !m_context->messages().confirmWith(tr("Discard the typed intake?"),
                                              tr("What was typed in this intake has not been saved. Discard it?"),
                                              tr("Discard"), tr("Keep editing"), this))
        return;
    QDialog::reject();
}

ClientIntakeAnswers ClientRecordDialog::answers() const
{
    // Reads the whole form without checking or changing it, so the same method serves the starting
    // snapshot, the later comparison and the save. Text fields and choices give their text,
    // screening boxes their item data. Nothing is trimmed here; the checks get the text as typed.
    ClientIntakeAnswers result;
    for (auto it = m_lineEdits.cbegin(); it != m_lineEdits.cend(); ++it)
        result.values.insert(it.key(), it.value()->text());
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it)
        result.values.insert(it.key(), it.value()->currentText());
    for (auto it = m_screening.cbegin(); it != m_screening.cend(); ++it)
        result.values.insert(it.key(), it.value()->currentData().toString());
    result.setValue(K::kKeyNotes, m_notesEdit->toPlainText());
    result.male = m_maleButton->isChecked();
    for (QCheckBox *box : m_conditions) {
        if (box->isChecked())
            result.conditions.append(box->text());
    }
    result.concerns = m_concernsEdit->toPlainText();
    result.goal = m_goalEdit->toPlainText();
    return result;
}

// Stops at the first check that fails, in the order required fields, measures, text lengths,
// storage. Until the record is written the active client is untouched and the dialog stays open.
// Each refusal before the write leads the operator to one field.
void ClientRecordDialog::saveClientIntake()
{
    // Read once, so the values that are checked are the same ones that are written and applied.
    const ClientIntakeAnswers current = answers();

    // The loop goes on after the first empty field, so all four marks are set or cleared afresh,
    // while only the first missing field gets the focus.
    QLineEdit *firstMissing = nullptr;
    for (QLineEdit *field : qAsConst(m_required)) {
        // A field of only blanks or invisible characters is empty.
        const bool empty = clientValueShowsNothing(field->text());
        field->setProperty(C::kPropertyInvalid, empty);
        repolish(field);
        if (empty && !firstMissing)
            firstMissing = field;
    }
    if (firstMissing) {
        m_errorLabel->setText(tr("Complete the four required client fields before continuing."));
        m_errorLabel->show();
        // The page is turned before the focus is set, so the focused field is on the visible tab.
        m_tabWidget->setCurrentIndex(C::kClientTabIndex);
        firstMissing->setFocus(Qt::OtherFocusReason);
        return;
    }

    // The scan's own checks of age, height and weight: a record the scan
    // would refuse is never saved, and the operator learns which value to fix.
    const QVector<IntakeMeasureProblem> problems = checkIntakeMeasures(current);
    if (!problems.isEmpty()) {
        // Only the first problem is reported; the next one shows at the next attempt. Its key has
        // to name a text field of the Client tab, because the field is used directly and that page
        // is opened for it.
        QLineEdit *field = m_lineEdits.value(problems.first().key);
        field->setProperty(C::kPropertyInvalid, true);
        repolish(field);
        m_tabWidget->setCurrentIndex(C::kClientTabIndex);
        tell(MessagePresenter::Kind::Warning, tr(kMsgCheckIntakeTitle), tr(problems.first().message));
        field->setFocus(Qt::OtherFocusReason);
        return;
    }

    // A free-text answer past the limit is refused with its field named: the
    // operator shortens it, nothing is cut without a word.
    const QVector<IntakeTextProblem> longTexts = checkIntakeFreeTextLengths(current);
    if (!longTexts.isEmpty()) {
        const IntakeTextProblem &problem = longTexts.first();
        // The text areas are not in m_lineEdits, so the field is looked up through
        // freeTextWidget().
        QWidget *field = freeTextWidget(problem.key);
        field->setProperty(C::kPropertyInvalid, true);
        repolish(field);
        // A long text can stand on different tabs, and some fields sit inside a scroll area, so
        // the page is found by ancestry and not by the direct parent.
        for (int i = 0; i < m_tabWidget->count(); ++i) {
            if (m_tabWidget->widget(i)->isAncestorOf(field))
                m_tabWidget->setCurrentIndex(i);
        }
        // English grouping makes a limit such as 2000 read 2,000. Both values go into one arg()
        // call, so a "%" in the first is not taken for a placeholder.
        tell(MessagePresenter::Kind::Warning, tr(kMsgCheckIntakeTitle),
             tr("%1 can hold at most %2 characters.")
                 .arg(tr(problem.fieldName), QLocale(QLocale::English).toString(problem.limit)));
        field->setFocus(Qt::OtherFocusReason);
        return;
    }

    // The record is written before anything changes: when it cannot be
    // stored, the operator is told and the dialog keeps every answer, with
    // the previous client still active.
    QString error;
    if (!saveClientIntakeRecord(buildClientIntakeRecord(current), &error)) {
        tell(MessagePresenter::Kind::Warning, tr("Storage Error"),
             tr("The client record could not be saved. Nothing was changed; the dialog keeps what you typed.\n\n%1")
                 .arg(error));
        return;
    }

    // Listeners of newRecordStarting run between the clearing of the former client and the
    // applying of the new one, with the record already written. An edit skips both steps and
    // applies its answers to the client that is already active.
    if (m_mode == Mode::NewRecord) {
        clearActiveClient(m_activeClient);
        Q_EMIT newRecordStarting();
    }
    applyActiveClient(current, m_activeClient);
    // accept() hides the dialog and ends the loop of exec(), but this method runs on to its end.
    // The object itself lives until showClientFormDialog() returns.
    accept();

    // Sent after the new values are applied and the dialog is hidden, so a listener that reads the
    // active client finds what was just saved and is not covered by the form.
    Q_EMIT clientSaved();
    m_context->playGuidanceCue(QString::fromLatin1(C::kCueClientReady));
}

// Turns a record key into its input: the three text areas by name, anything else through
// m_lineEdits, and null for an unknown key. Each key that checkIntakeFreeTextLengths() can report
// needs an input here, because the save uses the result directly.
QWidget *ClientRecordDialog::freeTextWidget(const QString &fieldKey) const
{
    if (fieldKey == QLatin1String(K::kKeyConcerns))
        return m_concernsEdit;
    if (fieldKey == QLatin1String(K::kKeyGoals))
        return m_goalEdit;
    if (fieldKey == QLatin1String(K::kKeyNotes))
        return m_notesEdit;
    return m_lineEdits.value(fieldKey);
}

// ---- Weight chart ----------------------------------------------------------------------------

QString ClientRecordDialog::weightChartText()
{
    // Builds one message text with a line per row, for example "5'5: 150–179 | 180–239 | 240+". It
    // uses only the table and no entered value, so it reads the same for each client.
    QStringList lines;
    lines << tr("Select points using height and weight in pounds. Below the 1-point range = 0.");
    lines << tr("Height | 1 point | 2 points | 3 points");
    for (const WeightChartRow &row : kWeightChartRows) {
        lines << QStringLiteral("%1: %2 | %3 | %4")
                     .arg(QString::fromUtf8(row.height), QString::fromUtf8(row.onePoint),
                          QString::fromUtf8(row.twoPoints), QString::fromUtf8(row.threePoints));
    }
    // The form takes centimetres and kilograms while the chart is in inches and pounds, so the
    // factors for converting by hand are given along with it.
    lines << tr("1 inch = 2.54 cm; 1 pound = 0.45359237 kg. If the chart does not fit, leave unanswered.");
    lines << tr("Source: CDC/ADA Prediabetes Risk Test, CS300699-A. Points are not a percentage or glucose "
                "estimate.");
    return lines.join(QLatin1Char('\n'));
}

// Only shows the chart; the category is still chosen by the operator in the box above the button.
void ClientRecordDialog::showWeightChart()
{
    tell(MessagePresenter::Kind::Information, tr("CDC screening weight chart"), weightChartText());
}

// Defined where WorkspaceContext is a complete type, which m_ownContext needs to delete the
// context it may own.
ClientRecordDialog::~ClientRecordDialog() = default;

// The dialog passes itself as the parent, so the message belongs to the form and not to the window
// behind it.
void ClientRecordDialog::tell(MessagePresenter::Kind kind, const QString &title, const QString &text)
{
    m_context->showMessage(kind, title, text, this);
}

// ---- Opening ------------------------------------------------------------------------------------

QSize ClientRecordDialog::openingSize(const QSize &available)
{
    // Takes the preferred size, or what the screen leaves after the allowance if that is less. The
    // minimum is applied last and so wins: on a screen smaller than the minimum the dialog is
    // larger than the room it has.
    const int width = qMin(available.width() - C::kDialogScreenAllowance, C::kDialogPreferredWidth);
    const int height = qMin(available.height() - C::kDialogScreenAllowance, C::kDialogPreferredHeight);
    return QSize(qMax(width, C::kDialogMinimumWidth), qMax(height, C::kDialogMinimumHeight));
}

// Runs the form from opening to closing and returns only when it is gone. The context and the wire
// callback may both be empty; without a context there is no scan check and no opening cue, and the
// dialog makes a context of its own.
void ClientRecordDialog::showClientFormDialog(QWidget *window, bool editMode, ActiveClient *active,
                                              WorkstationContext *context,
                                              const std::function<void(ClientRecordDialog &)> &wire)
{
    // Asked before the cue and before the dialog is built, so a refused call leaves nothing behind
    // but the message.
    if (context && context->scanInProgress()) {
        context->showMessage(MessagePresenter::Kind::Information, tr("Scan in progress"),
                             tr("Finish or stop the current scan before editing patient intake."), window);
        return;
    }
    if (context)
        context->playGuidanceCue(QString::fromLatin1(C::kCueIntakeGuide));

    // Lives on the stack for the length of this call, so a pointer to it that wire keeps is not
    // valid afterwards.
    ClientRecordDialog dialog(editMode ? Mode::Edit : Mode::NewRecord, active, context, window);
    // Runs before exec(), so connections made there catch each signal of the save. In edit mode
    // the stored answers are already filled in by then.
    if (wire)
        wire(dialog);
    // Without a screen the size and place are left to Qt.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dialog.resize(openingSize(area.size()));
        // Centred in the free area after resizing, since the final width is needed: a 1000 pixel
        // dialog in an area 1366 wide gets (1366 - 1000) / 2 = 183 on each side. The area's left
        // and top are added because a task bar can move its origin away from 0.
        dialog.move(area.left() + (area.width() - dialog.width()) / 2,
                    area.top() + (area.height() - dialog.height()) / 2);
    }
    // The result is not needed: a saved intake has already been applied and announced by
    // saveClientIntake(), and a dropped one changes nothing.
    dialog.exec();
}
