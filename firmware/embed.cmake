# Writes the player's bytes as a C++ array: cmake -DIN=player.bin -DOUT=PlayerBytes.cpp -P embed.cmake
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR bytes "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" body "${body}")
file(WRITE ${OUT} "// Made from player.bin at build time.\n#include <cstddef>\n\n"
    "extern const unsigned char kPlayerBytes[];\nextern const std::size_t kPlayerSize;\n"
    "const unsigned char kPlayerBytes[] = {\n${body}\n};\nconst std::size_t kPlayerSize = ${bytes};\n")
