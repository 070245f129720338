#include "workspace/ClientSummaryCard.h"

#include "platform/ClientValue.h"
#include "platform/PlainTextWidgets.h"
#include "platform/ShownClientText.h"
#include "platform/TextCharacters.h"
#include "report/ReportText.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/WorkstationSettings.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceWidgets.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace C = MainWindowConstants;
using namespace WorkspaceWidgets;

namespace {

// An empty client field.
constexpr char kNotAvailable[] = "N/A";

// The lines the name, and the concern and goal, are shown in at most; the
// rest ends in "…".
constexpr char kPropLines[] = "fitLines";
constexpr int kNameLines = 1;
constexpr int kTextLines = 2;

} // namespace

QString ClientSummaryCard::elideText(const QString &text, int maxLength)
{
    const QString collapsed = text.simplified();
    if (collapsed.isEmpty())
        return QString();
    if (maxLength < 1 || leftCharacters(collapsed, maxLength).size() == collapsed.size())
        return collapsed;
    return leftCharacters(collapsed, std::max(maxLength - 1, 1)).trimmed() + QStringLiteral("…");
}

QString ClientSummaryCard::valueOrNotAvailable(const QString &text, int maxLength)
{
    // With a length this is the report's shared cut, which already reads
    // "N/A" for an empty text; the card's own cut above keeps empty text
    // empty for the banner.
    if (maxLength > 0)
        return ::elideText(text, maxLength);
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QString::fromUtf8(kNotAvailable) : trimmed;
}

QString ClientSummaryCard::clientInitials(const QString &name)
{
    // The initials are the first letters a reader sees in the name as it is
    // shown: a direction mark, an isolate or a control before a word is no
    // initial, and a word of such characters alone is no word.
    QStringList initials;
    for (const QString &word : shownClientLine(name).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString initial = firstShownCharacter(word);
        if (!initial.isEmpty())
            initials << initial.toUpper();
    }
    if (initials.isEmpty())
        return QStringLiteral("—");
    return initials.size() >= 2 ? initials.first() + initials.last() : initials.first();
}

ClientSummaryCard::ClientSummaryCard(const ActiveClient &client, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("patientSummaryCard"));
    setProperty(C::kPropCard, true);
    setAccessibleName(QStringLiteral("Active client summary"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(8, 6, 8, 7);
    box->setSpacing(4);

    const bool hasClient = client.hasClient();
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(6);
    m_avatar = makeTextLabel(QStringLiteral("—"), QStringLiteral("patientRecordAvatar"), this);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFixedSize(34, 34);
    m_avatar->setAccessibleName(QStringLiteral("Client initials"));
    header->addWidget(m_avatar);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = makeLabel(QStringLiteral("Client profile"), QStringLiteral("patientSummaryTitle"), this);
    title->setProperty(C::kPropRole, QStringLiteral("sectionTitle"));
    titles->addWidget(title);
    m_subtitle =
        makeLabel(hasClient ? QStringLiteral("Consultation profile ready") : QStringLiteral("Select a client to begin"),
                  QStringLiteral("patientSummarySubtitle"), this);
    m_subtitle->setProperty(C::kPropRole, QStringLiteral("subtitle"));
    titles->addWidget(m_subtitle);
    header->addLayout(titles);
    header->addStretch(1);

    m_statusBadge = makeLabel(hasClient ? QStringLiteral("ACTIVE") : QStringLiteral("SELECT CLIENT"),
                              QStringLiteral("patientRecordStatus"), this);
    m_statusBadge->setProperty(C::kPropRole,
                               hasClient ? QStringLiteral("statusSuccess") : QStringLiteral("statusWarning"));
    header->addWidget(m_statusBadge, 0, Qt::AlignVCenter);

    m_quickEdit = new QPushButton(QStringLiteral("Edit"), this);
    m_quickEdit->setObjectName(QStringLiteral("patientQuickEditButton"));
    m_quickEdit->setProperty(C::kPropVariant, QStringLiteral("ghost"));
    m_quickEdit->setProperty(C::kPropCompactAction, true);
    m_quickEdit->setIcon(loadScaledIcon(QLatin1String(C::kIconEdit), 24));
    // Enabled as Edit Client is, once it forwards there (forwardEditTo).
    m_quickEdit->setEnabled(hasClient);
    m_quickEdit->setToolTip(QStringLiteral("Edit the active client's details"));
    header->addWidget(m_quickEdit, 0, Qt::AlignVCenter);
    box->addLayout(header);

    auto *divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("patientSummaryDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    box->addWidget(divider);

    m_nameValue = makeTextLabel(QString(), QStringLiteral("patientPrimaryName"), this);
    m_nameValue->setProperty(kPropLines, kNameLines);
    m_ageValue = makeTextLabel(QString(), QString(), this);
    m_ageValue->setProperty(C::kPropDemographic, true);
    m_sexValue = makeTextLabel(QString(), QString(), this);
    m_sexValue->setProperty(C::kPropDemographic, true);
    m_concernValue = makeTextLabel(QString(), QString(), this);
    m_concernValue->setProperty(kPropLines, kTextLines);
    m_goalValue = makeTextLabel(QString(), QString(), this);
    m_goalValue->setProperty(kPropLines, kTextLines);
    for (QLabel *value : {m_nameValue, m_concernValue, m_goalValue})
        value->installEventFilter(this);

    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(1);
    box->addLayout(m_grid);

    // The values start as the active client (empty at construction); the
    // grid starts in its wide arrangement.
    m_nameValue->setText(valueOrNotAvailable(client.name, C::kClientNameCut));
    m_ageValue->setText(valueOrNotAvailable(client.age));
    m_sexValue->setText(valueOrNotAvailable(client.sex));
    m_concernValue->setText(valueOrNotAvailable(QString(), C::kClientTextCut));
    m_goalValue->setText(valueOrNotAvailable(QString(), C::kClientTextCut));
    m_nameValue->setProperty(C::kPropFullText, m_nameValue->text());
    m_concernValue->setProperty(C::kPropFullText, m_concernValue->text());
    m_goalValue->setProperty(C::kPropFullText, m_goalValue->text());
    rebuildGrid(2);
    m_sizeClass = 2;
}

void ClientSummaryCard::showClient(const ActiveClient &client, const QString &concern, const QString &goal)
{
    // Each value is set apart in its own direction: a name or an answer
    // that starts right to left reads as typed and starts at the card's
    // left edge, as on paper.
    // Every value is the value as shown (a typed control character draws
    // nothing), cut to its budget and then set apart.
    const auto cardValue = [](const QString &typed, int cut) {
        return ClientValue(valueOrNotAvailable(shownClientLine(typed), cut)).quoted();
    };
    m_nameValue->setProperty(C::kPropFullText, cardValue(client.name, C::kClientNameCut));
    m_nameValue->setText(m_nameValue->property(C::kPropFullText).toString());
    m_nameValue->setToolTip(plainToolTip(shownClientLine(client.name)));
    m_ageValue->setText(cardValue(client.age, 0));
    m_sexValue->setText(cardValue(client.sex, 0));
    m_concernValue->setProperty(C::kPropFullText, cardValue(concern, C::kClientTextCut));
    m_concernValue->setText(m_concernValue->property(C::kPropFullText).toString());
    m_concernValue->setToolTip(plainToolTip(shownClientText(concern)));
    m_goalValue->setProperty(C::kPropFullText, cardValue(goal, C::kClientTextCut));
    m_goalValue->setText(m_goalValue->property(C::kPropFullText).toString());
    m_goalValue->setToolTip(plainToolTip(shownClientText(goal)));
}

void ClientSummaryCard::clearValues()
{
    for (QLabel *value : {m_nameValue, m_ageValue, m_sexValue, m_concernValue, m_goalValue}) {
        value->setText(QString::fromUtf8(kNotAvailable));
        value->setProperty(C::kPropFullText, value->text());
        value->setToolTip(QString());
    }
}

void ClientSummaryCard::showClientState(const QString &name)
{
    const bool hasClient = !name.isEmpty();
    const QString statusRole = hasClient ? QStringLiteral("statusSuccess") : QStringLiteral("statusWarning");
    m_statusBadge->setText(hasClient ? QStringLiteral("ACTIVE") : QStringLiteral("SELECT CLIENT"));
    setDynamicProperty(m_statusBadge, C::kPropRole, statusRole);
    m_subtitle->setText(hasClient ? QStringLiteral("Consultation profile ready")
                                  : QStringLiteral("Select a client to begin"));
    m_avatar->setText(clientInitials(name));
    m_avatar->setToolTip(hasClient ? plainToolTip(name) : QStringLiteral("No active client"));
    setDynamicProperty(m_avatar, C::kPropClientActive, hasClient);
}

void ClientSummaryCard::forwardEditTo(QPushButton *editClient)
{
    m_editTarget = editClient;
    connect(m_quickEdit, &QPushButton::clicked, editClient, &QPushButton::click);
    editClient->installEventFilter(this);
    m_quickEdit->setEnabled(editClient->isEnabled());
}

void ClientSummaryCard::applySizeClass(int sizeClass)
{
    if (sizeClass == m_sizeClass)
        return;
    m_sizeClass = sizeClass;
    rebuildGrid(sizeClass);
}

void ClientSummaryCard::rebuildGrid(int sizeClass)
{
    if (!m_grid)
        return;
    QList<QLabel *> values = {m_nameValue, m_ageValue, m_sexValue, m_concernValue, m_goalValue};
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            if (values.contains(qobject_cast<QLabel *>(widget)))
                widget->hide();
            else
                delete widget;
        }
        delete item;
    }
    for (int column = 0; column < m_grid->columnCount(); ++column)
        m_grid->setColumnStretch(column, 0);

    for (QLabel *value : values) {
        value->setProperty(C::kPropFieldValue, true);
        value->setWordWrap(true);
    }
    m_concernValue->setProperty(C::kPropConcern, true);
    m_goalValue->setProperty(C::kPropConcern, true);

    struct Cell
    {
        int row, column, span;
    };
    // name, age, sex, concern, goal
    static const Cell Captions[3][5] = {
        {{0, 0, 2}, {0, 2, 1}, {0, 3, 1}, {2, 0, 2}, {2, 2, 2}},
        {{0, 0, 2}, {0, 2, 1}, {0, 3, 1}, {0, 4, 2}, {0, 6, 2}},
        {{0, 0, 3}, {0, 3, 1}, {0, 4, 1}, {0, 5, 3}, {0, 8, 3}},
    };
    static const char *CaptionTexts[5] = {"CLIENT NAME", "AGE", "SEX", "PRESENTING CONCERN", "WELLNESS GOAL"};
    const int cls = std::clamp(sizeClass, 0, 2);
    for (int i = 0; i < 5; ++i) {
        const Cell &cell = Captions[cls][i];
        auto *caption = new QLabel(QLatin1String(CaptionTexts[i]), this);
        caption->setProperty(C::kPropFieldLabel, true);
        m_grid->addWidget(caption, cell.row, cell.column, 1, cell.span);
        m_grid->addWidget(values[i], cell.row + 1, cell.column, 1, cell.span);
    }
    // The goal column stretches like the concern column, so the two long
    // texts share the width evenly.
    if (cls == 2) {
        m_grid->setColumnStretch(0, 2);
        m_grid->setColumnStretch(5, 4);
        m_grid->setColumnStretch(8, 4);
    } else if (cls == 1) {
        m_grid->setColumnStretch(0, 2);
        m_grid->setColumnStretch(4, 4);
        m_grid->setColumnStretch(6, 4);
    } else {
        m_grid->setColumnStretch(0, 3);
        m_grid->setColumnStretch(2, 2);
    }
    for (QLabel *value : values)
        value->show();
    m_grid->invalidate();
    m_grid->activate();
}

QString ClientSummaryCard::fitToLines(const QString &text, const QFontMetrics &metrics, int width, int maxLines)
{
    QString rest = text.simplified();
    if (rest.isEmpty() || width <= 0)
        return rest;
    QStringList lines;
    // Whole words fill every line but the last; whatever remains goes on the
    // last line, elided by its pixel width, so no line is wider than the
    // label and no glyph is cut.
    while (lines.size() < maxLines - 1 && metrics.horizontalAdvance(rest) > width) {
        int cut = -1;
        for (int space = rest.indexOf(QLatin1Char(' ')); space > 0; space = rest.indexOf(QLatin1Char(' '), space + 1)) {
            if (metrics.horizontalAdvance(rest.left(space)) > width)
                break;
            cut = space;
        }
        if (cut < 0)
            break; // a first word wider than the line
        lines << rest.left(cut);
        rest = rest.mid(cut + 1);
    }
    lines << metrics.elidedText(rest, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

void ClientSummaryCard::fitTexts()
{
    // The name has a line, the concern and the goal two; a text that needs
    // more ends in "…" where the last line runs out of width. The full text
    // stays in the tooltip.
    for (QLabel *label : {m_nameValue, m_concernValue, m_goalValue})
        fitLabel(label);
}

bool ClientSummaryCard::eventFilter(QObject *watched, QEvent *event)
{
    // Edit looks as Edit Client does: a click on it does what a click there
    // does, so it is never enabled while that one is not.
    if (watched == m_editTarget) {
        if (event->type() == QEvent::EnabledChange)
            m_quickEdit->setEnabled(m_editTarget->isEnabled());
        return QFrame::eventFilter(watched, event);
    }
    // A new text moves the grid's columns, so a value fitted to its old
    // width is fitted again to the width it was given.
    if (event->type() == QEvent::Resize) {
        auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->size().width() != resize->oldSize().width())
            fitLabel(qobject_cast<QLabel *>(watched));
    }
    // A style applied again (the theme, a clinic's larger type) gives the
    // value another font at the same width: its lines and its row's height
    // are measured again in that font, so no line falls below the label.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitLabel(qobject_cast<QLabel *>(watched));
    return QFrame::eventFilter(watched, event);
}

int ClientSummaryCard::textWidth(const QLabel *label)
{
    // As the label lays its text out: inside its margin, and with a framed
    // or bordered label's default indent of half an "x".
    int width = label->contentsRect().width() - 2 * label->margin();
    if (label->indent() >= 0)
        width -= label->indent();
    else if (label->frameWidth() > 0 || label->contentsRect() != label->rect())
        width -= label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    return width;
}

int ClientSummaryCard::textHeight(const QString &text, const QFont &font, int width)
{
    // Laid out as the label draws it: each line as tall as the fonts that
    // draw it (a fallback font's taller line included), and room for the
    // ink of every glyph, so a stacked accent over a capital ("Ễ") or a dot
    // below a letter ("Ọ") is not cut by the label's edge. The text sits
    // centred, so an overhang on one side is kept on both.
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = std::max<qreal>(0, QFontMetricsF(font).leading());
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        if (y > 0)
            y += leading;
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    qreal above = 0;
    qreal below = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QVector<quint32> glyphs = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (int i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF ink = raw.boundingRect(glyphs.at(i)).translated(positions.at(i));
            if (ink.isEmpty())
                continue;
            above = std::max(above, -ink.top());
            below = std::max(below, ink.bottom() - y);
        }
    }
    return int(std::ceil(y + 2 * std::max(above, below)));
}

void ClientSummaryCard::fitLabel(QLabel *label)
{
    if (!label || label->width() <= 0)
        return;
    const QString full = label->property(C::kPropFullText).toString();
    if (full.isEmpty())
        return;
    label->ensurePolished();
    const QFontMetrics metrics(label->font());
    const int lines = std::max(1, label->property(kPropLines).toInt());
    // The label's own word wrap measures a little differently from the
    // plain advance: check the result as the label lays it out, narrowing
    // the line and then dropping a line until it takes no more lines than
    // it has.
    const int width = textWidth(label);
    const int lineSpacing = std::max(1, metrics.lineSpacing());
    const int room = metrics.height() + (lines - 1) * lineSpacing;
    QString shown;
    bool fits = false;
    for (int count = lines; count >= 1 && !fits; --count) {
        for (int narrower = 0; narrower <= 8 && !fits; narrower += 2) {
            shown = fitToLines(full, metrics, width - narrower, count);
            fits = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, shown).height() <= room;
        }
    }
    if (label->text() != shown)
        label->setText(shown);
    // The row is as tall as the shown text really is in this font and at
    // this scale, inside the label's padding.
    const int padding = label->height() - label->contentsRect().height() + 2 * label->margin();
    const int height = textHeight(shown, label->font(), width) + padding;
    if (label->minimumHeight() != height || label->maximumHeight() != height)
        label->setFixedHeight(height);
}
