#pragma once

#include <QDialog>

namespace Ui {
class ProgressBar;
}

namespace velkor::widgets {

// A small modal progress dialog: a caption, a bar and a Cancel button. Only its owner closes it
// (accept, reject or done): Escape and close requests from the window system are refused, so a
// long-running step it watches cannot be abandoned half-way by a stray key.
class ProgressBar : public QDialog {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);
    ~ProgressBar() override;

Q_SIGNALS:
    // The user pressed Cancel (at most once: the button is then disabled).
    void Canceled();

public Q_SLOTS:
    // Sets the caption above the bar.
    void SetTextInfo(const QString& text);
    // Sets the maximum first, then the value; a maximum of 0 shows the busy indicator.
    void SetValueAndMaximum(int value, int max);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnCancelClicked();

    Ui::ProgressBar* ui_;
};

}  // namespace velkor::widgets
