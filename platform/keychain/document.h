#pragma once

#include "platform/keychain/cryptography.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvex {

/// Something kept in a keychain, as a block of text that other programs read too.
struct KeychainItem {
    enum class Kind { Certificate, PrivateKey };

    Kind kind = Kind::Certificate;
    /// "-----BEGIN CERTIFICATE-----" or "-----BEGIN ENCRYPTED PRIVATE KEY-----" up to the end of
    /// the line that ends the block.
    std::string pem;

    bool operator==(const KeychainItem& other) const = default;
};

/// The contents of a keychain file.
///
/// It is text: a line with the format's name; the fields `identifier`, `salt`, `key` and `verifier`
/// in hexadecimal digits; the items; the fields `seal` and `digest`. The keychain's own key is
/// random; `key` is that key behind the pad that the password and the salt give, and `verifier`
/// authenticates the lines up to `key` under the second key that they give. `seal` authenticates
/// everything before it under the keychain's own key, `digest` shows damage to anybody.
struct KeychainDocument {
    using Identifier = std::array<std::uint8_t, 16>;

    Identifier identifier{};
    KeychainBlock salt{};
    KeychainBlock wrappedKey{};
    KeychainBlock verifier{};
    std::vector<KeychainItem> items;
    KeychainBlock seal{};

    /// No file is larger.
    static constexpr std::size_t largestSize = 4 << 20;

    /// Makes a document without items that a password protects.
    static std::optional<KeychainDocument> create(std::string_view password, KeychainKey& key);

    /// Reads a file. \return Nothing for what is no keychain, or a damaged one.
    static std::optional<KeychainDocument> read(std::string_view file);

    /// Gives the keychain's own key for its password. \return Nothing for a wrong password.
    [[nodiscard]] std::optional<KeychainKey> keyFor(std::string_view password) const;

    /// Whether nobody but a holder of the key has written this document.
    [[nodiscard]] bool isSealedBy(const KeychainKey& key) const;

    /// Seals the document and gives the file. \return The empty text when it is too large.
    [[nodiscard]] std::string write(const KeychainKey& key);

private:
    [[nodiscard]] std::string header() const;
    [[nodiscard]] std::string sealedText() const;
};

} // namespace Korvex
