#pragma once

#include <QTimer>
#include <QWidget>

namespace Ui {
class LockScreen;
}

// The busy overlay: a dimmed layer over the whole window with a turning loader and a status line.
// Hidden at construction; its owner shows, raises and hides it.
class LockScreen : public QWidget {
    Q_OBJECT

public:
    explicit LockScreen(QWidget* parent = nullptr);
    ~LockScreen() override;

    // Sets the line under the loader.
    void SetStatusText(const QString& text);
    // Shows the first frame and advances one frame every 40 ms.
    void StartAnimation();
    // Stops the loader; the current frame stays.
    void StopAnimation();
    // The dimmed background, for owners that restyle it.
    QWidget* GetBackgroundWidget() const;

public Q_SLOTS:
    void updateTime();

private:
    // The loader cycles through pages 1 to 30; page 0 is only the resting picture.
    static constexpr int kLastFrame = 30;
    static constexpr int kFrameIntervalMs = 40;

    Ui::LockScreen* ui_;
    QTimer frameTimer_;
    int frame_ = 0;
};
