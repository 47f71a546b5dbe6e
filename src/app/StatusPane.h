#pragma once
// The status bar's message pane. A text wider than the pane, such as the camera's place after
// long drags, goes on more lines, broken first at its double blank, so that it is read whole
// at the window's width; the status bar grows to hold the lines and shrinks back after them.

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

private:
    void showLines();

    QString status_;
};
