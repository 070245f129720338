#include "results/WorkspaceLanguagePass.h"

#include "consultation/core/ConsultationCoreConstants.h"
#include "consultation/core/ReportLanguageUi.h"
#include "consultation/core/ReportTranslation.h"
#include "results/ResultsConstants.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>
#include <QVector>
#include <QWidget>

#include <algorithm>

namespace C = ConsultationCoreConstants;
namespace K = vornexa::results;

namespace {

bool insideVoiceDock(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String(K::kVoiceDockName))
            return true;
        if (w == root)
            break;
    }
    return false;
}

bool isMarked(const QString &text)
{
    return text.contains(QChar(C::kClientMarkOpen));
}

bool isRichLabel(const QLabel *label, const QString &text)
{
    return label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
}

} // namespace

void translateWorkspaceWidgets(const ReportLanguageUi &languageUi, QWidget *root)
{
    if (!root || languageUi.languageCode() == QLatin1String(K::kDefaultReportLanguage))
        return;
    WorkspaceLanguagePass pass;
    pass.apply(root, languageUi.languageCode(), languageUi.protectedTerms());
}

void WorkspaceLanguagePass::noteTranslation(const QString &source, const QString &translated)
{
    if (!translated.isEmpty() && translated != source)
        m_english.insert(translated, source);
}

QString WorkspaceLanguagePass::sourceOf(QHash<const QObject *, Shown> &table, const QObject *object,
                                        const QString &current) const
{
    const auto known = table.constFind(object);
    if (known != table.constEnd() && known->shown == current)
        return known->source;
    return m_english.value(current, current);
}

void WorkspaceLanguagePass::setShown(QHash<const QObject *, Shown> &table, const QObject *object, const QString &source,
                                     const QString &shown)
{
    if (source.isEmpty())
        table.remove(object);
    else
        table.insert(object, Shown{source, shown});
}

QString WorkspaceLanguagePass::translated(const QString &source)
{
    if (source.isEmpty())
        return source;
    // A client's value the program set off inside its text loses its marks
    // in English too, as every output shows it.
    if (m_code == QLatin1String(K::kDefaultReportLanguage))
        return isMarked(source) ? translateText(source, m_code, m_terms, 0) : source;
    // The same texts come back card after card ("View findings", "Show
    // review details"); each is translated once per language.
    auto known = m_done.constFind(source);
    if (known == m_done.constEnd()) {
        const QString text = translateText(source, m_code, clientWordsInside(source, m_terms), 0);
        known = m_done.insert(source, text);
        noteTranslation(source, text);
    }
    return known.value();
}

QStringList WorkspaceLanguagePass::clientWordsInside(const QString &source, const QStringList &terms)
{
    // What reaches the pass is the program's: a label that shows an answer
    // by itself is marked as the client's where it is built and left alone.
    // An answer inside a program text stays as typed, but an answer that
    // reads the same as the whole text or one of its lines ("Overview", a
    // condition typed as "Next step: Clarify sleep and wake times") protects
    // nothing there: that line is the program's own and follows the language.
    QStringList lines = source.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    // A line of an answer typed over several lines is the client's still.
    const auto lineOfAnAnswer = [&terms](const QString &term) {
        for (const QString &other : terms) {
            if (other.size() > term.size() && other.contains(QLatin1Char('\n')) && other.contains(term))
                return true;
        }
        return false;
    };
    QStringList inside;
    inside.reserve(terms.size());
    for (const QString &term : terms) {
        if (term != source && (!lines.contains(term.trimmed()) || lineOfAnAnswer(term)))
            inside << term;
    }
    return inside;
}

QString WorkspaceLanguagePass::translatedTip(const QString &source)
{
    const QString whole = translated(source);
    if (whole != source)
        return whole;
    // A tool tip may list parts, each translated on its own where it was
    // made ("Discuss first: 4; Wellness support: 10", "Report language -
    // A4 / 58 mm"); a part is translated as that widget translated it.
    static const QRegularExpression separator(QStringLiteral("; | - "));
    QString result;
    int from = 0;
    for (QRegularExpressionMatchIterator it = separator.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += translated(source.mid(from, match.capturedStart() - from)) + match.captured();
        from = match.capturedEnd();
    }
    if (from == 0)
        return whole;
    result += translated(source.mid(from));
    noteTranslation(source, result);
    return result;
}

void WorkspaceLanguagePass::apply(QWidget *root, const QString &code, const QStringList &protectedTerms,
                                  bool includeRoot)
{
    applyTo(root, code, protectedTerms, includeRoot, {});
}

void WorkspaceLanguagePass::apply(QWidget *root, const QString &code, const QStringList &protectedTerms,
                                  const std::function<bool(const QLabel *)> &later)
{
    applyTo(root, code, protectedTerms, false, later);
}

void WorkspaceLanguagePass::translateLabel(QLabel *label)
{
    const QString source = sourceOf(m_texts, label, label->text());
    QString shown = source;
    if (m_code != QLatin1String(K::kDefaultReportLanguage) && isRichLabel(label, source)) {
        shown = translateHtmlText(source, m_code, m_terms);
        noteTranslation(source, shown);
    } else {
        shown = translated(source);
    }
    if (label->text() != shown)
        label->setText(shown);
    setShown(m_texts, label, source, shown);
}

void WorkspaceLanguagePass::translateView(QTextEdit *edit)
{
    const QString current = edit->toHtml();
    const QString source = sourceOf(m_texts, edit, current);
    const QString shown =
        m_code == QLatin1String(K::kDefaultReportLanguage) ? source : translateHtmlText(source, m_code, m_terms);
    if (shown != current) {
        edit->setHtml(shown);
        // The view normalises what it is given; what it shows now is what
        // the next pass will find.
        setShown(m_texts, edit, source, edit->toHtml());
    } else {
        setShown(m_texts, edit, source, current);
    }
}

bool WorkspaceLanguagePass::applyPendingLabels(int budgetMs, int maxLabels, QList<QLabel *> *done)
{
    QElapsedTimer clock;
    clock.start();
    int count = 0;
    while (!m_pendingLabels.isEmpty()) {
        const QPair<QPointer<QLabel>, const QLabel *> pending = m_pendingLabels.takeFirst();
        m_pendingSet.remove(pending.second);
        if (!pending.first)
            continue;
        translateLabel(pending.first);
        if (done)
            done->append(pending.first);
        if (clock.elapsed() >= budgetMs || ++count >= maxLabels)
            return hasPendingLabels();
    }
    // The views left for later once the labels are done, in what is left
    // of the slice; a view takes a slice of its own when none is.
    while (!m_pendingViews.isEmpty()) {
        const QPointer<QTextEdit> view = m_pendingViews.takeFirst();
        if (!view)
            continue;
        translateView(view);
        if (clock.elapsed() >= budgetMs || ++count >= maxLabels)
            break;
    }
    return hasPendingLabels();
}

void WorkspaceLanguagePass::sortPendingLabels(const std::function<int(const QLabel *)> &key)
{
    std::stable_sort(
        m_pendingLabels.begin(), m_pendingLabels.end(),
        [&key](const QPair<QPointer<QLabel>, const QLabel *> &a, const QPair<QPointer<QLabel>, const QLabel *> &b) {
            return key(a.second) < key(b.second);
        });
}

void WorkspaceLanguagePass::applyTo(QWidget *root, const QString &code, const QStringList &protectedTerms,
                                    bool includeRoot, const std::function<bool(const QLabel *)> &later)
{
    if (!root)
        return;
    if (code != m_code || protectedTerms != m_terms) {
        m_code = code;
        m_terms = protectedTerms;
        m_done.clear();
    }
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    if (includeRoot)
        widgets.prepend(root);
    for (QWidget *widget : qAsConst(widgets)) {
        if (insideVoiceDock(widget, root) || widget->property(K::kPropKeepOriginal).toBool())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (later && later(label)) {
                if (!m_pendingSet.contains(label)) {
                    m_pendingSet.insert(label);
                    m_pendingLabels.append(qMakePair(QPointer<QLabel>(label), static_cast<const QLabel *>(label)));
                }
            } else {
                translateLabel(label);
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QString source = sourceOf(m_texts, button, button->text());
            const QString shown = translated(source);
            if (button->text() != shown)
                button->setText(shown);
            setShown(m_texts, button, source, shown);
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            const bool blocked = combo->blockSignals(true);
            QVector<Shown> items = m_items.value(combo);
            items.resize(combo->count());
            for (int i = 0; i < combo->count(); ++i) {
                const QString current = combo->itemText(i);
                const QString source = items.at(i).shown == current && !items.at(i).source.isEmpty()
                                           ? items.at(i).source
                                           : m_english.value(current, current);
                const QString shown = translated(source);
                if (current != shown)
                    combo->setItemText(i, shown);
                items[i] = Shown{source, shown};
            }
            m_items.insert(combo, items);
            combo->blockSignals(blocked);
        } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
            // Rows hold a name and its label on lines of their own; each
            // line is translated alone.
            const bool blocked = list->blockSignals(true);
            QVector<Shown> items = m_items.value(list);
            items.resize(list->count());
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem *item = list->item(i);
                const QString current = item->text();
                const QString source = items.at(i).shown == current && !items.at(i).source.isEmpty()
                                           ? items.at(i).source
                                           : m_english.value(current, current);
                QStringList lines = source.split(QLatin1Char('\n'));
                for (QString &line : lines)
                    line = translated(line);
                const QString shown = lines.join(QLatin1Char('\n'));
                if (current != shown)
                    item->setText(shown);
                items[i] = Shown{source, shown};
            }
            m_items.insert(list, items);
            list->blockSignals(blocked);
        } else if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
            if (edit->isReadOnly()) {
                // A read-only view holds a whole document, which a new text
                // lays out again: a pass that leaves labels for later leaves
                // the views too, one a slice.
                if (!later)
                    translateView(edit);
                else if (!m_pendingViews.contains(edit))
                    m_pendingViews.append(edit);
            }
        }
        const QString tipSource = sourceOf(m_tips, widget, widget->toolTip());
        const QString tip = translatedTip(tipSource);
        if (widget->toolTip() != tip)
            widget->setToolTip(tip);
        setShown(m_tips, widget, tipSource, tip);
    }
    const QList<QAction *> actions = root->findChildren<QAction *>();
    for (QAction *action : actions) {
        const QString source = sourceOf(m_texts, action, action->text());
        const QString shown = translated(source);
        if (action->text() != shown)
            action->setText(shown);
        setShown(m_texts, action, source, shown);
    }
}
