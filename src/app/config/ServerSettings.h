#pragma once

#include <QUrl>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkor::config {

// One server entry of a wallet's configuration (a coin network, the relay or the Monero wallet
// processes), handed to the observers. Absent entries stay empty.
struct ServerSettings {
    QUrl explorer_url;                          // web site of the block explorer
    QUrl explorer_api_url;                      // REST API of the explorer (Ethereum chains)
    std::string tx_path;                        // path of a transaction page; the transaction id follows it
    std::string api_key;                        // explorer API key: a credential, never logged
    std::vector<QUrl> nodes;                    // node URLs in the configured order
    std::map<std::string, uint16_t> rpc_ports;  // "main" and "swaps" wallet-process ports
    // Trust for servers whose certificate no system CA signs, set by the user per server entry:
    // PEM files of extra CAs ("tls"/"ca-files"), and SHA-256 fingerprints of accepted server
    // certificates as hex ("tls"/"cert-sha256"). Nothing else lets a certificate error pass.
    std::vector<std::string> ca_files;
    std::vector<std::string> cert_sha256;
    // BTC-like networks: the fee rate (smallest units per 1000 virtual bytes, "min-fee-rate") taken
    // when the server has neither an estimate nor a relay fee to give.
    std::optional<uint64_t> min_fee_rate;
    // BTC-like networks: the block the wallet's checked header chain starts from ("checkpoint":
    // "height" and "hash", the block hash as explorers show it); without it the chain starts at
    // the genesis block the server shows, which must be the network's own.
    struct Checkpoint {
        int64_t height = 0;
        std::string hash;

        bool operator==(const Checkpoint& other) const = default;
    };
    std::optional<Checkpoint> checkpoint;
};

}  // namespace velkor::config
