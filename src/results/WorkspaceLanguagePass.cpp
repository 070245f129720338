#include "results/WorkspaceLanguagePass.h"

#include "consultation/core/ReportLanguageUi.h"
#include "consultation/core/ReportTranslation.h"
#include "results/ResultsConstants.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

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

} // namespace

void translateWorkspaceWidgets(const ReportLanguageUi &languageUi, QWidget *root)
{
    const QString code = languageUi.languageCode();
    if (!root || code == QLatin1String(K::kDefaultReportLanguage))
        return;
    const QStringList terms = languageUi.protectedTerms();
    // The same texts come back card after card ("View findings", "Show
    // review details"); each is translated once per pass.
    QHash<QString, QString> done;
    const auto text = [&code, &terms, &done](const QString &source) {
        if (source.isEmpty())
            return source;
        auto known = done.constFind(source);
        if (known == done.constEnd())
            known = done.insert(source, translateText(source, code, terms, 0));
        return known.value();
    };
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (insideVoiceDock(widget, root) || widget->property(K::kPropKeepOriginal).toBool())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const bool rich = label->textFormat() == Qt::RichText
                              || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            label->setText(rich ? translateHtmlText(label->text(), code, terms) : text(label->text()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            button->setText(text(button->text()));
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            const bool blocked = combo->blockSignals(true);
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, text(combo->itemText(i)));
            combo->blockSignals(blocked);
        } else if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
            if (edit->isReadOnly())
                edit->setHtml(translateHtmlText(edit->toHtml(), code, terms));
        }
        widget->setToolTip(text(widget->toolTip()));
    }
    const QList<QAction *> actions = root->findChildren<QAction *>();
    for (QAction *action : actions)
        action->setText(text(action->text()));
}
