#pragma once
// The picture shown over the main window while it opens: it goes after 1,550 ms or at the
// first key or mouse press anywhere in the program, which it swallows.

#include <QPixmap>
#include <QWidget>

class QEvent;

class CSplashWindow : public QWidget {
    Q_OBJECT
public:
    static void EnableSplash(bool enable);
    // Shows the splash over `owner` when enabled and none is showing.
    static void ShowSplash(QWidget* owner);
    // True when the event was a press that closed the splash; the event is then consumed.
    static bool PreTranslateSplashMessage(QObject* receiver, QEvent* event);
    static CSplashWindow* current() { return splash_; }
    // The picture, drawn here: also the about box's first frame.
    static QPixmap picture();

    ~CSplashWindow() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    explicit CSplashWindow(QWidget* owner);
    // Centred on the owner's frame, kept inside the screen's usable area.
    void CentreOverOwner();
    void HideSplashScreen();

    QPixmap bitmap_;
    QWidget* owner_;
    int timer_ = 0;

    static bool enabled_;
    static CSplashWindow* splash_;
};
