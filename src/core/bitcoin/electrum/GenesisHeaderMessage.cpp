#include "core/bitcoin/electrum/GenesisHeaderMessage.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/Crypto.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace velkor::core::bitcoin::electrum {

namespace {

struct KnownGenesis {
    const char* hash;
    const char* name;
    bool main;
    // A network with its own public chain, rather than a private chain's usual start.
    bool shared;
};

// Bitcoin's public networks and its regtest; regtest is where private chains begin.
constexpr KnownGenesis kBitcoinGenesis[] = {
    {"000000000019d6689c085ae165831e934ff763ae46a2a6c172b3f1b60a8ce26f", "Bitcoin", true, true},
    {"000000000933ea01ad0ee984209779baaec3ced90fa3f408719526f8d77f4943", "Bitcoin testnet3", false, true},
    {"00000000da84f2bafbbc53dee25a72ae507ff4914b867c565be350b0da8bf043", "Bitcoin testnet4", false, true},
    {"00000008819873e925422c1ff0f99f7cc9bbb232af63a077a480a3633bee1ef6", "Bitcoin signet", false, true},
    {"0f9188f13cb7b2c71f2a335e3a4fc328bf5beb436012afca590b1a11466e2206", "Bitcoin regtest", false, false},
};

const KnownGenesis* FindGenesis(const std::string& hash) {
    for (const KnownGenesis& known : kBitcoinGenesis) {
        if (hash == known.hash) {
            return &known;
        }
    }
    return nullptr;
}

std::string FoundName(const std::string& hash) {
    const KnownGenesis* known = FindGenesis(hash);
    return known != nullptr ? known->name : "genesis block " + hash;
}

}  // namespace

GenesisHeaderMessage::GenesisHeaderMessage(std::function<void(const std::string&)> onAnswer)
    : ElectrumRequest(QStringLiteral("blockchain.block.header"), {QStringLiteral("0")}),
      on_answer_(std::move(onAnswer)) {}

void GenesisHeaderMessage::ParseResult(const nlohmann::json& reply) {
    std::string hash;
    SettleFrom(reply, [&hash](const nlohmann::json& result) -> std::optional<std::string> {
        const std::string text = result.is_string() ? result.get<std::string>() : std::string();
        if (text.size() != 160 || !utils::IsPlainHex(text)) {
            throw Error{2, "malformed genesis header"};
        }
        const crypto::Digest digest = crypto::DoubleSha256(utils::FromHex(text));
        hash = utils::ToHex(utils::Bytes(digest.begin(), digest.end()), true);
        return hash;
    });
    // A reply with neither a result nor an error settles nothing by itself; nobody waits for this
    // message but the connection's handshake, which must not wait for ever.
    if (!IsFinished()) {
        SetError(Error{2, "malformed genesis header"});
    }
    if (on_answer_) {
        on_answer_(hash);
    }
}

std::optional<network::NetworkMismatch> GenesisHeaderMessage::CheckNetwork(const std::string& serverName,
                                                                           bool testnet, const std::string& hash) {
    const KnownGenesis* known = FindGenesis(hash);
    if (serverName == "bitcoin") {
        // A private regtest chain has the main network's form in the main network wallet a
        // Monero regtest chain needs beside it, and the test network's otherwise.
        const bool fits = testnet ? !(known != nullptr && known->main)
                                  : known != nullptr && (known->main || !known->shared);
        if (fits) {
            return std::nullopt;
        }
        return network::NetworkMismatch{testnet ? "Bitcoin testnet" : "Bitcoin", FoundName(hash)};
    }
    if (serverName == "orvelle") {
        // Orvelle's chains are its own: only a public Bitcoin network is known to be another.
        if (known == nullptr || !known->shared) {
            return std::nullopt;
        }
        return network::NetworkMismatch{testnet ? "Orvelle testnet" : "Orvelle", known->name};
    }
    return std::nullopt;
}

}  // namespace velkor::core::bitcoin::electrum
