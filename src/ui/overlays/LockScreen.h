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
    // Shows the first frame and advances one frame every 40 ms for at most the animation limit;
    // a wait that lasts longer shows the resting picture instead of repainting the window 25
    // times a second for as long as it lasts. With a still time set, the picture shown stays for
    // that long before the first frame.
    void StartAnimation();
    // Stops the loader; the current frame stays.
    void StopAnimation();
    // How long the loader turns after a start (kAnimationLimitMs unless set); 0 or less: no limit.
    void SetAnimationLimit(int limitMs);
    // How long a start keeps the picture shown before the loader turns; 0 (unless set): no wait.
    void SetStillTime(int stillMs);
    // The dimmed background, for owners that restyle it.
    QWidget* GetBackgroundWidget() const;

public Q_SLOTS:
    void updateTime();

private:
    // The loader's pictures, pages 0 to kLastFrame of the stack.
    void MakeFrames();
    // Makes the picture of the stack's page `page`, once.
    void MakePicture(int page);

    // The loader cycles through pages 1 to 30; page 0 is only the resting picture.
    static constexpr int kLastFrame = 30;
    static constexpr int kFrameIntervalMs = 40;
    static constexpr int kAnimationLimitMs = 6000;

    Ui::LockScreen* ui_;
    QTimer frameTimer_;
    int frame_ = 0;
    int limitMs_ = kAnimationLimitMs;
    int stillMs_ = 0;
    // A start waits out the still time; the timer's next tick shows the first frame.
    bool still_ = false;
    // Frames shown since the latest start.
    int ticks_ = 0;
};
