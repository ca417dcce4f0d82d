#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace velkor::widgets {

// A password input with a show/hide ("peephole") button beside it. Owners reach the inner line
// edit for its placeholder, its returnPressed signal, event filters and focus.
class PasswordLineEdit : public QWidget {
    Q_OBJECT

public:
    explicit PasswordLineEdit(QWidget* parent = nullptr);
    ~PasswordLineEdit() override;

    // The inner line edit; never null.
    QLineEdit* GetLineEdit() const;
    // The typed text.
    QString Text() const;
    // Empties the field.
    void Clear();
    // Puts the keyboard focus in the field.
    void SetFocus();
    // Shows (true) or hides the typed text, exactly as a click on the peephole button would.
    void SetPasswordVisible(bool visible);

    // Connected to the peephole button; not for outside callers.
    void OnPeepholeButtonClicked(bool checked);

private:
    QLineEdit* lineEdit_ = nullptr;
    QPushButton* peephole_ = nullptr;
};

}  // namespace velkor::widgets
