# Fails when a source of the program, its tests, benchmarks or fuzz targets includes a file by a path that
# climbs out of its folder ("../"): such an include reaches past the layers a target is allowed to use.
#   cmake -DSOURCE_DIR=<top of the tree> -P scripts/CheckIncludes.cmake
file(GLOB_RECURSE sources
     ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
     ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/fuzz/*.h ${SOURCE_DIR}/fuzz/*.cpp)
set(found "")
foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    foreach(line ${lines})
        string(APPEND found "\n  ${source}: ${line}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "Includes by a relative path that climbs out of the folder:${found}")
endif()
