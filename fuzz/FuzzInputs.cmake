# The entry functions of the fuzz targets (fuzz/inputs): each target's LLVMFuzzerTestOneInput calls
# one of them, and the test suite runs every kept input through the same function. Built in every
# build, so the suite needs no fuzzing compiler.
file(GLOB PELLOQUAY_FUZZ_INPUT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/inputs/*.cpp)
add_library(fuzz_inputs STATIC ${PELLOQUAY_FUZZ_INPUT_SOURCES})
target_include_directories(fuzz_inputs PUBLIC ${CMAKE_SOURCE_DIR}/fuzz)
target_link_libraries(fuzz_inputs PUBLIC app authoring)
