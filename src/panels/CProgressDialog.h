#pragma once
// A modeless window showing the progress of a long computation with a bar, a percentage and a
// status line, while the window that started it is disabled. Cancel only records the request;
// the owner closes the dialog.

#include <QDialog>
#include <QPointer>
#include <string>

class QLabel;
class QProgressBar;

class CProgressDialog : public QDialog {
    Q_OBJECT
public:
    // There is no caption table: every caption id opens with an empty caption.
    explicit CProgressDialog(int captionId = 0);
    ~CProgressDialog() override;

    // Disables the owner (the given window's top-level window, else the active window) and
    // shows the dialog.
    bool Create(QWidget* owner = nullptr);
    void DestroyWindow();

    void SetStatus(const std::string& text);
    void SetRange(int lower, int upper);
    // Dispatches waiting events first so that the program stays live; returns the old position.
    int SetPos(int position);
    void PumpMessages();
    void UpdatePercent(int position);

    int captionId;
    int lower = 0;
    int upper = 100;
    int step = 10;
    bool cancelled = false;

    QProgressBar* progressBar() const { return progress_; }
    QLabel* percentLabel() const { return percent_; }
    QLabel* statusLabel() const { return status_; }
    int PercentTextWrites() const { return percentWrites_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void accept() override;
    void reject() override;

private:
    void ReEnableOwner();

    bool ownerDisabled_ = false;
    QPointer<QWidget> owner_;
    QLabel* status_;
    QLabel* percent_;
    QProgressBar* progress_;
    int percentWrites_ = 0;
};
