#pragma once

#include "ui/widgets/IconImage.h"

#include <QLabel>
#include <QWidget>

#include <string>

namespace velkor::widgets {

// Two overlapping coin icons for a currency pair: the left icon covers the left 60 % of the
// widget and stands in front, the right icon the right 60 %.
class CurrencyIconWidget : public QWidget {
    Q_OBJECT

public:
    explicit CurrencyIconWidget(QWidget* parent = nullptr);

    // The image files of the two icons (coin icon paths); nothing is shown for an empty path.
    void SetLeftIcon(const std::string& path);
    void SetRightIcon(const std::string& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceOverlay();

    QWidget* overlay_ = nullptr;
    IconImage<QLabel>* left_ = nullptr;
    IconImage<QLabel>* right_ = nullptr;
};

}  // namespace velkor::widgets
