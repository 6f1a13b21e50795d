// The second-copy payload decoder on arbitrary bytes. The first byte picks the layout.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "taviq/shell/second_copy_message.hpp"
#include "taviq/shell/text.hpp"

namespace {

std::u16string utf16(const std::string& text) {
    auto converted = taviq::shell::utf8_to_utf16(text);
    if (!converted)
        std::abort();  // decoded pieces are always valid UTF-8
    return *converted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace taviq::shell;
    if (size == 0)
        return 0;
    const std::uint64_t layouts[] = {second_copy_layout, second_copy_legacy_layout, 0x608};
    const std::uint64_t layout = layouts[data[0] % 3];
    const std::span<const std::uint8_t> payload(data + 1, size - 1);

    const auto message = decode_second_copy_payload(layout, payload);
    if (layout == 0x608) {
        if (message)
            std::abort();
        return 0;
    }
    if (!message)
        std::abort();

    std::vector<std::u16string> arguments;
    for (const auto& argument : message->arguments)
        arguments.push_back(utf16(argument));
    const std::string encoded = encode_second_copy_payload(utf16(message->working_directory), arguments);

    std::string_view bytes(reinterpret_cast<const char*>(payload.data()), payload.size());
    if (layout == second_copy_layout) {
        // Encoding what was decoded gives the payload with its invalid parts replaced.
        if (encoded != utf8_lossy(bytes))
            std::abort();
    } else {
        // The bar layout reads up to the first NUL; its pieces hold neither separator.
        std::string expected = utf8_lossy(bytes.substr(0, bytes.find('\0')));
        for (auto& c : expected)
            if (c == '|')
                c = '\0';
        if (encoded != expected)
            std::abort();
    }
    return 0;
}
