/*
 * Copy puts the text on the clipboard, records its SHA-256 digest and starts a one-shot timer. The
 * timeout and the application's aboutToQuit both end in ClearIfHeld, which hashes the current
 * clipboard text and empties the clipboard only when the digests match. The pending_ flag links
 * the two: Copy sets it and the first ClearIfHeld drops it, so further calls do nothing until the
 * next copy.
 */
#include "ui/start/SeedClipboard.h"

#include "core/private/crypto/Crypto.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QString>

#include <openssl/crypto.h>

namespace velkor::ui::start {
namespace {

// The cast fails both without an application object and for a plain QCoreApplication, so the
// clipboard is asked for only under a GUI application.
QClipboard* Clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::clipboard()
                                                                                 : nullptr;
}

std::array<uint8_t, 32> DigestOf(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    const auto digest = core::crypto::Sha256(utf8.constData(), static_cast<size_t>(utf8.size()));
    // This UTF-8 buffer is a second plain copy of the secret, so it is wiped before it is freed.
    OPENSSL_cleanse(utf8.data(), static_cast<size_t>(utf8.size()));
    return digest;
}

}  // namespace

SeedClipboard::SeedClipboard(int clearAfterMs, QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(clearAfterMs);
    connect(&timer_, &QTimer::timeout, this, &SeedClipboard::ClearIfHeld);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, &SeedClipboard::ClearIfHeld);
    }
}

SeedClipboard::~SeedClipboard() {
    // The clipboard itself is cleared at the application's quit, while it still exists.
    OPENSSL_cleanse(digest_.data(), digest_.size());
}

SeedClipboard& SeedClipboard::Instance() {
    // The application object deletes the instance as its child; the QPointer then turns null
    // instead of dangling.
    static QPointer<SeedClipboard> instance;
    if (instance.isNull()) {
        instance = new SeedClipboard(kClearAfterMs, QCoreApplication::instance());
    }
    return *instance;
}

bool SeedClipboard::Copy(const QString& phrase) {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(phrase, QClipboard::Clipboard);
    digest_ = DigestOf(phrase);
    pending_ = true;
    // Starting a running timer restarts it, so a second copy gets the full interval.
    timer_.start();
    return true;
}

bool SeedClipboard::Pending() const {
    return pending_;
}

int SeedClipboard::ClearAfterMs() const {
    return timer_.interval();
}

void SeedClipboard::ClearIfHeld() {
    if (!pending_) {
        return;
    }
    pending_ = false;
    timer_.stop();
    if (QClipboard* clipboard = Clipboard()) {
        const auto held = DigestOf(clipboard->text(QClipboard::Clipboard));
        if (CRYPTO_memcmp(held.data(), digest_.data(), digest_.size()) == 0) {
            clipboard->clear(QClipboard::Clipboard);
        }
    }
    OPENSSL_cleanse(digest_.data(), digest_.size());
}

}  // namespace velkor::ui::start

#include "moc_SeedClipboard.cpp"
