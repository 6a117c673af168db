#include "platform/keychain/document.h"

#include "platform/keychain/hexadecimal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using Korvex::KeychainDocument;
using Korvex::KeychainItem;
using Korvex::KeychainKey;

namespace {

const KeychainItem certificate{
    KeychainItem::Kind::Certificate,
    "-----BEGIN CERTIFICATE-----\nQUJD+/9=\n-----END CERTIFICATE-----\n"};
const KeychainItem privateKey{
    KeychainItem::Kind::PrivateKey,
    "-----BEGIN ENCRYPTED PRIVATE KEY-----\nQQ==\nQQ==\n-----END ENCRYPTED PRIVATE KEY-----\n"};

constexpr std::size_t digestLine = 8 + 64 + 1;

/// A file with the digest that it should have: what somebody writes who wants to be believed.
std::string withDigest(const std::string& text) {
    Korvex::KeychainBlock digest{};
    EXPECT_TRUE(Korvex::Cryptography::digest(text, digest));
    return text + "digest: " + Korvex::hexadecimal(digest) + '\n';
}

class Document : public testing::Test {
protected:
    static void SetUpTestSuite() {
        KeychainKey made;
        document = KeychainDocument::create("secret", made);
        ASSERT_TRUE(document.has_value());
        document->items = {certificate, privateKey};
        key = made;
        file = document->write(key);
    }

    /// What is before the digest.
    static std::string body() { return file.substr(0, file.size() - digestLine); }

    static inline std::optional<KeychainDocument> document;
    static inline KeychainKey key;
    static inline std::string file;
};

} // namespace

TEST_F(Document, IsReadAsItWasWritten) {
    const auto read = KeychainDocument::read(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->identifier, document->identifier);
    EXPECT_EQ(read->items, document->items);
    EXPECT_TRUE(read->isSealedBy(key));
    EXPECT_EQ(withDigest(body()), file);
}

TEST_F(Document, GivesItsKeyForItsPasswordOnly) {
    const auto found = document->keyFor("secret");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->bytes, key.bytes);
    for (const char* wrong : {"", "Secret", "secre", "secret "})
        EXPECT_FALSE(document->keyFor(wrong).has_value()) << wrong;
}

TEST_F(Document, HoldsNeitherPasswordNorKey) {
    EXPECT_THAT(file, testing::Not(testing::HasSubstr("secret")));
    EXPECT_THAT(file, testing::Not(testing::HasSubstr(Korvex::hexadecimal(key.bytes))));
}

TEST_F(Document, IsRefusedWhenAnyByteHasChanged) {
    for (std::size_t i = 0; i < file.size(); ++i) {
        std::string damaged = file;
        damaged[i] = static_cast<char>(damaged[i] ^ 1);
        EXPECT_FALSE(KeychainDocument::read(damaged).has_value()) << i;
    }
}

TEST_F(Document, IsRefusedWhenItIsCutOrGoesOn) {
    for (std::size_t size = 0; size < file.size(); ++size)
        EXPECT_FALSE(KeychainDocument::read(file.substr(0, size)).has_value()) << size;
    EXPECT_FALSE(KeychainDocument::read(file + '\n').has_value());
    EXPECT_FALSE(KeychainDocument::read(file + file).has_value());
}

TEST_F(Document, IsNotSealedWhenSomebodyHasChangedItCarefully) {
    std::string other = body();
    other.replace(other.find("QUJD"), 4, "QUJE");
    const auto read = KeychainDocument::read(withDigest(other));
    ASSERT_TRUE(read.has_value()) << "nobody without the key can tell";
    EXPECT_FALSE(read->isSealedBy(key));
    std::string without = body();
    const std::size_t begin = without.find(certificate.pem);
    without.erase(begin, certificate.pem.size());
    EXPECT_FALSE(KeychainDocument::read(withDigest(without))->isSealedBy(key));
}

TEST_F(Document, GivesNoKeyWhenItsHeadHasChanged) {
    for (const char* field : {"identifier: ", "salt: ", "key: ", "verifier: "}) {
        std::string other = body();
        char& digit = other[other.find(field) + std::string(field).size()];
        digit = digit == '0' ? '1' : '0';
        const auto read = KeychainDocument::read(withDigest(other));
        ASSERT_TRUE(read.has_value());
        EXPECT_FALSE(read->keyFor("secret").has_value()) << field;
    }
}

TEST_F(Document, HoldsNothingButItsItems) {
    const std::size_t place = file.find("-----BEGIN CERT");
    for (const std::string& text :
         {std::string("x\n"), std::string("\n"), std::string("-----BEGIN CERTIFICATE-----\n"),
          std::string("-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n"),
          std::string("-----BEGIN CERTIFICATE-----\nQ*\n-----END CERTIFICATE-----\n"),
          std::string("-----BEGIN CERTIFICATE-----\nQQ==-----END CERTIFICATE-----\n"),
          std::string("-----BEGIN PRIVATE KEY-----\nQQ==\n-----END PRIVATE KEY-----\n"),
          std::string(1, '\0')}) {
        std::string other = body();
        other.insert(place, text);
        EXPECT_FALSE(KeychainDocument::read(withDigest(other)).has_value()) << text;
    }
}

TEST_F(Document, IsNoLargerThanItMayBe) {
    KeychainDocument large = *document;
    large.items.push_back(certificate);
    large.items.back().pem.insert(28, std::string(KeychainDocument::largestSize, 'Q'));
    EXPECT_EQ(large.write(key), "");
    EXPECT_FALSE(
        KeychainDocument::read(std::string(KeychainDocument::largestSize + 1, 'x')).has_value());
}

TEST(DocumentPassword, MayBeAnything) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    for (const std::string& password : {std::string(), everyByte, std::string(1000000, 'x')}) {
        KeychainKey key;
        const auto document = KeychainDocument::create(password, key);
        ASSERT_TRUE(document.has_value());
        const auto found = document->keyFor(password);
        ASSERT_TRUE(found.has_value()) << password.size();
        EXPECT_EQ(found->bytes, key.bytes);
        EXPECT_FALSE(document->keyFor(password + 'x').has_value()) << password.size();
    }
}

TEST(DocumentOfItsOwn, HasItsOwnKeySaltAndIdentifier) {
    KeychainKey oneKey;
    KeychainKey otherKey;
    const auto one = KeychainDocument::create("same", oneKey);
    const auto other = KeychainDocument::create("same", otherKey);
    EXPECT_NE(oneKey.bytes, otherKey.bytes);
    EXPECT_NE(one->salt, other->salt);
    EXPECT_NE(one->identifier, other->identifier);
    EXPECT_NE(one->wrappedKey, other->wrappedKey);
}
