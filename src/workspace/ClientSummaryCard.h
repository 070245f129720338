#pragma once

#include <QFrame>

class QFont;
class QFontMetrics;
class QGridLayout;
class QLabel;
class QPushButton;
struct ActiveClient;

// The "Client profile" card: initials, status badge, quick edit, and the
// name, age, sex, concern and goal in a grid that follows the column width.
class ClientSummaryCard : public QFrame
{
    Q_OBJECT

public:
    explicit ClientSummaryCard(const ActiveClient &client, QWidget *parent = nullptr);

    QPushButton *quickEditButton() const { return m_quickEdit; }
    QLabel *nameValue() const { return m_nameValue; }

    // Shows the client's values (cut, or "N/A"), with the full texts as
    // tooltips; concern and goal are the process-wide ones.
    void showClient(const ActiveClient &client, const QString &concern, const QString &goal);
    // Every value back to "N/A".
    void clearValues();
    // The header for a client or none: badge, subtitle and initials.
    void showClientState(const QString &name);
    // The card's Edit clicks the given Edit Client button and is enabled
    // exactly when that button is.
    void forwardEditTo(QPushButton *editClient);

    // 0 narrow, 1 medium, 2 wide; -1 until the next size class is applied.
    int sizeClass() const { return m_sizeClass; }
    void forgetSizeClass() { m_sizeClass = -1; }
    // Rearranges the grid when the size class changes.
    void applySizeClass(int sizeClass);
    // Name (one line), concern and goal (two lines each) end in "…" at a
    // word when they need more; each row is as tall as its shown text in
    // the label's font.
    void fitTexts();

    // Collapses white space and trims; a text longer than maxLength becomes
    // its first max(maxLength - 1, 1) characters, trimmed, and "…".
    static QString elideText(const QString &text, int maxLength);
    // The cut text, or "N/A" when it is empty.
    static QString valueOrNotAvailable(const QString &text, int maxLength = -1);
    // First letter of the first word, plus that of the last word when there
    // are two or more; "—" for an empty name.
    static QString clientInitials(const QString &name);
    // The text in at most maxLines lines of the given pixel width: whole
    // words per line, the last line elided by width ("…"), lines joined by
    // line feeds.
    static QString fitToLines(const QString &text, const QFontMetrics &metrics, int width, int maxLines);
    // The width a label lays its text out in.
    static int textWidth(const QLabel *label);
    // The height a text takes centred in a label of that text width: its
    // lines as tall as the fonts that draw them, and the ink of accents
    // above and below the line kept inside.
    static int textHeight(const QString &text, const QFont &font, int width);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildGrid(int sizeClass);
    void fitLabel(QLabel *label);

    QLabel *m_avatar = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_statusBadge = nullptr;
    QPushButton *m_quickEdit = nullptr;
    QPushButton *m_editTarget = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_nameValue = nullptr;
    QLabel *m_ageValue = nullptr;
    QLabel *m_sexValue = nullptr;
    QLabel *m_concernValue = nullptr;
    QLabel *m_goalValue = nullptr;
    int m_sizeClass = -1;
};
