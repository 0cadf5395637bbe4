# Builds the C++ examples of README.md as they stand against an installed package, with
# the README's own CMake lines (the block that calls find_package(KestroEditor)) and no
# C++ standard of the project's own. Each ```cpp block is one source file: a block that
# defines no main() gets an empty one, so that it links too. Run with cmake -P and
#   -DREADME=<README.md> -DWORK=<folder> -DPREFIX=<install prefix> -DGENERATOR=<generator> -DCXX=<compiler>
cmake_minimum_required(VERSION 3.25)

file(READ ${README} text)
# One list element per line; what CMake's lists treat specially is kept aside.
string(REPLACE ";" "<semicolon>" text "${text}")
string(REPLACE "[" "<open>" text "${text}")
string(REPLACE "]" "<close>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(sources "")
set(cmake_block "")
set(block "")
set(kind "")
foreach(line IN LISTS lines)
  if(kind STREQUAL "")
    if(line MATCHES "^```(cpp|cmake)$")
      set(kind ${CMAKE_MATCH_1})
      set(block "")
    endif()
    continue()
  endif()
  if(NOT line STREQUAL "```")
    string(APPEND block "${line}\n")
    continue()
  endif()
  string(REPLACE "<semicolon>" ";" block "${block}")
  string(REPLACE "<open>" "[" block "${block}")
  string(REPLACE "<close>" "]" block "${block}")
  if(kind STREQUAL "cpp")
    list(LENGTH sources count)
    math(EXPR number "${count} + 1")
    if(NOT block MATCHES "int main\\(")
      string(APPEND block "\nint main() { return 0; }\n")
    endif()
    file(WRITE ${WORK}/src/example_${number}.cpp "${block}")
    list(APPEND sources example_${number})
  elseif(block MATCHES "find_package\\(KestroEditor")
    set(cmake_block "${block}")
  endif()
  set(kind "")
endforeach()
if(NOT sources OR cmake_block STREQUAL "")
  message(FATAL_ERROR "${README}: no C++ examples, or no CMake block with find_package(KestroEditor)")
endif()

# The README's CMake lines build the first example as `app`; the others link the same
# (the language client too, when the package has it).
list(POP_FRONT sources first)
set(project "cmake_minimum_required(VERSION 3.25)\nproject(KestroEditorReadmeExamples LANGUAGES CXX)\n")
string(APPEND project "add_executable(app ${first}.cpp)\n${cmake_block}")
foreach(source IN LISTS sources)
  string(APPEND project "add_executable(${source} ${source}.cpp)\n")
  string(APPEND project "target_link_libraries(${source} PRIVATE KestroEditor::KestroEditorQt "
                        "$<TARGET_NAME_IF_EXISTS:KestroEditor::KestroLanguageClient>)\n")
endforeach()
file(WRITE ${WORK}/src/CMakeLists.txt "${project}")

file(REMOVE_RECURSE ${WORK}/build)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/src -B ${WORK}/build -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${PREFIX}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "configuring the README's examples failed:\n${out}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "a README example does not build as it stands:\n${out}\n${err}")
endif()
list(LENGTH sources others)
math(EXPR all "${others} + 1")
message(STATUS "${all} README examples built against ${PREFIX} (sources in ${WORK}/src)")
