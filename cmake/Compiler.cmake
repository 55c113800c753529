# The language and the compiler flags of every build of these sources: the programs', the
# browser's, the fuzzing build and the WebAssembly session driver each include this before
# they add a library, so all of them compile by the same rules.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# The arithmetic depends on the exact order of x87 extended-precision operations: nothing may
# reorder or contract floating-point expressions.
add_compile_options(-Wall -Wextra -Wpedantic -ffp-contract=off -fno-fast-math)
