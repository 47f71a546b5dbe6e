#pragma once
// A push button that shows a picture per state (up, pressed, disabled) in place of its caption,
// as the play buttons do.

#include <QAbstractButton>
#include <QPixmap>

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    // The caption names the pictures: caption + "U", "D", "X".
    explicit PictureButton(const QString& caption, QWidget* parent = nullptr);

    // Pictures by name; an empty name keeps no picture for that state.
    void SetPictures(const QString& up, const QString& down, const QString& disabled);
    QString upPicture() const { return upName_; }
    QString disabledPicture() const { return disabledName_; }

    QSize sizeHint() const override { return {30, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString upName_, downName_, disabledName_;
    QPixmap up_, down_, disabled_;
};
