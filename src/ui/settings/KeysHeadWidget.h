#pragma once

#include <QWidget>

class QLabel;

// The header over the address list: "All assets:" and the column captions.
class KeysHeadWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 94;

    explicit KeysHeadWidget(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QLabel* label_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
};
