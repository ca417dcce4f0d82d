#pragma once

#include <QWidget>

class QPushButton;

// The compact quotes bar of a side-bar entry: one "..." button whose click the entry uses to
// open the full quote card.
class QuotesControlWidget : public QWidget {
    Q_OBJECT

public:
    explicit QuotesControlWidget(QWidget* parent = nullptr);

Q_SIGNALS:
    void Clicked();

private:
    QPushButton* button_ = nullptr;
};
