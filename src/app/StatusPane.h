#pragma once
// The status bar's message pane. A text wider than the pane, such as the camera's place after
// long drags, goes on a second line, broken first at its double blank, so that it is read whole
// at the window's width. The pane keeps the room of two lines from the start: a change of its
// text never changes the size of the view above it, nor so the places of the panels beside it.
// A text that needs more lines than that ends its second line with an ellipsis and shows whole
// in the pane's tool tip.

#include <QLabel>
#include <QString>

class StatusPane : public QLabel {
public:
    explicit StatusPane(const QString& text, QWidget* parent = nullptr);

    void setStatus(const QString& text);
    // The text as it was set, whatever lines it is shown on.
    QString status() const { return status_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void keepRoomForLines();
    void showLines();

    QString status_;
};
