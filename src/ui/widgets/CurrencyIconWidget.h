#pragma once

#include <QWidget>

#include <string>

class QLabel;

namespace velkor::widgets {

// Two overlapping coin icons for a currency pair: the left icon covers the left 60 % of the
// widget and stands in front, the right icon the right 60 %.
class CurrencyIconWidget : public QWidget {
    Q_OBJECT

public:
    explicit CurrencyIconWidget(QWidget* parent = nullptr);

    // Style sheets of the two icons (coin icon style sheets).
    void SetLeftIconStyleSheet(const std::string& styleSheet);
    void SetRightIconStyleSheet(const std::string& styleSheet);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceOverlay();

    QWidget* overlay_ = nullptr;
    QLabel* left_ = nullptr;
    QLabel* right_ = nullptr;
};

}  // namespace velkor::widgets
