# Fails unless PICTURE is what PROGRAM draws now; run with cmake -DPROGRAM=... -DFONT=...
# -DPICTURE=... -DOUT=... -P this file.
execute_process(COMMAND ${PROGRAM} ${FONT} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${PICTURE} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${PICTURE} is not the start screen the program shows now: "
                      "run `make picture` and commit the new picture.")
endif()
