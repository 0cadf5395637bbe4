# Runs a consumer program as a user would start it: offscreen, with no LD_LIBRARY_PATH
# (the installed libraries must be found through their runtime paths), bounded in time
# by itself (it fails, rather than waiting for the test's timeout), and checks what it
# printed. Run with cmake -P and
#   -DPROGRAM=<path> -DARGS=<arguments, separated by |> -DSECONDS=<limit>
#   -DEXPECT=<regex that standard output must match>
#   -DONCE=<lines, separated by |, that standard error must hold exactly once each>
# Standard error may hold nothing else but empty lines and the notes that remain on a
# normal start (README, "Quiet runs"): Qt's note of a session without a runtime folder,
# Chromium's note of its sandbox switched off for root, and the note of Chromium's zygote
# process when the program ends while the zygote is still starting.
cmake_minimum_required(VERSION 3.25)
set(remaining
  "^QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '[^']*'$"
  "^Sandboxing disabled by user\\.$"
  "^\\[[0-9:./]+:ERROR:zygote_linux\\.cc\\([0-9]+\\)\\] write: Broken pipe \\(32\\)$")

string(REPLACE "|" ";" arguments "${ARGS}")
string(REPLACE "|" ";" once "${ONCE}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen ${PROGRAM} ${arguments}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${SECONDS})
set(report "standard output:\n${out}\nstandard error:\n${err}")
if(code MATCHES "timeout")
  message(FATAL_ERROR "${PROGRAM} did not end within ${SECONDS} seconds\n${report}")
endif()
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${code}\n${report}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "${PROGRAM} did not print \"${EXPECT}\"\n${report}")
endif()

string(REPLACE ";" "\\;" lines "${err}")
string(REPLACE "\n" ";" lines "${lines}")
foreach(text IN LISTS once)
  set(count 0)
  foreach(line IN LISTS lines)
    if(line STREQUAL text)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "\"${text}\" stands ${count} times on standard error, not once\n${report}")
  endif()
endforeach()
foreach(line IN LISTS lines)
  set(expected OFF)
  if(line STREQUAL "" OR line IN_LIST once)
    set(expected ON)
  endif()
  foreach(pattern IN LISTS remaining)
    if(line MATCHES "${pattern}")
      set(expected ON)
    endif()
  endforeach()
  if(NOT expected)
    message(FATAL_ERROR "${PROGRAM} printed an unexpected line on standard error: \"${line}\"\n${report}")
  endif()
endforeach()
message(STATUS "${out}")
