# The language and the compiler flags of every build of these sources: the programs', the
# browser's, the fuzzing build and the WebAssembly session driver each include this before
# they add a library, so all of them compile by the same rules.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# The arithmetic depends on the exact order of x87 extended-precision operations: nothing may
# reorder or contract floating-point expressions.
add_compile_options(-Wall -Wextra -Wpedantic -ffp-contract=off -fno-fast-math)

# GCC 12 inlines libstdc++'s string copies at -O2 and above and then reports -Wrestrict inside
# them for plain code such as `text = "0"` or `"'" + text`, with sizes of exabytes at negative
# offsets (GCC bug 105329, fixed in GCC 13). Those reports are about the library's code, not
# ours, so that compiler alone goes without the check.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
endif()
