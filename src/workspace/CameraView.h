#pragma once

#include <QImage>
#include <QLabel>
#include <QSize>
#include <QString>

// The camera side of the right pane: the live microscope view, which shows
// the welcome picture while no camera frame is shown, and the sensor
// workspace's notice behind the scanner panel.
class CameraView : public QLabel
{
    Q_OBJECT

public:
    explicit CameraView(QWidget *parent = nullptr);

    // Paints the welcome picture for the view's size (the photograph is
    // chosen once, for the given gender, and kept). False when it already
    // shows at this size.
    bool showWelcomePicture(const QString &gender);
    bool welcomePictureShown() const;
    QString welcomePicturePath() const { return m_picturePath; }
    QSize welcomePictureSize() const { return m_pictureSize; }
    // A painted camera frame in place of the welcome picture.
    void showLiveFrame(const QImage &picture);
    // The sensor workspace's notice in place of any picture.
    void showReportWorkspaceNotice();

protected:
    // The welcome picture follows the view's size, also when only the view
    // changes (the note beside it shown or hidden).
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_gender;
    QString m_picturePath;
    QSize m_pictureSize;
};
