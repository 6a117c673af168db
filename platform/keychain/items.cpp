#include "platform/keychain/items.h"

#include <algorithm>
#include <array>

namespace Korvex::KeychainItems {

namespace {

struct Layout {
    KeychainItem::Kind kind;
    std::string_view beginning;
    std::string_view end;
};

constexpr std::array layouts{
    Layout{KeychainItem::Kind::Certificate, "-----BEGIN CERTIFICATE-----\n",
           "-----END CERTIFICATE-----\n"},
    Layout{KeychainItem::Kind::PrivateKey, "-----BEGIN ENCRYPTED PRIVATE KEY-----\n",
           "-----END ENCRYPTED PRIVATE KEY-----\n"},
};

bool isBase64(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '+' || character == '/' ||
           character == '=';
}

bool isBody(std::string_view text) {
    return !text.empty() && text.back() == '\n' &&
           std::all_of(text.begin(), text.end(),
                       [](char character) { return isBase64(character) || character == '\n'; });
}

/// The first block of a text, as long as it is. \return 0 when there is none.
std::size_t sizeOfBlock(std::string_view text, const Layout& layout) {
    if (!text.starts_with(layout.beginning))
        return 0;
    const std::size_t end = text.find(layout.end, layout.beginning.size());
    if (end == std::string_view::npos ||
        !isBody(text.substr(layout.beginning.size(), end - layout.beginning.size())))
        return 0;
    return end + layout.end.size();
}

} // namespace

bool read(std::string_view text, std::vector<KeychainItem>& items) {
    while (!text.empty()) {
        const auto* const layout =
            std::find_if(layouts.begin(), layouts.end(), [text](const Layout& candidate) {
                return sizeOfBlock(text, candidate) != 0;
            });
        if (layout == layouts.end())
            return false;
        const std::size_t size = sizeOfBlock(text, *layout);
        items.push_back({layout->kind, std::string(text.substr(0, size))});
        text.remove_prefix(size);
    }
    return true;
}

std::string_view beginningOf(KeychainItem::Kind kind) {
    const auto* const layout =
        std::find_if(layouts.begin(), layouts.end(),
                     [kind](const Layout& candidate) { return candidate.kind == kind; });
    return layout->beginning;
}

} // namespace Korvex::KeychainItems
