#pragma once

#include <QLabel>

// The scanner workspace's client line, "CLIENT · NAME    •    PROFILE", on
// one line at every width. The name, cut to its characters, gives way to
// the room the line has and ends in "…", while the words around it stay
// whole; a name in a right-to-left script keeps its own direction, so its
// "…" stands where the name ends. The whole name is in the tooltip whenever
// it is cut.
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
