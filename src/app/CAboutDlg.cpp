/*
 * Builds the about box: a column of fixed texts beside a looping robot animation, with an OK
 * button below it that accepts the dialog. The animation widget's own timer steps a frame counter
 * and asks for a repaint, and each paint passes that frame's share of the cycle to
 * drawRobotPicture.
 */
#include "app/CAboutDlg.h"

#include "app/RobotPicture.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The animation area: frames of one step, painted in turn, from the first to the last and
// again from the first.
class WalkingRobot : public QWidget {
public:
    explicit WalkingRobot(QWidget* parent) : QWidget(parent) {
        setFixedSize(120, 100);
        setAttribute(Qt::WA_TranslucentBackground);
        // The timer is a child of the widget, so it stops and is freed along with it.
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // With 16 frames the fraction runs 0, 1/16 … 15/16 and then wraps to 0, so the picture
            // never gets a value of 1.
            frame_ = (frame_ + 1) % FrameCount;
            update();
        });
        // 16 frames at 60 ms make one cycle of 960 ms.
        timer->start(60);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        drawRobotPicture(p, QRectF(4, 8, 112, 88), static_cast<double>(frame_) / FrameCount);
    }

private:
    static constexpr int FrameCount = 16;
    int frame_ = 0;
};

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Version Tarvik");
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel("Tarvik Version 1.0"));
    texts->addWidget(new QLabel("Motion editor for the Koru VRN-5"));
    texts->addWidget(new QLabel("Copyright (C) Tolq Corporation"));
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(new WalkingRobot(this));
    top->addLayout(texts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}
