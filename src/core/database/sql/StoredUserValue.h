#pragma once

#include "core/identity/DatabaseSettings.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

class QThreadPool;

namespace velkor::core::database::sql {

// One entry of the wallet store's user data, kept here for an object whose thread must never wait
// for the store file (an observer on the GUI thread remembering the node it last used). The
// entry is read once and written only when it changes, both on a thread of its own in the order
// they were asked. Lives on the thread that made it.
class StoredUserValue : public QObject {
    Q_OBJECT

public:
    StoredUserValue(DatabaseSettings settings, std::string key, QObject* parent = nullptr);
    // Waits for the reads and writes asked so far: a write is not lost when its owner goes.
    ~StoredUserValue() override;

    // Starts the read unless it has started already; Loaded follows on this object's thread.
    void Load();
    // True once the read has ended, whether the store held the entry, lacked it or failed.
    bool IsLoaded() const { return loaded_; }
    // The value read or set last; nothing before the read ends or when the store lacks it.
    const std::optional<std::string>& Value() const { return value_; }
    // Keeps `value` and writes it off this thread, unless the store is known to hold it already.
    void Set(const std::string& value);

Q_SIGNALS:
    void Loaded();

private:
    void OnRead(std::optional<std::string> stored);

    DatabaseSettings settings_;
    std::string key_;
    std::optional<std::string> value_;
    // What the store holds as far as this object knows: equal to value_ once read or written.
    std::optional<std::string> stored_;
    bool loading_ = false;
    bool loaded_ = false;
    // Set before the read ended: the read's answer must not undo it.
    bool set_early_ = false;
    std::unique_ptr<QThreadPool> tasks_;
};

}  // namespace velkor::core::database::sql
