# cmake -DINPUT=icon.ico -DOUTPUT=program_icon_file.cpp -P embed_icon.cmake
# Writes the program icon's bytes as the definition of program_icon_file().
file(READ "${INPUT}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE "${OUTPUT}" "#include \"gtk/icons.hpp\"

namespace taviq::shell::gtk {

namespace {
constexpr std::uint8_t icon[] = {${bytes}};
}  // namespace

std::span<const std::uint8_t> program_icon_file() { return icon; }

}  // namespace taviq::shell::gtk
")
