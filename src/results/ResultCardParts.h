#pragma once

#include <QList>
#include <QPointer>

#include <functional>
#include <vector>

class QFrame;
class QWidget;
struct WorkspaceBuild;

// A card built in parts, so that a window that stays responsive while it is
// built can spread a large card over several short slices. The parts run in
// order and make the same card as running them at once. Each part gets the
// list to note the widgets it put into the card (for the text pass and
// typography after it); the card itself counts as put by the first part.
class ResultCardParts
{
public:
    using Part = std::function<void(QList<QWidget *> &placed)>;

    explicit ResultCardParts(QFrame *card);

    void add(Part part);
    QFrame *card() const;
    bool isComplete() const;

    // Runs every part that is left and returns the card, for a caller that
    // places it itself.
    QFrame *buildAll();
    // Runs the next part into build: the first appends the card to
    // build.page, the later ones note what they put in build.placed. True
    // once the last part ran.
    bool buildNext(const WorkspaceBuild &build);

private:
    QPointer<QFrame> m_card;
    std::vector<Part> m_parts;
    size_t m_next = 0;
};
