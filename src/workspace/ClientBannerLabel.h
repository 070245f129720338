#pragma once

#include <QLabel>

// The scanner workspace's client line, "CLIENT · NAME    •    PROFILE", on
// one line at every width. The name keeps its first letters before the
// profile word gives way (its blanks narrow, then it is cut, then it leaves
// the line); past that the name is cut to the room and ends in "…". A name
// in a right-to-left script keeps its own direction, so its "…" stands
// where the name ends. The whole name (and a cut profile word) is in the
// tooltip whenever it is cut.
class ClientBannerLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClientBannerLabel(QWidget *parent = nullptr);

    void showClient(const QString &name, const QString &profileWord);
    void showNoClient(const QString &profileWord);

    // The room the line needs at least: the fixed words and a cut name.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refit();

    QString m_name;
    QString m_profileWord;
    bool m_hasClient = false;
};
