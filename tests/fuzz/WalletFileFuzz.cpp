// The encrypted wallet file ("quorvex.wallet"). The first input byte picks the case:
//  even: the rest is a whole file on disk, opened as the user would open it;
//  odd:  the rest gives a password, a seed phrase and one damaged byte; real files of formats 2
//        and 3 holding the phrase are made, damaged, and read back.

#include "FuzzSupport.h"

#include "core/appdata/AppData.h"

#include "app/utils/FileSystem.h"
#include "common/FastWalletKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace velkor::fuzz::wallet_file_fuzz {

using velkor::core::WalletId;
using velkor::core::appdata::AppData;

namespace {

const WalletId& FuzzWallet() {
    static const WalletId id(QUuid::fromString(QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0")));
    return id;
}

// Any file on disk: opening it never throws, and without the right digest or tag it never opens.
void OpenWholeFile(const uint8_t* data, size_t size) {
    const std::string path = AppData::GetWalletFilePath(FuzzWallet());
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    QFile file(QString::fromStdString(path));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
               static_cast<qint64>(size));
    file.close();
    const auto [opened, message] = AppData::Load(FuzzWallet(), "password");
    FUZZ_CHECK(opened == message.empty());
    if (opened) {
        // Only a file written with this password can open: check the document is really there.
        FUZZ_CHECK(AppData::CheckPassword(FuzzWallet(), "password"));
    }
    // The payload readers on the same bytes, under both formats and an empty password.
    const std::vector<uint8_t> payload(data, data + size);
    for (uint32_t format : {1u, 2u, 3u}) {
        const auto document = AppData::Unpack(format, payload, "");
        if (document) {
            for (uint32_t written : {2u, 3u}) {
                const auto packed = AppData::Pack(written, *document, "");
                FUZZ_CHECK(packed.has_value());
                FUZZ_CHECK(AppData::Unpack(written, *packed, "") == document);
            }
        }
    }
}

// A file with one damaged byte gives back the stored phrase intact or nothing at all.
void DamageOneByte(const uint8_t* data, size_t size) {
    if (size < 3) {
        return;
    }
    const size_t position = data[0] | (static_cast<size_t>(data[1]) << 8);
    const uint8_t mask = data[2] == 0 ? 0x01 : data[2];
    std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
    const size_t split = rest.find('\n');
    const std::string password = rest.substr(0, split);
    std::vector<std::string> words;
    if (split != std::string::npos) {
        std::string phrase = rest.substr(split + 1);
        for (size_t start = 0; start <= phrase.size();) {
            const size_t end = std::min(phrase.find(' ', start), phrase.size());
            words.push_back(phrase.substr(start, end - start));
            start = end + 1;
        }
    }
    nlohmann::json document = {{"version", 1}, {"wallet", {{"mnemonic", words}}}};
    for (uint32_t format : {2u, 3u}) {
        const auto payload = AppData::Pack(format, document, password);
        if (!payload) {
            // Only a phrase that is not UTF-8 text cannot be written.
            bool textError = false;
            try {
                (void)document.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
            } catch (const nlohmann::json::type_error&) {
                textError = true;
            }
            FUZZ_CHECK(textError);
            return;
        }
        // The undamaged payload reads back exactly.
        FUZZ_CHECK(AppData::Unpack(format, *payload, password) == document);

        // Format header (4 bytes) and payload as on disk.
        std::vector<uint8_t> file = {static_cast<uint8_t>(format), 0, 0, 0};
        file.insert(file.end(), payload->begin(), payload->end());
        const size_t at = position % file.size();
        file[at] ^= mask;
        const uint32_t readFormat =
            file[0] | (file[1] << 8) | (file[2] << 16) | (static_cast<uint32_t>(file[3]) << 24);
        const std::vector<uint8_t> damaged(file.begin() + 4, file.end());
        AppData::UnpackError error = AppData::UnpackError::WrongPassword;
        const auto read = AppData::Unpack(readFormat, damaged, password, &error);
        if (format == 3) {
            // Format 3 covers every byte and names the damage as such; read as an older format
            // its random salt never gives sizes that fit.
            FUZZ_CHECK(!read.has_value());
            FUZZ_CHECK(error == AppData::UnpackError::Damaged);
        } else if (read) {
            FUZZ_CHECK(*read == document);
            // Only a byte outside what the digest covers can be damaged unnoticed: the format
            // field, or the last cipher block when it holds nothing but padding.
            const size_t textSize =
                document.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict).size();
            const bool inHeader = at < 4;
            const bool inPaddingBlock = at >= file.size() - 16 && textSize % 16 == 0;
            FUZZ_CHECK(inHeader || inPaddingBlock);
        }
        // A wrong password never opens the undamaged payload.
        FUZZ_CHECK(!AppData::Unpack(format, *payload, password + "x").has_value());
    }
}

}  // namespace

VELKOR_FUZZ_TARGET(wallet_file) {
    velkor::fuzz::UseQtWithPrivateHome();
    velkor::test::UseFastWalletKey();
    if (size == 0) {
        return 0;
    }
    if (data[0] % 2 == 0) {
        OpenWholeFile(data + 1, size - 1);
    } else {
        DamageOneByte(data + 1, size - 1);
    }
    return 0;
}
}  // namespace velkor::fuzz::wallet_file_fuzz
