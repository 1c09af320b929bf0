# Writes OUTPUT, a C++ source that defines simcloud::kDemoWorld with the
# bytes of INPUT. Run at build time (cmake -P) so that an edited world file
# rebuilds the library. The bytes go in as hex so that no text in the world
# can end a string literal early.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "((('[^']*',){16}))" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include \"DemoWorld.h\"

namespace simcloud {

namespace {
const char kBytes[] = {
    ${bytes}'\\0'};
}  // namespace

const char* const kDemoWorld = kBytes;
const unsigned long kDemoWorldSize = ${byteCount};

}  // namespace simcloud
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
