#include "core/database/sql/StoredUserValue.h"

#include "core/database/sql/MakeVelkorDatabase.h"

#include <QThreadPool>

namespace velkor::core::database::sql {

StoredUserValue::StoredUserValue(DatabaseSettings settings, std::string key, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), key_(std::move(key)), tasks_(std::make_unique<QThreadPool>()) {
    // One thread, so a write asked after the read reaches the file after it.
    tasks_->setMaxThreadCount(1);
}

StoredUserValue::~StoredUserValue() {
    // A read that ends now posts its answer to this object, which Qt drops once it is gone.
    tasks_->waitForDone();
}

void StoredUserValue::Load() {
    if (loading_ || loaded_) {
        return;
    }
    loading_ = true;
    tasks_->start([this, settings = settings_, key = key_] {
        std::optional<std::string> stored;
        if (!MakeVelkorDatabase(settings)->GetUserData(key, stored)) {
            stored.reset();
        }
        // The destructor waits for this task, so the object is still there to be posted to.
        QMetaObject::invokeMethod(this, [this, stored] { OnRead(stored); }, Qt::QueuedConnection);
    });
}

void StoredUserValue::OnRead(std::optional<std::string> stored) {
    loading_ = false;
    loaded_ = true;
    if (!set_early_) {
        value_ = stored;
        stored_ = std::move(stored);
    }
    Q_EMIT Loaded();
}

void StoredUserValue::Set(const std::string& value) {
    value_ = value;
    if (!loaded_) {
        set_early_ = true;
    }
    if (stored_ == value) {
        return;
    }
    stored_ = value;
    tasks_->start([settings = settings_, key = key_, value] {
        MakeVelkorDatabase(settings)->SetUserData(key, value);
    });
}

}  // namespace velkor::core::database::sql

#include "moc_StoredUserValue.cpp"
