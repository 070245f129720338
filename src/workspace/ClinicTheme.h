#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QStringList>

class QApplication;
class QDialog;
class QWidget;

// The standard icon a caption asks for (see actionIconKindForText).
enum class ActionIconKind {
    None,
    DialogCancel,
    DialogClose,
    Trash,
    DialogReset,
    BrowserReload,
    ArrowDown,
    DialogOpen,
    DialogSave,
    NewFolder,
    DetailedView,
    Computer,
    MediaPlay,
    MediaStop,
    TitleBarMaximize,
    TitleBarMinimize,
    ArrowForward,
    MediaVolume,
    File,
    ArrowBack,
    DialogApply,
    MessageInformation,
    Directory,
    MessageWarning,
};

// Watches every object of the application and gives widgets the clinic look
// as they are polished, shown or given actions.
class ClinicTheme : public QObject
{
    Q_OBJECT
public:
    explicit ClinicTheme(QObject *parent = nullptr);

    // Removes local styling that fights the theme, caps layout margins and
    // spacing, fits dialogs to the screen and gives buttons their variant,
    // height and icon. Widgets (or windows) with preserveLocalTheme only get
    // action icons. Anything that is not a widget is left alone.
    static void polishWidget(QObject *object);

protected:
    // Polishes on Polish, Show and ActionAdded. A widget that keeps its local
    // look also keeps a minimum size of its own that is larger than a sheet
    // rule's (noted before the style sheet's polish, given back after it).
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Style, palette, font, style sheet and the polisher; once, before any window.
void installClinicTheme(QApplication *app);
// The font of the characters that show nothing (direction marks,
// embeddings, isolates, zero-width space), registered as the first fallback
// of every installed theme family, so that a label holding one (a client's
// typed mark, the isolate around a client's value) keeps the height and
// width of the same text without it. The colour emoji font, when installed,
// is their last fallback, so a joined emoji (a family, a flag, a skin tone)
// is drawn as one. Part of installClinicTheme; false when the font could not
// be registered.
bool installInvisibleCharacterFont();
// Font size, highlight colours and style sheet again, with the loaded branding.
void applyClinicTheme(QApplication *app);

// Gives every non-separator action without an icon the icon of its caption,
// and shows every action icon in menus but a checkable action's, whose
// check takes the icon's place there.
void applyActionIcons(QWidget *widget);
QIcon actionIconForText(const QString &text);
ActionIconKind actionIconKindForText(const QString &text);
QIcon iconForActionKind(ActionIconKind kind);

// The global style sheet with the branding colours put in.
QString buildClinicStyleSheet();

// ---- The pieces the above are made of ----------------------------------

QPalette clinicPalette(const QPalette &base = QPalette());
// The first preferred family found in installed (case-insensitive), else
// fallback.
QString chooseClinicFontFamily(const QStringList &installed, const QString &fallback);

// Whether a local style sheet sets a white or near-white background (whole
// colour tokens such as "#fff" or "#fefefe", or the keyword white), which the
// polisher clears so that the theme shows.
bool setsNearWhiteBackground(const QString &styleSheet);
// The six joined sheet blocks as written, before any colour replacement.
QString clinicStyleSheetBlocks();
// Turns the dark reference colours of the sheet blocks into the light palette.
QString convertToLightPalette(const QString &sheet);
// Keeps hue and saturation, makes alpha 255 and moves an HSL lightness
// (0..255) below low to raised and above high to lowered.
QColor clampLightness(const QColor &color, int low, int raised, int high, int lowered);
// Brand and accent colours from branding texts, with fallbacks and clamps.
QColor clinicBrandColor(const QString &primaryColor);
QColor clinicAccentColor(const QString &accentColor);
// Replaces the five branding tokens of the sheet.
QString applyBrandingTokens(const QString &sheet, const QColor &brand, const QColor &accent);
// "danger", "secondary" or "primary" for a button caption.
QString buttonVariantForText(const QString &text);
// The largest size a dialog may take on a screen with this available size.
QSize clinicDialogFitSize(const QSize &availableScreenSize);
// Lowers the dialog's minimum size to the fit size and shrinks whatever
// dimension is larger than it.
void fitDialogToAvailableSize(QDialog *dialog, const QSize &availableScreenSize);
