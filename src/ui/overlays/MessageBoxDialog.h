#pragma once

#include <QDialog>

#include <optional>

namespace Ui {
class MessageBoxDialog;
}

// A modal, frameless box with a title, a rich-text message and up to two answer buttons (green
// for the affirmative answer, red for the other). It closes only through one of its buttons, so
// a question cannot be dismissed without an answer.
class MessageBoxDialog : public QDialog {
    Q_OBJECT

public:
    MessageBoxDialog(const QString& title, const QString& text, const QString& greenText,
                     const QString& redText, QWidget* parent = nullptr);
    ~MessageBoxDialog() override;

    // Sets the title (plain text), the message (rich text: callers escape text from outside
    // with QString::toHtmlEscaped) and the button texts; a button with an empty text is hidden.
    void SetMessage(const QString& title, const QString& text, const QString& greenText,
                    const QString& redText);
    // True only when the green button closed the box during its latest showing.
    bool GetResult() const;

private Q_SLOTS:
    void OnClosePushButtonClicked();
    void OnGreenPushButtonClicked();
    void OnRedPushButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Answer(bool answer);
    void CentreOverWindow();

    Ui::MessageBoxDialog* ui_;
    std::optional<bool> result_;
};
