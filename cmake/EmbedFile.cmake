# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a C++ source that holds the bytes of a file: cmake -DINPUT=f -DOUTPUT=f.cpp -DNAME=sym -P EmbedFile.cmake
# gives `extern const unsigned char sym[]; extern const unsigned int sym_size;`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" n)
math(EXPR size "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Made from ${INPUT} by EmbedFile.cmake.\nextern const unsigned char ${NAME}[] = {\n${bytes}0};\nextern const unsigned int ${NAME}_size = ${size};\n")
