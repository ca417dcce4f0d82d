#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::test {

// The whole file; empty when it cannot be read.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
    return {data.begin(), data.end()};
}

}  // namespace velkor::test
