#pragma once

// The seed phrase on the system clipboard for a limited time only: it is cleared a minute after
// it was copied, and when the program quits, unless something else has replaced it meanwhile.

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>

class QString;

namespace velkor::ui::start {

class SeedClipboard : public QObject {
    Q_OBJECT

public:
    static constexpr int kClearAfterMs = 60 * 1000;

    // `clearAfterMs` is the time the phrase may stay; the object clears it at the application's
    // quit as well.
    explicit SeedClipboard(int clearAfterMs = kClearAfterMs, QObject* parent = nullptr);
    ~SeedClipboard() override;

    // The process-wide instance, owned by the application object; it outlives the start screen.
    static SeedClipboard& Instance();

    // Puts the phrase (secret) on the clipboard and starts the clock. Only a digest of the phrase
    // is kept, to recognise it later. False when there is no clipboard.
    bool Copy(const QString& phrase);
    // True while a copied phrase waits to be cleared.
    bool Pending() const;
    int ClearAfterMs() const;

public Q_SLOTS:
    // Empties the clipboard when it still holds the copied phrase; leaves anything else alone.
    void ClearIfHeld();

private:
    QTimer timer_;
    std::array<uint8_t, 32> digest_{};
    bool pending_ = false;
};

}  // namespace velkor::ui::start
