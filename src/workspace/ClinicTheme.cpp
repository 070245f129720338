/*
 * Gives the application its fonts, palette and style sheet, and keeps widgets in line with them as
 * they appear. installClinicTheme sets these up once and puts an event filter on the application;
 * the filter then adjusts a widget when it is polished or shown, or gains an action. Dynamic
 * properties on the widgets carry the state between those passes, which is why a repeated pass
 * changes only what differs. The sheet is built in a fixed order: resource blocks joined, dark
 * colours swapped for light ones, then branding tokens filled in. After a branding change
 * applyClinicTheme rebuilds the sheet without adding another filter.
 */
#include "workspace/ClinicTheme.h"

#include "platform/InvisibleCharacterFont.h"
#include "platform/PlatformConstants.h"
#include "storage/Branding.h"
#include "storage/StorageColors.h"
#include "workspace/WorkspaceColors.h"
#include "workspace/WorkspaceConstants.h"
#include "workspace/WorkspaceWidgets.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>

#include <mutex>

// Qt resources of a static library must be registered by hand, from outside
// any namespace.
static void initClinicThemeResources()
{
    // Both installClinicTheme and clinicStyleSheetBlocks come through here, so the sheet can be
    // read without the theme being installed; the flag keeps the registration to one run.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(clinic_theme); });
}

namespace {

namespace C = WorkspaceConstants;

// Dark reference colour -> light palette colour, applied in this order.
constexpr const char *LightPaletteReplacements[][2] = {
    {"#D8E7EC", "#304438"}, {"#0B151B", "#F4F8F3"}, {"#B9CDD4", "#4F6757"}, {"#F1F7F9", "#1D3928"},
    {"#8FA7B1", "#6E8173"}, {"#55C5CF", "#3D8151"}, {"#DCE9ED", "#294735"}, {"#75D6B7", "#2F7550"},
    {"#12352E", "#E5F3E8"}, {"#286454", "#B9D9C1"}, {"#F2C977", "#8A641F"}, {"#382C18", "#FFF4DB"},
    {"#6E5629", "#E9D39B"}, {"#75C9E2", "#3B6F55"}, {"#14303B", "#E8F2E8"}, {"#285A6B", "#C5DCC7"},
    {"#F19AA7", "#A13F4D"}, {"#3A1E26", "#FCEAEC"}, {"#713442", "#E9BEC4"}, {"#101E26", "#FFFFFF"},
    {"#29434F", "#D1E0D2"}, {"#101F27", "#FBFDF9"}, {"#31505C", "#C6DAC8"}, {"#15343D", "#E4F1E4"},
    {"#2B5B66", "#BDD6C1"}, {"#718C97", "#728476"}, {"#E6F0F3", "#233A2B"}, {"#C7D9DE", "#486052"},
    {"#142A32", "#F0F6EF"}, {"#284650", "#D3E3D4"}, {"#1B2A31", "#E3EAE3"}, {"#283C45", "#D1DAD1"},
    {"#687D86", "#93A096"}, {"#152832", "#FFFFFF"}, {"#C6D8DE", "#385040"}, {"#3B5965", "#BDD0BF"},
    {"#1D3540", "#EEF5EC"}, {"#557581", "#9FBAA3"}, {"#12343D", "#E5F2E4"}, {"#7ED5DD", "#2F7246"},
    {"#28606B", "#B8D5BB"}, {"#19434D", "#D8EAD7"}, {"#3F8190", "#8EB598"}, {"#247A63", "#4A875A"},
    {"#1D6854", "#3E744D"}, {"#A9C0C8", "#496151"}, {"#172A33", "#EDF4EB"}, {"#E0ECEF", "#293D31"},
    {"#0D1B22", "#FFFFFF"}, {"#36515D", "#B8CAB9"}, {"#17414A", "#D9EBD9"}, {"#F1F8FA", "#1D3526"},
    {"#52727E", "#89A58E"}, {"#121F25", "#EEF2ED"}, {"#12232B", "#FFFFFF"}, {"#193C43", "#DDEDDD"},
    {"#CDE0E5", "#334D3B"}, {"#0E1C23", "#FFFFFF"}, {"#203843", "#E2EAE2"}, {"#17313A", "#EEF6ED"},
    {"#BED1D7", "#3E5746"}, {"#1A424A", "#DDEEDD"}, {"#829AA5", "#6B806F"}, {"#69D0D8", "#347849"},
    {"#55717D", "#91AA96"}, {"#A6DDE2", "#D6EAD7"}, {"#29404A", "#DDE7DD"}, {"#18313B", "#294A35"},
};

// Local backgrounds that give way to the theme (lower-case), each a whole
// colour token: "#fff4ed" is an orange tint, not white.
constexpr const char *NearWhiteColours[] = {
    "#fff", "#ffffff", "#fefefe", "#fdfdfd", "#f9f9f9", "#f5fff7", "#f7fdf8", "#f0f9f4", "#f1f8e9", "#e8f5e9",
};
constexpr const char *WhiteKeywords[] = {"background:white", "background: white"};

// Marks a button-box button whose icon was already given the fill's white
// (private to the polisher).
constexpr char IconOnFillProperty[] = "_clinic_icon_on_fill";

// The minimum size a widget under preserveLocalTheme had before the style
// sheet first polished it (private to the polisher).
constexpr char OwnMinimumSizeProperty[] = "_clinic_own_minimum_size";

bool preservesLocalTheme(const QWidget *widget)
{
    // The mark counts on the widget itself or on its top-level window. A mark on a parent in
    // between has no effect on the children.
    return widget->property(platform::kPreserveLocalThemeProperty).toBool()
           || widget->window()->property(platform::kPreserveLocalThemeProperty).toBool();
}

// A sheet rule with a minimum height or width (a push button's, say) replaces
// the widget's own minimum when the sheet polishes the widget. A widget that
// keeps its local look keeps its own larger minimum too: it is noted before
// the sheet's polish and given back afterwards.
void rememberOwnMinimumSize(QWidget *widget)
{
    // The first size noted is kept. A later polish would otherwise note the minimum the sheet has
    // already put in place of the widget's own.
    if (!preservesLocalTheme(widget) || widget->property(OwnMinimumSizeProperty).isValid())
        return;
    widget->setProperty(OwnMinimumSizeProperty, widget->minimumSize());
}

void restoreOwnMinimumSize(QWidget *widget)
{
    // Only raises, and each dimension by itself: with an own minimum of 120 x 40 and a sheet
    // minimum of 80 x 50, the widget ends at 120 x 50. The noted property stays, so this can run
    // again after each later polish or show.
    const QVariant own = widget->property(OwnMinimumSizeProperty);
    if (!own.isValid() || !preservesLocalTheme(widget))
        return;
    const QSize ownSize = own.toSize();
    if (widget->minimumWidth() < ownSize.width())
        widget->setMinimumWidth(ownSize.width());
    if (widget->minimumHeight() < ownSize.height())
        widget->setMinimumHeight(ownSize.height());
}

bool containsAny(const QString &text, std::initializer_list<const char *> needles)
{
    // Plain substring search with case respected, so callers pass lower-cased text and lower-case
    // needles. A needle also matches inside a longer word, which makes the order of the callers'
    // tests matter.
    for (const char *needle : needles) {
        if (text.contains(QLatin1String(needle)))
            return true;
    }
    return false;
}

QString preparedCaption(const QString &text)
{
    // Reduces a caption to the words a reader sees: "&Save\tCtrl+S" loses its mnemonic mark and
    // the shortcut after the tab, and becomes "save". Without the cut, words in the shortcut text
    // could pick the icon.
    QString prepared = text;
    prepared.remove(QLatin1Char('&'));
    const int tab = prepared.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        prepared.truncate(tab);
    return prepared.trimmed().toLower();
}

bool clearStyleSheet(QWidget *widget)
{
    // Setting a sheet, even an empty one, makes Qt style the widget again, so a widget without one
    // is left alone. This matters because the pass runs on every show.
    if (widget->styleSheet().isEmpty())
        return false;
    widget->setStyleSheet(QString());
    return true;
}

void capLayout(QLayout *layout, bool window)
{
    // Margins are only ever lowered: against a cap of 12, margins of 20, 4, 12 and 0 become 12, 4,
    // 12 and 0. They are written back only when one differs, since setting them invalidates the
    // layout.
    const int cap = window ? C::kWindowMarginCap : C::kChildMarginCap;
    int left = 0, top = 0, right = 0, bottom = 0;
    layout->getContentsMargins(&left, &top, &right, &bottom);
    const int l = qMin(left, cap), t = qMin(top, cap), r = qMin(right, cap), b = qMin(bottom, cap);
    if (l != left || t != top || r != right || b != bottom)
        layout->setContentsMargins(l, t, r, b);

    // Unlike the margins, a form's spacing, alignment and growth policy are set to fixed values,
    // whether the old ones were larger or smaller. Each is compared first so that a settled form
    // causes no new layout work.
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        // A form gets its own spacing pair; the common cap below would only
        // be undone here on every polish.
        if (form->horizontalSpacing() != C::kFormHorizontalSpacing)
            form->setHorizontalSpacing(C::kFormHorizontalSpacing);
        if (form->verticalSpacing() != C::kFormVerticalSpacing)
            form->setVerticalSpacing(C::kFormVerticalSpacing);
        const Qt::Alignment labels = Qt::AlignRight | Qt::AlignVCenter;
        if (form->labelAlignment() != labels)
            form->setLabelAlignment(labels);
        const Qt::Alignment formAlignment = Qt::AlignLeft | Qt::AlignTop;
        if (form->formAlignment() != formAlignment)
            form->setFormAlignment(formAlignment);
        if (form->fieldGrowthPolicy() != QFormLayout::AllNonFixedFieldsGrow)
            form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        return;
    }
    const int spacing = layout->spacing();
    // A negative spacing means there is no single explicit value. A grid whose horizontal and
    // vertical spacing differ reports -1, for example, and gets the cap for both.
    if (spacing < 0 || spacing > C::kLayoutSpacingCap)
        layout->setSpacing(C::kLayoutSpacingCap);
}

// A sheet colour on an input also becomes its placeholder colour, so a hint
// would read like typed text; give the hint the palette's quieter colour back.
void quietPlaceholder(QWidget *input)
{
    const QColor placeholder(QLatin1String(WorkspaceColors::application::kPlaceholderText));
    QPalette palette = input->palette();
    bool changed = false;
    // The three colour groups are checked one by one because a widget can differ in just one of
    // them, and the palette is set only on a real change, to avoid a needless palette change event
    // and repaint.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (palette.color(group, QPalette::PlaceholderText) != placeholder) {
            palette.setColor(group, QPalette::PlaceholderText, placeholder);
            changed = true;
        }
    }
    if (changed)
        input->setPalette(palette);
}

void repolish(QWidget *widget)
{
    // The style sheet does not look at a dynamic property again when it changes, so rules that
    // select on it take effect only after the widget is unpolished and polished. The style is
    // called directly here; no Polish event is sent, so the event filter is not entered again.
    QStyle *style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

void polishPushButton(QPushButton *button)
{
    // The trimmed caption is also what the variant and the icon are chosen from further down.
    const QString trimmed = button->text().trimmed();
    if (trimmed != button->text())
        button->setText(trimmed);
    clearStyleSheet(button);
    // cursor() returns the parent's cursor when the button has none of its own, so the attribute
    // is tested too. Otherwise a hand inherited from the parent would pass for the button's own.
    if (!button->testAttribute(Qt::WA_SetCursor) || button->cursor().shape() != Qt::PointingHandCursor)
        button->setCursor(Qt::PointingHandCursor);

    // The variant first: re-reading the sheet's rules for it resets the
    // minimum size, which is set after it.
    const QString current = button->property(C::kPropertyVariant).toString();
    // A variant that is already set stays, so code can choose one before the first polish, as the
    // client card does with "ghost" for its Edit button. It also means that a caption changed
    // later keeps the variant of the first one.
    if (current.isEmpty()) {
        button->setProperty(C::kPropertyVariant, buttonVariantForText(trimmed));
        repolish(button);
    }

    // Compact wins over workflow when a button has both properties. Unlike the size kept for
    // widgets with a local look, this minimum replaces whatever was set before, larger or smaller.
    int minimumHeight = C::kButtonMinimumHeight;
    if (button->property(C::kPropertyCompactAction).toBool())
        minimumHeight = C::kCompactButtonMinimumHeight;
    else if (button->property(C::kPropertyWorkflow).toBool())
        minimumHeight = C::kWorkflowButtonMinimumHeight;
    if (button->minimumHeight() != minimumHeight)
        button->setMinimumHeight(minimumHeight);
    const QSize iconSize(C::kButtonIconSize, C::kButtonIconSize);
    if (button->iconSize() != iconSize)
        button->setIconSize(iconSize);

    // An icon the button already has is kept, and a caption that matches no action leaves the
    // button without one, to be tried again on the next pass.
    if (button->icon().isNull()) {
        const QIcon icon = actionIconForText(trimmed);
        if (!icon.isNull())
            button->setIcon(icon);
    }

    // A button box gives its buttons the style's icons, drawn for a light
    // face; on a filled button (white text on a dark colour) the icon takes
    // the text's white, once.
    const QString variant = button->property(C::kPropertyVariant).toString();
    // The property is read again because the caption may only just have supplied the variant
    // above.
    const bool filled = variant == QLatin1String("primary") || variant == QLatin1String("success")
                        || variant == QLatin1String("danger");
    // Only direct children of a button box qualify. The flag is needed because the button is
    // polished again on each show, and the icon would then be tinted from its own tinted copy.
    if (filled && qobject_cast<QDialogButtonBox *>(button->parentWidget()) && !button->icon().isNull()
        && !button->property(IconOnFillProperty).toBool()) {
        button->setIcon(WorkspaceWidgets::tintedIcon(button->icon(), QColor(QLatin1String(WorkspaceColors::icons::kOnFill)),
                                                     C::kButtonIconSize));
        button->setProperty(IconOnFillProperty, true);
    }
}

} // namespace

// ---- ClinicTheme ------------------------------------------------------------

ClinicTheme::ClinicTheme(QObject *parent)
    : QObject(parent)
{ }

// Installed on the application, so it sees events before the objects they are meant for. It never
// consumes one: the result is false on every path, and the widget still gets its own Polish or
// Show handling.
bool ClinicTheme::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
        // Runs before the style (and so the style sheet) polishes the widget.
        if (auto *widget = qobject_cast<QWidget *>(watched))
            rememberOwnMinimumSize(widget);
        polishWidget(watched);
        break;
    // This event arrives at the parent, so the widget to restore is the event's child and not the
    // watched object.
    case QEvent::ChildPolished:
        // The child's style polish is done by now.
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            restoreOwnMinimumSize(child);
        break;
    // A top-level widget has no parent to receive ChildPolished, so its minimum size is given back
    // here. The second polish also catches what was set after the first one, such as a caption, a
    // layout or a local sheet.
    case QEvent::Show:
        if (auto *widget = qobject_cast<QWidget *>(watched))
            restoreOwnMinimumSize(widget);
        polishWidget(watched);
        break;
    // Actions are often added after the widget was polished. Setting an icon on an action raises
    // ActionChanged and not ActionAdded, so this does not feed itself.
    case QEvent::ActionAdded: polishWidget(watched); break;
    default: break;
    }
    return false;
}

void ClinicTheme::polishWidget(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return;

    // A widget with a local look still gets icons for its actions, but its sheet, layout, size and
    // cursor are left as they are.
    if (preservesLocalTheme(widget)) {
        applyActionIcons(widget);
        return;
    }

    applyActionIcons(widget);
    // A window loses its own sheet whatever it contains, since Qt cascades it to all children,
    // where it would override the application's sheet.
    const bool window = widget->isWindow();
    if (window)
        clearStyleSheet(widget);

    // Reaches widgets of types that no branch below handles, such as a plain panel. Those keep a
    // local sheet unless it sets one of the near-white backgrounds.
    if (setsNearWhiteBackground(widget->styleSheet()))
        widget->setStyleSheet(QString());

    // Only the layout installed on the widget is capped. Layouts nested inside it belong to no
    // widget of their own and keep their margins and spacing.
    if (QLayout *layout = widget->layout())
        capLayout(layout, window);

    if (auto *dialog = qobject_cast<QDialog *>(widget)) {
        // The size is taken from the primary screen, whichever screen the dialog is on. A
        // full-screen dialog is skipped, as resizing it would work against that state.
        if (QScreen *screen = QGuiApplication::primaryScreen(); screen && !dialog->isFullScreen())
            fitDialogToAvailableSize(dialog, screen->availableSize());
    }

    if (auto *label = qobject_cast<QLabel *>(widget)) {
        // A label without text, such as one that shows a picture or a patch of colour, keeps its
        // sheet here, because the sheet may be all that gives it its look.
        if (!label->text().isEmpty())
            clearStyleSheet(label);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        polishPushButton(button);
    } else if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget)
               || qobject_cast<QAbstractSpinBox *>(widget)) {
        clearStyleSheet(widget);
        // The height is set to exactly this minimum, so a taller minimum chosen by the widget's
        // owner is lowered as well.
        if (widget->minimumHeight() != C::kInputMinimumHeight)
            widget->setMinimumHeight(C::kInputMinimumHeight);
        if (qobject_cast<QLineEdit *>(widget))
            quietPlaceholder(widget);
    } else if (qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)) {
        clearStyleSheet(widget);
        quietPlaceholder(widget);
    } else if (qobject_cast<QAbstractItemView *>(widget) || qobject_cast<QGroupBox *>(widget)
               || qobject_cast<QDialog *>(widget)) {
        // Windows were cleared above; naming QDialog here covers a dialog embedded as a child
        // widget, which is not a window.
        clearStyleSheet(widget);
    }
}

// ---- Installation -------------------------------------------------------------

QPalette clinicPalette(const QPalette &base)
{
    // Starts from the given palette, so roles not named below, such as the bevel shades, keep the
    // base's colours.
    QPalette palette = base;
    const auto set = [&palette](QPalette::ColorRole role, const char *color) {
        palette.setColor(QPalette::All, role, QColor(QLatin1String(color)));
    };
    set(QPalette::Window, WorkspaceColors::application::kWindow);
    set(QPalette::WindowText, WorkspaceColors::application::kWindowText);
    set(QPalette::Base, WorkspaceColors::application::kBase);
    set(QPalette::AlternateBase, WorkspaceColors::application::kAlternateBase);
    set(QPalette::ToolTipBase, WorkspaceColors::application::kToolTipBase);
    set(QPalette::ToolTipText, WorkspaceColors::application::kToolTipText);
    set(QPalette::Text, WorkspaceColors::application::kText);
    set(QPalette::Button, WorkspaceColors::application::kButton);
    set(QPalette::ButtonText, WorkspaceColors::application::kButtonText);
    set(QPalette::BrightText, WorkspaceColors::application::kBrightText);
    set(QPalette::Highlight, WorkspaceColors::application::kHighlight);
    set(QPalette::HighlightedText, WorkspaceColors::application::kHighlightedText);
    set(QPalette::Link, WorkspaceColors::application::kLink);
    set(QPalette::LinkVisited, WorkspaceColors::application::kLinkVisited);
    set(QPalette::PlaceholderText, WorkspaceColors::application::kPlaceholderText);
    // Must follow the calls above: they write to all colour groups, disabled included, and would
    // overwrite these three.
    const QColor disabled(QLatin1String(WorkspaceColors::application::kDisabledText));
    palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    return palette;
}

bool setsNearWhiteBackground(const QString &styleSheet)
{
    const QString local = styleSheet.toLower();
    if (!local.contains(QLatin1String("background")))
        return false;
    // Takes the whole run of letters and digits after "#", so a colour is compared as one token
    // and never by its first few digits.
    static const QRegularExpression colourToken(QStringLiteral("#[0-9a-z]+"));
    QRegularExpressionMatchIterator tokens = colourToken.globalMatch(local);
    while (tokens.hasNext()) {
        const QString token = tokens.next().captured(0);
        for (const char *white : NearWhiteColours) {
            if (token == QLatin1String(white))
                return true;
        }
    }
    for (const char *keyword : WhiteKeywords) {
        const QLatin1String needle(keyword);
        // The character after the keyword decides: "background:white;" matches, while
        // "background:whitesmoke" is another colour and the search goes on to the next occurrence.
        // The keyword at the very end of the sheet matches too.
        for (int at = local.indexOf(needle); at >= 0; at = local.indexOf(needle, at + 1)) {
            const int end = at + needle.size();
            if (end >= local.size() || !local.at(end).isLetterOrNumber())
                return true;
        }
    }
    return false;
}

QString chooseClinicFontFamily(const QStringList &installed, const QString &fallback)
{
    // The theme's order decides, not the order of the installed list: the first preferred family
    // that is installed wins. The name is returned in the theme's spelling, even if the system
    // writes it in another case.
    for (const char *family : C::kThemeFontFamilies) {
        const QString name = QLatin1String(family);
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return fallback;
}

bool installInvisibleCharacterFont()
{
    const QString family = QString::fromUtf8(C::kInvisibleCharacterFontFamily);
    // Being static, the registration runs on the first call only, and later calls reuse its
    // result. Qt returns -1 when it can't load the data, and then no substitutions are touched.
    static const bool registered = QFontDatabase::addApplicationFontFromData(invisibleCharacterFontData(family)) >= 0;
    if (!registered)
        return false;
    // Only a family that is installed: for one that is not, the substitute
    // would become the font itself.
    const QStringList installed = QFontDatabase().families();
    const QString emoji = QString::fromUtf8(C::kScreenEmojiFontFamily);
    for (const char *preferred : C::kThemeFontFamilies) {
        const QString name = QLatin1String(preferred);
        if (!installed.contains(name, Qt::CaseInsensitive))
            continue;
        QStringList substitutes = QFont::substitutes(name);
        // Finding the family in the list means an earlier call already handled this name, so
        // calling again adds no duplicates.
        if (substitutes.contains(family))
            continue;
        // The invisible-character family goes ahead of the existing substitutes so that it is
        // asked first for characters the main font lacks. The emoji family goes last, and only if
        // it is installed.
        substitutes.prepend(family);
        if (installed.contains(emoji, Qt::CaseInsensitive) && !substitutes.contains(emoji))
            substitutes.append(emoji);
        // insertSubstitutions appends and skips names already present, so without removing the old
        // list first the new order would not take hold.
        QFont::removeSubstitutions(name);
        QFont::insertSubstitutions(name, substitutes);
    }
    return true;
}

void installClinicTheme(QApplication *app)
{
    // Meant to be called once per application, since each call adds another event filter. The
    // resources must be registered before the sheet is built, and the substitutions set before the
    // font that relies on them.
    if (!app)
        return;
    initClinicThemeResources();
    installInvisibleCharacterFont();
    // The style is set before the palette, because the palette is derived from the application's
    // current one, which a style may supply.
    QApplication::setStyle(QLatin1String(C::kThemeStyleName));
    QApplication::setPalette(clinicPalette(QApplication::palette()));

    // If none of the preferred families is installed, the family in use so far stays; only its
    // size, weight and rendering hints change.
    const QString family = chooseClinicFontFamily(QFontDatabase().families(), QApplication::font().family());
    QFont font(family, C::kThemeFontPointSize, C::kThemeFontWeight);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(true);
    QApplication::setFont(font);

    app->setStyleSheet(buildClinicStyleSheet());
    // The application owns the filter through the parent pointer, so it lives as long as the
    // events it watches.
    auto *theme = new ClinicTheme(app);
    app->installEventFilter(theme);
}

void applyClinicTheme(QApplication *app)
{
    if (!app)
        return;
    const Branding branding = loadBranding();
    // A size of zero or less means that no size was chosen, and the current font stays as it is.
    // Otherwise only the point size changes; family, weight and hinting carry over from the
    // installed font.
    if (branding.fontSize > 0) {
        QFont font = QApplication::font();
        font.setPointSize(branding.fontSize);
        QApplication::setFont(font);
    }

    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::All, QPalette::Highlight,
                     QColor(QLatin1String(WorkspaceColors::application::kHighlight)));
    palette.setColor(QPalette::All, QPalette::HighlightedText,
                     QColor(QLatin1String(WorkspaceColors::application::kHighlightedText)));
    QApplication::setPalette(palette);

    // The branding is loaded again inside this call, so the new colours come in here. Replacing
    // the application's sheet makes Qt restyle the existing widgets, and no restart is needed.
    app->setStyleSheet(buildClinicStyleSheet());
}

// ---- Icons ----------------------------------------------------------------------

ActionIconKind actionIconKindForText(const QString &text)
{
    // The first matching test wins and the needles match inside words, so the order below is part
    // of the result. "Cancel download" gets the cancel icon, because that test comes before the
    // one for "download".
    const QString t = preparedCaption(text);
    if (t.isEmpty())
        return ActionIconKind::None;
    using K = ActionIconKind;
    if (containsAny(t, {"cancel"}))
        return K::DialogCancel;
    if (containsAny(t, {"close", "exit"}))
        return K::DialogClose;
    if (containsAny(t, {"delete", "remove"}))
        return K::Trash;
    // Has to stay ahead of the "check all" test further down: "Uncheck all" contains that text too
    // and would get the apply icon.
    if (containsAny(t, {"reset", "clear", "uncheck"}))
        return K::DialogReset;
    if (containsAny(t, {"refresh", "retry", "reload"}))
        return K::BrowserReload;
    // Has to come before the test for "load", which is part of "download".
    if (containsAny(t, {"download"}))
        return K::ArrowDown;
    if (containsAny(t, {"load "}) || t.startsWith(QLatin1String("load")))
        return K::BrowserReload;
    if (containsAny(t, {"upload", "import", "open", "browse", "select logo", "patient code"}))
        return K::DialogOpen;
    if (containsAny(t, {"save", "export", "print", "report", "issue"}))
        return K::DialogSave;
    // "add" counts only as a whole first word, so "Address" does not match, while "Add client"
    // does and never reaches the test for "client".
    if (containsAny(t, {"new"}) || t == QLatin1String("add") || t.startsWith(QLatin1String("add ")))
        return K::NewFolder;
    if (containsAny(t, {"edit"}))
        return K::DetailedView;
    if (containsAny(t, {"settings", "setup", "configuration"}))
        return K::DetailedView;
    if (containsAny(t, {"branding", "white-label"}))
        return K::DetailedView;
    if (containsAny(t, {"camera"}))
        return K::Computer;
    if (containsAny(t, {"video", "clips", "play", "start"}))
        return K::MediaPlay;
    if (containsAny(t, {"stop", "end session"}))
        return K::MediaStop;
    if (containsAny(t, {"zoom", "show full"}))
        return K::TitleBarMaximize;
    if (containsAny(t, {"hide"}))
        return K::TitleBarMinimize;
    if (containsAny(t, {"send", "ask"}))
        return K::ArrowForward;
    if (containsAny(t, {"voice", "audio"}))
        return K::MediaVolume;
    if (containsAny(t, {"copy"}))
        return K::File;
    if (containsAny(t, {"back", "previous"}))
        return K::ArrowBack;
    if (containsAny(t, {"next", "continue"}))
        return K::ArrowForward;
    if (containsAny(t, {"test", "connect", "confirm", "check all", "apply", "key"}))
        return K::DialogApply;
    // "ai" is short enough to occur inside ordinary words, so it is tested late: "Play again"
    // contains it but has already matched "play".
    if (containsAny(t, {"ai", "analysis", "anomal", "explain", "assistant"}))
        return K::MessageInformation;
    if (containsAny(t, {"detox", "therapy", "wellness"}))
        return K::MessageInformation;
    if (containsAny(t, {"client", "product", "database"}))
        return K::Directory;
    // "no " counts only at the start, and only when no subject word matched before: "No results"
    // gets the warning icon, while "No clients" has already got the directory one.
    if (t.startsWith(QLatin1String("no ")) || containsAny(t, {"not found"}))
        return K::MessageWarning;
    return K::None;
}

QIcon iconForActionKind(ActionIconKind kind)
{
    // Left without a value on purpose of the switch: each case either assigns it or returns, and a
    // kind without a case falls to the default and gives a null icon. A new case must do one or
    // the other.
    QStyle::StandardPixmap pixmap;
    switch (kind) {
    case ActionIconKind::None: return QIcon();
    case ActionIconKind::DialogCancel: pixmap = QStyle::SP_DialogCancelButton; break;
    case ActionIconKind::DialogClose: pixmap = QStyle::SP_DialogCloseButton; break;
    case ActionIconKind::Trash: pixmap = QStyle::SP_TrashIcon; break;
    case ActionIconKind::DialogReset: pixmap = QStyle::SP_DialogResetButton; break;
    case ActionIconKind::BrowserReload: pixmap = QStyle::SP_BrowserReload; break;
    case ActionIconKind::ArrowDown: pixmap = QStyle::SP_ArrowDown; break;
    case ActionIconKind::DialogOpen: pixmap = QStyle::SP_DialogOpenButton; break;
    case ActionIconKind::DialogSave: pixmap = QStyle::SP_DialogSaveButton; break;
    case ActionIconKind::NewFolder: pixmap = QStyle::SP_FileDialogNewFolder; break;
    case ActionIconKind::DetailedView: pixmap = QStyle::SP_FileDialogDetailedView; break;
    case ActionIconKind::Computer: pixmap = QStyle::SP_ComputerIcon; break;
    case ActionIconKind::MediaPlay: pixmap = QStyle::SP_MediaPlay; break;
    case ActionIconKind::MediaStop: pixmap = QStyle::SP_MediaStop; break;
    case ActionIconKind::TitleBarMaximize: pixmap = QStyle::SP_TitleBarMaxButton; break;
    case ActionIconKind::TitleBarMinimize: pixmap = QStyle::SP_TitleBarMinButton; break;
    case ActionIconKind::ArrowForward: pixmap = QStyle::SP_ArrowForward; break;
    case ActionIconKind::MediaVolume: pixmap = QStyle::SP_MediaVolume; break;
    case ActionIconKind::File: pixmap = QStyle::SP_FileIcon; break;
    case ActionIconKind::ArrowBack: pixmap = QStyle::SP_ArrowBack; break;
    case ActionIconKind::DialogApply: pixmap = QStyle::SP_DialogApplyButton; break;
    case ActionIconKind::MessageInformation: pixmap = QStyle::SP_MessageBoxInformation; break;
    case ActionIconKind::Directory: pixmap = QStyle::SP_DirIcon; break;
    case ActionIconKind::MessageWarning: pixmap = QStyle::SP_MessageBoxWarning; break;
    default: return QIcon();
    }
    QStyle *style = QApplication::style();
    return style ? style->standardIcon(pixmap) : QIcon();
}

QIcon actionIconForText(const QString &text)
{
    return iconForActionKind(actionIconKindForText(text));
}

void applyActionIcons(QWidget *widget)
{
    if (!widget)
        return;
    const QList<QAction *> actions = widget->actions();
    // An icon set by the action's owner is never replaced, and an action without a matching
    // caption stays without one.
    for (QAction *action : actions) {
        if (action->isSeparator() || !action->icon().isNull())
            continue;
        const QIcon icon = actionIconForText(action->text());
        if (!icon.isNull())
            action->setIcon(icon);
    }
    // A menu draws an action's icon where its check mark goes: a checkable
    // action shows its check there instead, so switching it shows.
    for (QAction *action : actions) {
        // Covers the icons just set as well as those the actions came with. The visibility is
        // written only on a difference, because changing it notifies the widgets that show the
        // action.
        if (action->icon().isNull())
            continue;
        const bool visible = !action->isCheckable();
        if (action->isIconVisibleInMenu() != visible)
            action->setIconVisibleInMenu(visible);
    }
}

// ---- Buttons and dialogs ---------------------------------------------------------

QString buttonVariantForText(const QString &text)
{
    const QString t = text.trimmed().toLower();
    // Danger is tested first, so "Stop and close" is "danger" although it also contains "close". A
    // caption that matches neither list, an empty one included, is "primary".
    if (containsAny(t, {"delete", "remove", "exit", "stop", "end session"}))
        return QStringLiteral("danger");
    if (containsAny(t, {"cancel", "close", "clear", "hide", "reset", "uncheck", "edit", "settings", "replay"}))
        return QStringLiteral("secondary");
    return QStringLiteral("primary");
}

QSize clinicDialogFitSize(const QSize &availableScreenSize)
{
    // The floor wins over the screen: with an allowance of 80 and a floor of 640, say, a width of
    // 1000 gives 920, but a width of 700 gives 640 and not 620.
    return QSize(qMax(availableScreenSize.width() - C::kDialogScreenWidthAllowance, C::kDialogFloorWidth),
                 qMax(availableScreenSize.height() - C::kDialogScreenHeightAllowance, C::kDialogFloorHeight));
}

void fitDialogToAvailableSize(QDialog *dialog, const QSize &availableScreenSize)
{
    if (!dialog)
        return;
    const QSize fit = clinicDialogFitSize(availableScreenSize);
    const QSize minimum = dialog->minimumSize();
    // The minimum is lowered before the resize, because Qt does not let a widget shrink below it.
    // Neither step enlarges anything, so a dialog that fits is left as it is.
    const QSize lowered(qMin(minimum.width(), fit.width()), qMin(minimum.height(), fit.height()));
    if (lowered != minimum)
        dialog->setMinimumSize(lowered);
    const QSize size = dialog->size();
    if (size.width() > fit.width() || size.height() > fit.height())
        dialog->resize(qMin(size.width(), fit.width()), qMin(size.height(), fit.height()));
}

// ---- Style sheet ---------------------------------------------------------------------

QString clinicStyleSheetBlocks()
{
    initClinicThemeResources();
    QString sheet;
    for (const char *path : C::kStyleSheetBlocks) {
        QFile file(QString::fromLatin1(path));
        // A block that can't be opened is left out and the rest still load. The line feed keeps
        // the end of one block apart from the start of the next, and the list's order matters,
        // since of equally specific rules the later one wins.
        if (file.open(QIODevice::ReadOnly))
            sheet += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
    }
    return sheet;
}

QString convertToLightPalette(const QString &sheet)
{
    QString converted = sheet;
    // The pairs run one after another over the whole text, so a pair also sees the colours that
    // earlier pairs wrote; check this when adding one. The match respects case, so a colour
    // written in lower case in a block is not converted.
    for (const auto &pair : LightPaletteReplacements)
        converted.replace(QLatin1String(pair[0]), QLatin1String(pair[1]), Qt::CaseSensitive);
    return converted;
}

QColor clampLightness(const QColor &color, int low, int raised, int high, int lowered)
{
    // Not a plain clamp: a lightness outside the range jumps to a target value, not to the limit.
    // With 60, 80, 150 and 120 as the four numbers, 40 becomes 80, 200 becomes 120 and 100 stays.
    const QColor hsl = color.toHsl();
    const int lightness = hsl.lightness();
    int target = lightness;
    if (lightness < low)
        target = raised;
    else if (lightness > high)
        target = lowered;
    QColor result = color;
    // Rebuilt only when the lightness changes, so a colour already in range keeps its exact value
    // and is not rounded through HSL. Hue and saturation are kept, and a transparent input comes
    // out opaque.
    if (target != lightness)
        result = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), target);
    result.setAlpha(255);
    return result.toRgb();
}

QColor clinicBrandColor(const QString &primaryColor)
{
    QColor brand(primaryColor);
    // Text that is no colour and the legacy brand both give way to the default. name() writes
    // lower-case hex, hence the comparison without case. The default passes through the lightness
    // limits too.
    if (!brand.isValid()
        || brand.name().compare(QLatin1String(WorkspaceColors::branding::kLegacyBrand), Qt::CaseInsensitive) == 0)
        brand = QColor(QLatin1String(StorageColors::branding::kDefaultBrand));
    return clampLightness(brand, C::kBrandLightnessLow, C::kBrandLightnessRaised, C::kBrandLightnessHigh,
                          C::kBrandLightnessLowered);
}

QColor clinicAccentColor(const QString &accentColor)
{
    QColor accent(accentColor);
    if (!accent.isValid()
        || accent.name().compare(QLatin1String(WorkspaceColors::branding::kLegacyAccent), Qt::CaseInsensitive) == 0)
        accent = QColor(QLatin1String(StorageColors::branding::kDefaultAccent));
    return clampLightness(accent, C::kAccentLightnessLow, C::kAccentLightnessRaised, C::kAccentLightnessHigh,
                          C::kAccentLightnessLowered);
}

QString applyBrandingTokens(const QString &sheet, const QColor &brand, const QColor &accent)
{
    // Writes "#RRGGBB" without alpha, the form a style sheet accepts.
    const auto hex = [](const QColor &color) { return color.name().toUpper(); };
    QString result = sheet;
    result.replace(QLatin1String(WorkspaceColors::sheetTokens::kBrand), hex(brand));
    // The factor is a percentage: 110 divides the colour's HSV value by 1.1. Hover and pressed
    // shades therefore follow whichever brand colour is passed in.
    result.replace(QLatin1String(WorkspaceColors::sheetTokens::kBrandHover), hex(brand.darker(C::kBrandHoverDarker)));
    result.replace(QLatin1String(WorkspaceColors::sheetTokens::kBrandPressed),
                   hex(brand.darker(C::kBrandPressedDarker)));
    result.replace(QLatin1String(WorkspaceColors::sheetTokens::kAccent), hex(accent));
    result.replace(QLatin1String(WorkspaceColors::sheetTokens::kAccentFocus),
                   hex(accent.lighter(C::kAccentFocusLighter)));
    return result;
}

QString buildClinicStyleSheet()
{
    // The palette is converted before the branding goes in. The other way round, a brand colour
    // equal to a dark reference colour, such as #55C5CF, would itself be swapped, here for
    // #3D8151.
    const QString light = convertToLightPalette(clinicStyleSheetBlocks());
    const Branding branding = loadBranding();
    return applyBrandingTokens(light, clinicBrandColor(branding.primaryColor), clinicAccentColor(branding.accentColor));
}
